// The presenter sends only what changed; these tests run its frames through
// the terminal model after every kind of change, in every presentation, and
// check that the terminal then shows exactly what the machine holds: the
// cells a fresh presenter would draw, and the pixels of the machine's
// graphics screen under them.
#include <gtest/gtest.h>

#include <functional>

#include "platform/console.h"
#include "platform/host/compose.h"
#include "platform/host/headless.h"
#include "platform/host/pc_palette.h"
#include "platform/host/presenter.h"
#include "tests/host/case_name.h"
#include "tests/host/vt_screen.h"

namespace plot {
namespace {

using testing::VtScreen;

// One way to show the machine. The name labels the case when gtest reports a parameter.
// throughTmux has a default, so the entries at the end of the file give it only where the terminal
// is reached through tmux.
struct Presentation {
  const char* name;
  GraphicsStyle graphics;
  ColourMode colours;
  bool throughTmux = false;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of Presentation.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const Presentation& p, std::ostream* os) { *os << p.name; }

constexpr int kCellW = 8;
// A sixel band is 6 lines high, so a row of 14 is two bands and 2 lines over, and most row
// boundaries fall inside a band.
constexpr int kCellH = 14;  // not a whole number of sixel bands

// The cell size given here must be the one the terminal models get through SetCellPixels, or the
// picture would be scaled for one grid and checked on another.
TerminalCaps CapsOf(const Presentation& p) {
  TerminalCaps caps;
  caps.graphics = p.graphics;
  caps.colours = p.colours;
  caps.throughTmux = p.throughTmux;
  caps.cellWidthPx = kCellW;
  caps.cellHeightPx = kCellH;
  return caps;
}

// One change of the machine, or of the terminal's size.
struct Change {
  const char* what;
  // Left empty for a change of size alone; the test checks for that before it calls.
  std::function<void(Console&)> apply;
  // The test looks at cols only, so an entry that sets a size must set both.
  int cols = 0, rows = 0;  // a new terminal size when set
};

// The order matters: the machine is not reset between entries, and each one acts on the screen the
// entries before it left. An entry moved or removed can take the point out of a later one.
std::vector<Change> Changes() {
  return {
      {"a text screen in many colours",
       [](Console& con) {
         con.TextMode(true);
         con.Width(80);
         // The two remainders are equal for rows 1 to 7 and 16 to 23, which gives text in its own
         // background colour; in rows 8 to 15 and in row 24 they differ by 8. The starting column
         // also shifts from row to row.
         for (int r = 1; r <= 24; ++r) {
           con.Colour(r % 16, r % 8);
           con.PrintAt(r, 1 + r % 7, "Tomatoes ╔═╗ Beans " + std::to_string(r * 37));
         }
         con.Colour(14 + 16, 4);
         con.PrintAt(25, 60, "blinking");
       }},
      {"a few cells and the cursor",
       [](Console& con) {
         con.Colour(15, 1);
         // X and Y leave three unchanged cells between them, columns 41 to 43, which is the widest
         // gap the presenter may write again instead of moving over.
         con.PrintAt(3, 40, "X");
         con.PrintAt(3, 44, "Y");
         con.PrintAt(12, 2, "  ");
         con.Locate(20, 33);
         con.ShowCursor(true);
       }},
      {"a cleared blue screen with a menu",
       [](Console& con) {
         con.Colour(7, 1);
         con.Clear();
         con.PrintAt(3, 36, "MAIN MENU");
         con.PrintAt(5, 25, "1 - Describe WHERE you live");
         con.PrintAt(24, 1, std::string(80, ' '));
       }},
      {"forty columns",
       [](Console& con) {
         con.Width(40);
         con.Colour(14, 2);
         con.PrintAt(2, 3, "Forty columns");
       }},
      {"the graphics screen",
       [](Console& con) {
         con.GraphicsMode(true);
         con.GraphicsColours(1, 1);
         con.BoxFill(10, 10, 120, 60, 2);
         con.Line(0, 199, 319, 0, 3);
         con.BoxOutline(150, 100, 300, 190, 1);
         con.PrintAt(2, 3, "GARDEN");
       }},
      {"one pixel", [](Console& con) { con.Pset(200, 50, 3); }},
      {"a cross cursor moved",
       [](Console& con) {
         // Rubs out a cross centred on (200, 50) before drawing one at (220, 80). Only the centre
         // was lit, by the change before, so most of these writes put 0 over 0 and should cost
         // nothing on the terminal.
         con.Line(195, 50, 205, 50, 0);
         con.Line(200, 45, 200, 55, 0);
         con.Pset(200, 50, 0);
         con.Line(215, 80, 225, 80, 3);
         con.Line(220, 75, 220, 85, 3);
       }},
      {"a character typed over the picture", [](Console& con) { con.DrawCell(3, 3, '7', 3); }},
      {"a character typed at the bottom", [](Console& con) { con.PrintAt(25, 30, "3"); }},
      // Its pixels stay as they were: only the record of the text changes.
      {"a character drawn in the background colour", [](Console& con) { con.DrawCell(5, 30, 'Q', 0); }},
      {"characters rubbed out",
       [](Console& con) {
         // Takes away the 7 typed at row 3, column 3, then the A of GARDEN, whose G stands at row
         // 2, column 3.
         con.DrawCell(3, 3, ' ', 3);
         con.DrawCell(2, 4, ' ', 3);
       }},
      {"a digit drawn into the picture",
       [](Console& con) {
         con.DrawCell(10, 20, '5', 2);
         // DrawCell counts from 1 and graphicsText from 0, so this is the cell just drawn. With
         // its record gone the digit exists only as pixels, and the presenter has to show it as
         // part of the picture.
         con.Machine().graphicsText[9][19] = 0;  // as a loaded picture leaves it
       }},
      {"another palette", [](Console& con) { con.GraphicsColours(4, 0); }},
      {"a larger terminal", nullptr, 160, 50},
      {"one pixel in the larger terminal", [](Console& con) { con.Pset(3, 3, 1); }},
      {"text again in the larger terminal",
       [](Console& con) {
         con.TextMode(true);
         con.Width(80);
         con.Colour(7, 1);
         con.Clear();
         con.PrintAt(1, 1, "╔" + std::string(10, 'x') + "╗");
       }},
      {"graphics again",
       [](Console& con) {
         con.GraphicsMode(true);
         con.GraphicsColours(0, 1);
         con.BoxFill(0, 0, 319, 199, 1);
       }},
      {"an odd terminal size", nullptr, 100, 31},
      {"a small change there", [](Console& con) { con.BoxFill(40, 40, 47, 47, 3); }},
      {"the smallest terminal", nullptr, 80, 25},
      {"text over the whole screen",
       [](Console& con) {
         con.TextMode(true);
         con.Width(80);
         // The letters run from B in row 1 to Z in row 25. The last row gets 79 characters, so its
         // last cell is not written.
         for (int r = 1; r <= 25; ++r) con.PrintAt(r, 1, std::string(r == 25 ? 79 : 80, static_cast<char>('A' + r)));
       }},
  };
}

// What the machine's graphics screen looks like under a pixel protocol: its
// pixels, the cells of text the modules wrote left in the background colour
// (digits drawn into the picture stay its pixels).
std::vector<uint8_t> ExpectedPicture(const MachineState& m) {
  // Starts from the colour of each pixel, then paints the 8x8 block of each shown text cell in the
  // background. The cell at 0-based row 9, column 19 begins at index 72 * 320 + 152 = 23192.
  std::vector<uint8_t> colours = GraphicsPcColours(m);
  const uint8_t background = static_cast<uint8_t>(GraphicsPcColour(m, 0));
  for (int r = 0; r < kTextRows; ++r)
    for (int c = 0; c < kGraphicsColumns; ++c)
      if (GraphicsTextShown(m, r, c, PictureDigits::AsPixels))
        for (int y = r * 8; y < r * 8 + 8; ++y)
          for (int x = c * 8; x < c * 8 + 8; ++x) colours[static_cast<std::size_t>(y) * 320 + x] = background;
  return colours;
}

// The terminal after the frames equals one a fresh presenter drew the
// machine on, and its pictures hold the machine's pixels.
void ExpectShowsTheMachine(const VtScreen& screen, const MachineState& m, const TerminalCaps& caps, int cols, int rows,
                           const std::string& step) {
  // A new presenter has sent nothing yet, so its single frame must draw the whole screen. That
  // makes the reference independent of the history that the tested presenter depends on.
  TerminalPresenter fresh(caps, cols, rows);
  VtScreen reference(cols, rows);
  reference.SetCellPixels(kCellW, kCellH);
  std::string out;
  fresh.Render(m, out);
  reference.Feed(out);
  // Both loops stop after five wrong cells, so that one badly drawn frame does not bury the report
  // under two thousand failures.
  int wrong = 0;
  for (int r = 0; r < rows && wrong < 5; ++r) {
    for (int c = 0; c < cols && wrong < 5; ++c) {
      if (!testing::LookAlike(screen.Cell(r, c), reference.Cell(r, c))) {
        ++wrong;
        ADD_FAILURE() << step << ": cell (" << r << ", " << c << ") shows '" << reference.Row(r).size() << "' "
                      << screen.Row(r) << "\nexpected " << reference.Row(r) << "\nfg " << screen.Cell(r, c).fg << " bg "
                      << screen.Cell(r, c).bg << " image " << screen.Cell(r, c).image << "; expected fg "
                      << reference.Cell(r, c).fg << " bg " << reference.Cell(r, c).bg << " image "
                      << reference.Cell(r, c).image;
      }
    }
  }
  EXPECT_EQ(screen.CursorVisible(), reference.CursorVisible()) << step;
  // A hidden cursor may rest wherever the last write left it, so its position counts only while it
  // shows.
  if (reference.CursorVisible()) {
    EXPECT_EQ(screen.CursorRow(), reference.CursorRow()) << step;
    EXPECT_EQ(screen.CursorCol(), reference.CursorCol()) << step;
  }
  // A picture is due only when the graphics mode is on, the colour display is the active one and
  // the terminal holds the full screen.
  const bool graphics =
      m.mode == VideoMode::Graphics320 && m.active == Display::Colour && cols >= kScreenCols && rows >= kScreenRows;
  // Halves round down: a terminal of 160 by 50 puts the origin at row 12, column 40, and one of
  // 100 by 31 at row 3, column 10.
  const int originRow = (rows - kScreenRows) / 2;
  const int originCol = (cols - kScreenCols) / 2;
  if (caps.graphics == GraphicsStyle::Kitty) {
    // Checks both directions: the picture must be there in graphics and gone in text. A failed
    // ASSERT leaves only this function, so the caller has to ask for it.
    ASSERT_EQ(screen.Kitty().shown, graphics) << step;
    if (!graphics) return;
    EXPECT_EQ(screen.Kitty().row, originRow) << step;
    EXPECT_EQ(screen.Kitty().col, originCol) << step;
    EXPECT_EQ(screen.Kitty().cols, 80) << step;
    EXPECT_EQ(screen.Kitty().rows, 25) << step;
    const std::vector<uint8_t> expected = ExpectedPicture(m);
    // Three bytes a pixel. This has to be an ASSERT, because the loop below indexes by the
    // expected size and would read past a shorter picture.
    ASSERT_EQ(screen.Kitty().rgb.size(), expected.size() * 3) << step;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const auto rgb = PcColourRgb(expected[i]);
      ASSERT_TRUE(screen.Kitty().rgb[3 * i] == rgb[0] && screen.Kitty().rgb[3 * i + 1] == rgb[1] &&
                  screen.Kitty().rgb[3 * i + 2] == rgb[2])
          << step << ": kitty pixel " << i % 320 << ", " << i / 320;
    }
  }
  if (caps.graphics == GraphicsStyle::Sixel && graphics) {
    EXPECT_EQ(screen.Scrolls(), 0) << step << ": a picture scrolled the screen";
    const std::vector<uint8_t> expected = ExpectedPicture(m);
    // The grid's rows, but for the terminal's last row.
    const int pictureRows = originRow + 25 >= rows ? 24 : 25;
    // With 25 terminal rows the picture has 24 rows, 336 lines; at 160 by 50 or 100 by 31 there is
    // room below the grid, and it has all 25, 350 lines.
    const int pictureH = pictureRows * kCellH;
    for (int r = 0; r < 25; ++r) {
      for (int c = 0; c < 80; ++c) {
        // Cells that hold no picture were already compared with the reference above.
        if (!screen.Cell(originRow + r, originCol + c).image) continue;
        for (int py = r * kCellH; py < (r + 1) * kCellH && py < pictureH; ++py) {
          for (int px = c * kCellW; px < (c + 1) * kCellW; ++px) {
            const int want =
                expected[static_cast<std::size_t>(py * 200 / (kCellH * 25)) * 320 + px * 320 / (kCellW * 80)];
            ASSERT_EQ(screen.SixelPixel(originCol * kCellW + px, originRow * kCellH + py), want)
                << step << ": sixel pixel " << px << ", " << py << " in cell " << r << ", " << c;
          }
        }
      }
    }
  }
}

class EveryPresentation : public ::testing::TestWithParam<Presentation> {};

// One presenter and one terminal model live through all the changes, so whatever a frame leaves
// wrong stays on the model until a later frame repairs it. Checking after each change names the
// step that caused it.
TEST_P(EveryPresentation, TerminalShowsTheMachineAfterEveryChange) {
  const TerminalCaps caps = CapsOf(GetParam());
  HeadlessPc pc;
  Console& con = pc.pc().console;
  int cols = 80, rows = 25;
  TerminalPresenter presenter(caps, cols, rows);
  VtScreen screen(cols, rows);
  screen.SetCellPixels(kCellW, kCellH);
  for (const Change& change : Changes()) {
    if (change.apply) change.apply(con);
    if (change.cols > 0) {
      cols = change.cols;
      rows = change.rows;
      // Both must learn the new size before the frame is rendered, or the presenter would lay it
      // out for a grid the model does not have.
      presenter.Resize(cols, rows);
      screen.Resize(cols, rows);
    }
    std::string out;
    presenter.Render(pc.machine(), out);
    screen.Feed(out);
    ExpectShowsTheMachine(screen, pc.machine(), caps, cols, rows, change.what);
    // An ASSERT in the helper returns only from the helper; without this the remaining changes
    // would run on and repeat the same failure.
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Presentations, EveryPresentation,
    ::testing::Values(Presentation{"braille_256", GraphicsStyle::Braille, ColourMode::Palette256},
                      Presentation{"braille_direct", GraphicsStyle::Braille, ColourMode::Direct},
                      Presentation{"halfblock_basic16", GraphicsStyle::HalfBlock, ColourMode::Basic16},
                      Presentation{"kitty_direct", GraphicsStyle::Kitty, ColourMode::Direct},
                      Presentation{"kitty_through_tmux", GraphicsStyle::Kitty, ColourMode::Palette256, true},
                      Presentation{"sixel_256", GraphicsStyle::Sixel, ColourMode::Palette256},
                      Presentation{"no_colours", GraphicsStyle::Braille, ColourMode::None}),
    CaseName());

}  // namespace
}  // namespace plot
