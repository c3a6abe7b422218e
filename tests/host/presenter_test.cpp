/*
 * Feeds machine states to the presenter and checks the result in two ways: as the exact bytes of a
 * frame where economy matters, and as the screen of a terminal model where only the look matters.
 * Most tests set up machine memory directly, render a first frame, change something and render
 * again with the same presenter, since it remembers what it has sent. The last part tests the pure
 * functions underneath: the choice of scale, the mapping of dots to braille characters and the
 * reduction of a block of pixels to one colour.
 */
#include "platform/host/presenter.h"

#include <gtest/gtest.h>

#include "tests/host/case_name.h"

#include <cctype>

#include "platform/host/compose.h"
#include "tests/host/machine_fixture.h"
#include "tests/host/vt_screen.h"

namespace plot {
namespace {

using testing::EnterGraphics;
using testing::NewMachine;
using testing::PutCode;
using testing::PutMono;
using testing::PutText;
using testing::SetPixel;
using testing::VtScreen;

// Cell pixel sizes stay at their defaults; a test that depends on them sets them itself.
TerminalCaps Caps(GraphicsStyle graphics = GraphicsStyle::Braille, ColourMode colours = ColourMode::Palette256) {
  TerminalCaps caps;
  caps.colours = colours;
  caps.graphics = graphics;
  return caps;
}

// Renders into a terminal model; returns the bytes of the frame.
std::string Frame(TerminalPresenter& presenter, const MachineState& machine, VtScreen& screen) {
  // A new string for each call, so the bytes returned are those of this frame alone, while the
  // screen gathers up all the frames fed to it.
  std::string out;
  presenter.Render(machine, out);
  screen.Feed(out);
  return out;
}

TEST(Presenter, ShowsColourTextWithBoxDrawing) {
  auto m = NewMachine();
  PutCode(*m, 0, 0, 0xC9, 0x1E);  // ╔ yellow on blue
  PutCode(*m, 0, 1, 0xCD, 0x1E);  // ═
  PutCode(*m, 0, 2, 0xBB, 0x1E);  // ╗
  PutText(*m, 1, 0, "Garden", 0x06);
  PutText(*m, 24, 70, "last row", 0x4F);
  TerminalPresenter presenter(Caps(), 80, 25);
  VtScreen screen(80, 25);
  Frame(presenter, *m, screen);
  // Row gives UTF-8, and each of these box characters takes three bytes, so three cells are nine
  // bytes. In rows of plain ASCII, byte offsets and columns agree.
  EXPECT_EQ(screen.Row(0).substr(0, 9), "╔═╗");
  EXPECT_EQ(screen.Row(1).substr(0, 6), "Garden");
  EXPECT_EQ(screen.Row(24).substr(70, 8), "last row");
  // Codes of the 256-colour palette, whose colour cube is 16 + 36 * red + 6 * green + blue with
  // levels 0 to 5. Yellow is (5, 5, 1): 16 + 180 + 30 + 1 = 227. Blue is (0, 0, 3): 19.
  EXPECT_EQ(screen.Cell(0, 0).fg, "38;5;227");  // yellow
  EXPECT_EQ(screen.Cell(0, 0).bg, "48;5;19");   // blue
  EXPECT_EQ(screen.Cell(1, 0).fg, "38;5;130");  // brown
  EXPECT_EQ(screen.Cell(1, 0).bg, "48;5;16");   // black
  EXPECT_EQ(screen.Cell(24, 70).fg, "38;5;231");
  EXPECT_EQ(screen.Cell(24, 70).bg, "48;5;124");
}

// The presenter compares the screen's contents, not the flush counter, so a program that flushes
// without drawing costs no output.
TEST(Presenter, SendsNothingWhenNothingChanged) {
  auto m = NewMachine();
  PutText(*m, 3, 3, "same", 0x07);
  TerminalPresenter presenter(Caps(), 80, 25);
  std::string first, second;
  presenter.Render(*m, first);
  presenter.Render(*m, second);
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(second, "");
  m->frameCount++;  // a flush alone changes nothing on the screen
  presenter.Render(*m, second);
  EXPECT_EQ(second, "");
}

// One write to a fresh black screen and the bytes it should cause. The row and column count from
// 0, as in the machine's memory.
struct ChangeCase {
  const char* name;
  int row, col;
  std::string text;
  uint8_t attr;
  // Cursor moves count from 1 and leave out what is 1 by default: cell (4, 10) is reached by
  // [5;11H, the start of row 2 by [3H and the top left corner by [H. Compared byte for byte, so a
  // longer sequence with the same effect fails.
  std::string bytes;  // exactly what goes to the terminal
};

// The first frame clears the screen to black and leaves the foreground the
// terminal's own; so every change sets its foreground, and only that.
const ChangeCase kChangeCases[] = {
    {"one cell same colours", 4, 10, "X", 0x07, "\x1b[5;11H\x1b[38;5;248mX"},
    {"one cell new foreground", 4, 10, "X", 0x0F, "\x1b[5;11H\x1b[38;5;231mX"},
    {"one cell new both colours", 4, 10, "X", 0x1E, "\x1b[5;11H\x1b[38;5;227;48;5;19mX"},
    {"contiguous cells one move", 0, 0, "abc", 0x07, "\x1b[H\x1b[38;5;248mabc"},
    {"blink", 2, 0, "B", 0x87, "\x1b[3H\x1b[5;38;5;248mB"},
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class ChangeTable : public ::testing::TestWithParam<ChangeCase> {};

// The first frame, with its clearing of the screen, is rendered only to give the presenter
// something to compare with.
TEST_P(ChangeTable, SendsOnlyTheChangedCells) {
  auto m = NewMachine();
  TerminalPresenter presenter(Caps(), 80, 25);
  std::string out;
  presenter.Render(*m, out);
  PutText(*m, GetParam().row, GetParam().col, GetParam().text, GetParam().attr);
  // Drops the first frame, so that the comparison sees the bytes of the change alone.
  out.clear();
  presenter.Render(*m, out);
  EXPECT_EQ(out, GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Changes, ChangeTable, ::testing::ValuesIn(kChangeCases), CaseName());

// Between changed cells on a line, up to three cells are written again as
// they stand where that is shorter than a move over them.
TEST(Presenter, CellsApartOnOneLineMoveForwardOrAreRewritten) {
  auto m = NewMachine();
  TerminalPresenter presenter(Caps(), 80, 25);
  std::string out;
  presenter.Render(*m, out);
  PutText(*m, 7, 5, "a", 0x07);
  PutText(*m, 7, 9, "b", 0x07);
  PutText(*m, 7, 14, "c", 0x07);
  PutText(*m, 9, 0, "d", 0x07);
  out.clear();
  presenter.Render(*m, out);
  // From a to b there are three cells, and three blanks are shorter than the four bytes of a move.
  // From b to c there are four cells, where blanks would save nothing, so the move is sent. The
  // colour is set once because all four letters share it.
  EXPECT_EQ(out, "\x1b[8;6H\x1b[38;5;248ma   b\x1b[4Cc\x1b[10Hd");
}

// Scatters 40 writes over the screen in each of 30 steps. Rows repeat after 25 writes and columns
// after 80, so the 40 cells of a step are all different. The whole screen is compared each time,
// which also catches cells that should have stayed as they were.
TEST(Presenter, EveryFrameKeepsTheTerminalEqualToTheMachine) {
  auto m = NewMachine();
  TerminalPresenter presenter(Caps(), 80, 25);
  VtScreen screen(80, 25);
  for (int step = 0; step < 30; ++step) {
    for (int i = 0; i < 40; ++i) {
      int row = (step * 7 + i * 13) % 25;
      int col = (step * 11 + i * 29) % 80;
      // The codes run from 33 to 122, printable ASCII, where the machine's code and the terminal's
      // character are the same number; the comparison below relies on that. The mask keeps the
      // blink bit out of the attribute.
      PutCode(*m, row, col, static_cast<uint8_t>(33 + (step + i) % 90), static_cast<uint8_t>((step * 3 + i) & 0x7F));
    }
    Frame(presenter, *m, screen);
    for (int r = 0; r < 25; ++r) {
      for (int c = 0; c < 80; ++c) {
        // Colour memory holds two bytes a cell, the character first and then its attribute, hence
        // the factor 2.
        ASSERT_EQ(static_cast<uint32_t>(screen.Cell(r, c).ch), m->colourMemory[(r * 80 + c) * 2])
            << "step " << step << " row " << r << " col " << c;
      }
    }
  }
}

TEST(Presenter, FortyColumnsTakeTwoTerminalColumnsPerCell) {
  auto m = NewMachine();
  m->columns = 40;
  PutText(*m, 0, 0, "PLOT", 0x1F);
  m->cursorVisible = 1;
  m->cursorRow = 0;
  m->cursorColumn = 4;
  TerminalPresenter presenter(Caps(), 80, 25);
  VtScreen screen(80, 25);
  Frame(presenter, *m, screen);
  EXPECT_EQ(screen.Row(0).substr(0, 8), "P L O T ");
  EXPECT_EQ(screen.Cell(0, 1).bg, "48;5;19");  // the blank half has the cell's background
  EXPECT_TRUE(screen.CursorVisible());
  EXPECT_EQ(screen.CursorRow(), 0);
  // Machine column 4 starts at terminal column 8, as each cell is two columns wide.
  EXPECT_EQ(screen.CursorCol(), 8);
}

TEST(Presenter, CursorFollowsTheMachine) {
  auto m = NewMachine();
  TerminalPresenter presenter(Caps(), 80, 25);
  VtScreen screen(80, 25);
  m->cursorVisible = 1;
  m->cursorRow = 12;
  m->cursorColumn = 33;
  Frame(presenter, *m, screen);
  EXPECT_TRUE(screen.CursorVisible());
  EXPECT_EQ(screen.CursorRow(), 12);
  EXPECT_EQ(screen.CursorCol(), 33);
  // Only the visibility changes here, so the second frame must notice the cursor even though no
  // cell differs.
  m->cursorVisible = 0;
  Frame(presenter, *m, screen);
  EXPECT_FALSE(screen.CursorVisible());
}

// What a monochrome attribute should look like. The attribute is not read as a pair of colours:
// 0x01 and 0x09 underline, 0x09 and 0x0F are bold, 0x70 is reversed and 0x00 hides the text.
struct MonoCase {
  uint8_t attr;
  bool visible, underline, reverse, bold;
};

class MonoTable : public ::testing::TestWithParam<MonoCase> {};

TEST_P(MonoTable, ShowsTheMonochromeAttribute) {
  auto m = NewMachine(DisplayConfig::Mono);
  PutMono(*m, 5, 0, "Mono", GetParam().attr);
  TerminalPresenter presenter(Caps(), 80, 25);
  VtScreen screen(80, 25);
  Frame(presenter, *m, screen);
  // Hidden text must reach the terminal as blanks, since with the terminal's own colours there is
  // no way to write it invisibly in a matching colour.
  EXPECT_EQ(screen.Row(5).substr(0, 4), GetParam().visible ? "Mono" : "    ");
  const auto& cell = screen.Cell(5, 0);
  EXPECT_EQ(cell.underline, GetParam().underline);
  EXPECT_EQ(cell.reverse, GetParam().reverse);
  EXPECT_EQ(cell.bold, GetParam().bold);
  EXPECT_EQ(cell.fg, "39");  // the terminal's own colours
  EXPECT_EQ(cell.bg, "49");
}

INSTANTIATE_TEST_SUITE_P(
    Mono, MonoTable,
    ::testing::Values(MonoCase{0x07, true, false, false, false}, MonoCase{0x01, true, true, false, false},
                      MonoCase{0x09, true, true, false, true}, MonoCase{0x70, true, false, true, false},
                      MonoCase{0x0F, true, false, false, true}, MonoCase{0x00, false, false, false, false}));

TEST(Presenter, ColourModesUseTheirOwnCodes) {
  auto m = NewMachine();
  PutText(*m, 0, 0, "x", 0x1E);
  {
    TerminalPresenter presenter(Caps(GraphicsStyle::Braille, ColourMode::Basic16), 80, 25);
    VtScreen screen(80, 25);
    Frame(presenter, *m, screen);
    // The PC and the terminal order the red and blue bits the opposite way round. Colour 14 is
    // bright 6, binary 110, which turns into 011: 90 + 3 = 93. Background 1 turns into 4: 40 + 4 =
    // 44.
    EXPECT_EQ(screen.Cell(0, 0).fg, "93");  // yellow: bright brown
    EXPECT_EQ(screen.Cell(0, 0).bg, "44");
  }
  {
    TerminalPresenter presenter(Caps(GraphicsStyle::Braille, ColourMode::None), 80, 25);
    VtScreen screen(80, 25);
    std::string out = Frame(presenter, *m, screen);
    // Without colours no extended foreground code may appear anywhere in the frame, not even one
    // that is overridden later.
    EXPECT_EQ(out.find("38;"), std::string::npos);
    EXPECT_EQ(screen.Cell(0, 0).fg, "39");
    EXPECT_EQ(screen.Row(0)[0], 'x');
  }
}

TEST(Presenter, CentresThePictureInALargerTerminal) {
  auto m = NewMachine();
  PutText(*m, 0, 0, "corner", 0x07);
  TerminalPresenter presenter(Caps(), 100, 31);
  VtScreen screen(100, 31);
  Frame(presenter, *m, screen);
  // Half the spare room goes before the picture: (31 - 25) / 2 = 3 rows and (100 - 80) / 2 = 10
  // columns.
  EXPECT_EQ(screen.Row(3).substr(10, 6), "corner");
  EXPECT_EQ(screen.Cell(0, 0).bg, "49");  // outside the picture: the terminal's own
}

// Below 80 by 25 a notice replaces the module's screen. Once there is room the notice must go and
// the text appear, although the machine's memory has not changed in between.
TEST(Presenter, SmallTerminalGetsANoticeUntilEnlarged) {
  auto m = NewMachine();
  PutText(*m, 0, 0, "module text", 0x07);
  TerminalPresenter presenter(Caps(), 60, 20);
  VtScreen screen(60, 20);
  Frame(presenter, *m, screen);
  EXPECT_TRUE(presenter.TooSmall());
  EXPECT_TRUE(screen.Contains("80 columns and 25 lines"));
  EXPECT_FALSE(screen.Contains("module text"));
  presenter.Resize(80, 25);
  screen.Resize(80, 25);
  Frame(presenter, *m, screen);
  EXPECT_FALSE(presenter.TooSmall());
  EXPECT_TRUE(screen.Contains("module text"));
  EXPECT_FALSE(screen.Contains("80 columns"));
}

// At 80 by 25 a terminal cell covers 4x8 machine pixels, so a text cell of 8x8 takes two columns
// and one row: text column 5 lands on terminal column 10.
TEST(Presenter, BrailleGraphicsWithTextOnTheTwoByOneGrid) {
  auto m = NewMachine();
  EnterGraphics(*m, 1, 1);                                // blue background, cyan/magenta/white
  for (int x = 0; x < 320; ++x) SetPixel(*m, x, 199, 1);  // a cyan line along the bottom
  // The character "A" in text cell (3, 5), drawn in colour 3.
  m->graphicsText[3][5] = 'A';
  // The text record holds a character but no colour. The lit pixels inside the cell, here x = 42
  // within 40 to 47, are what gives the letter its foreground.
  for (int y = 24; y < 32; ++y) SetPixel(*m, 42, y, 3);
  TerminalPresenter presenter(Caps(), 80, 25);
  VtScreen screen(80, 25);
  Frame(presenter, *m, screen);
  EXPECT_EQ(screen.Row(3).substr(10, 2), "A ");
  EXPECT_EQ(screen.Cell(3, 10).fg, "38;5;248");  // colour 3 of palette 1
  EXPECT_EQ(screen.Cell(3, 10).bg, "48;5;19");
  // The line: the bottom dots of every braille cell of the last row.
  EXPECT_EQ(screen.Row(24), [] {
    std::string row;
    for (int i = 0; i < 80; ++i) row += "⣀";
    return row;
  }());
  EXPECT_EQ(screen.Cell(24, 0).fg, "38;5;37");
  EXPECT_EQ(screen.Cell(24, 0).bg, "48;5;19");
  EXPECT_FALSE(screen.CursorVisible());
}

// At 160 by 50 a cell covers 2x4 pixels, so each dot is exactly one pixel. The two pixels set are
// dots 1 and 8, with bits 0x01 and 0x80, which gives U+2881.
TEST(Presenter, FullScaleBrailleInALargeTerminal) {
  auto m = NewMachine();
  EnterGraphics(*m);
  SetPixel(*m, 0, 0, 2);
  SetPixel(*m, 1, 3, 2);
  m->graphicsText[1][2] = 'Z';
  // These pixels would show as braille dots in terminal column 8 if the text cell did not take the
  // place of the picture there.
  for (int y = 8; y < 16; ++y) SetPixel(*m, 17, y, 3);
  TerminalPresenter presenter(Caps(), 160, 50);
  VtScreen screen(160, 50);
  Frame(presenter, *m, screen);
  EXPECT_EQ(screen.Row(0).substr(0, 3), "⢁");  // dots 1 and 8 of the first cell
  // Text cell (1, 2) covers cells rows 2-3, columns 8-11 at this scale.
  EXPECT_EQ(screen.Row(2).substr(8, 4), "Z   ");
  EXPECT_EQ(screen.Row(3).substr(8, 4), "    ");
}

// A cell of 4x8 pixels is split into two halves of 4x4, the upper one drawn by the foreground and
// the lower one by the background.
TEST(Presenter, HalfBlocksShowTopAndBottomColours) {
  auto m = NewMachine();
  EnterGraphics(*m, 0, 0);  // black, green/red/brown
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) SetPixel(*m, x, y, 2);  // red top half of cell (0, 0)
  TerminalPresenter presenter(Caps(GraphicsStyle::HalfBlock), 80, 25);
  VtScreen screen(80, 25);
  Frame(presenter, *m, screen);
  EXPECT_EQ(screen.Row(0).substr(0, 3), "▀");
  EXPECT_EQ(screen.Cell(0, 0).fg, "38;5;124");
  EXPECT_EQ(screen.Cell(0, 0).bg, "48;5;16");
  // The half block takes three bytes, so byte 3 is the second cell, which is all background and
  // therefore a plain blank.
  EXPECT_EQ(screen.Row(0).substr(3, 1), " ");
}

TEST(Presenter, BackToTextRedrawsTheText) {
  auto m = NewMachine();
  EnterGraphics(*m, 0, 1);
  for (int x = 0; x < 320; ++x) SetPixel(*m, x, 0, 3);
  TerminalPresenter presenter(Caps(), 80, 25);
  VtScreen screen(80, 25);
  Frame(presenter, *m, screen);
  // Puts the machine back into its text mode. The dots of the line in row 0 must then disappear,
  // also to the right of the new text.
  PowerOn(*m, DisplayConfig::Colour);
  m->cursorVisible = 0;
  PutText(*m, 0, 0, "text again", 0x07);
  Frame(presenter, *m, screen);
  EXPECT_EQ(screen.Row(0).substr(0, 12), "text again  ");
}

TEST(Presenter, KittyPictureIsSentOnlyWhenItChanges) {
  auto m = NewMachine();
  EnterGraphics(*m, 0, 1);
  for (int x = 0; x < 320; ++x) SetPixel(*m, x, 10, 3);
  m->graphicsText[0][0] = 'K';
  TerminalPresenter presenter(Caps(GraphicsStyle::Kitty), 80, 25);
  VtScreen screen(80, 25);
  std::string first = Frame(presenter, *m, screen);
  EXPECT_NE(first.find("\x1b_Ga=T,f=100"), std::string::npos);
  EXPECT_EQ(screen.Row(0).substr(0, 2), "K ");
  // Text changes alone do not send the picture again... but a text cell that
  // comes or goes changes the picture's left-out cells, so only a change of
  // the flush count is used here.
  m->frameCount++;
  // Rendered without the model, as only the bytes matter; no graphics command may be among them.
  std::string same;
  presenter.Render(*m, same);
  EXPECT_EQ(same.find("\x1b_G"), std::string::npos);
  // A pixel changed: only its tile goes, as a patch of the picture.
  SetPixel(*m, 100, 100, 2);
  std::string changed = Frame(presenter, *m, screen);
  EXPECT_EQ(changed.find("\x1b_Ga=T"), std::string::npos);
  // Patches go by tiles of 8x8 pixels: 100 / 8 * 8 = 96 in both directions. The command edits
  // frame 1 of image 1 in place, so the terminal keeps the rest of the picture.
  EXPECT_NE(changed.find("\x1b_Ga=f,i=1,r=1,x=96,y=96,s=8,v=8,"), std::string::npos) << changed;
  // Leaving the graphics mode removes the picture.
  PowerOn(*m, DisplayConfig::Colour);
  std::string text = Frame(presenter, *m, screen);
  // Text written over the picture would not remove it, as the terminal keeps images apart from its
  // cells, so an explicit delete is needed.
  EXPECT_NE(text.find("\x1b_Ga=d,d=I"), std::string::npos);
}

TEST(Presenter, SixelPictureThenTheTextOverIt) {
  auto m = NewMachine();
  EnterGraphics(*m, 0, 1);
  m->graphicsText[2][3] = 'S';
  for (int y = 16; y < 24; ++y) SetPixel(*m, 25, y, 3);
  TerminalCaps caps = Caps(GraphicsStyle::Sixel);
  // Sixel pictures are measured in pixels, so the size of a cell decides how large the picture is:
  // 80 * 8 = 640 across.
  caps.cellWidthPx = 8;
  caps.cellHeightPx = 16;
  TerminalPresenter presenter(caps, 80, 25);
  VtScreen screen(80, 25);
  std::string out = Frame(presenter, *m, screen);
  // The rows above the terminal's last: 24 rows of 16 pixels.
  std::size_t picture = out.find("\x1bP0;1;0q\"1;1;640;384");
  ASSERT_NE(picture, std::string::npos);
  // Looks for the letter only after the sequence that ends the picture, because sixel data uses
  // the characters from ? to ~ and may contain an S itself.
  std::size_t text = out.find('S', out.find("\x1b\\", picture));
  EXPECT_NE(text, std::string::npos) << "the text comes after the picture";
  EXPECT_EQ(screen.Row(2).substr(6, 2), "S ");
  // Nothing changed: nothing is sent, not even the text.
  m->frameCount++;
  std::string again;
  presenter.Render(*m, again);
  // Sending the picture again would wipe the text over it and force that out again too, so an
  // unchanged screen must send neither.
  EXPECT_EQ(again, "");
}

// A style and a terminal size with the scale they should lead to: machine pixels per cell, then
// the cells the picture takes.
struct ScaleCase {
  GraphicsStyle style;
  int cols, rows;
  ArtScale scale;
};

class ScaleTable : public ::testing::TestWithParam<ScaleCase> {};

// A finer scale is taken only if the whole picture fits. At 159 columns the 160 of the next scale
// do not, so braille stays at 4x8 pixels a cell.
TEST_P(ScaleTable, PicksTheFinestThatFits) {
  ArtScale s = ChooseArtScale(GetParam().style, GetParam().cols, GetParam().rows);
  EXPECT_EQ(s.pixelsX, GetParam().scale.pixelsX);
  EXPECT_EQ(s.pixelsY, GetParam().scale.pixelsY);
  EXPECT_EQ(s.cols, GetParam().scale.cols);
  EXPECT_EQ(s.rows, GetParam().scale.rows);
  // Cells times pixels must give the machine's screen exactly, or part of the picture would be cut
  // off or left undrawn.
  EXPECT_EQ(s.cols * s.pixelsX, 320);
  EXPECT_EQ(s.rows * s.pixelsY, 200);
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaleTable,
                         ::testing::Values(ScaleCase{GraphicsStyle::Braille, 80, 25, {4, 8, 80, 25}},
                                           ScaleCase{GraphicsStyle::Braille, 159, 60, {4, 8, 80, 25}},
                                           ScaleCase{GraphicsStyle::Braille, 160, 50, {2, 4, 160, 50}},
                                           ScaleCase{GraphicsStyle::HalfBlock, 80, 25, {4, 8, 80, 25}},
                                           ScaleCase{GraphicsStyle::HalfBlock, 200, 60, {2, 4, 160, 50}},
                                           ScaleCase{GraphicsStyle::HalfBlock, 320, 100, {1, 2, 320, 100}}));

// The dots of one cell as PC colours, in four rows of two, and the character and colours they
// should become.
struct BrailleCase {
  const char* name;
  uint8_t dots[4][2];
  uint8_t background;
  char32_t ch;
  uint8_t fg, bg;
};

// Braille characters start at U+2800 and add a bit for each dot: 0x01, 0x02, 0x04 and 0x40 down
// the left, 0x08, 0x10, 0x20 and 0x80 down the right. The right column is 0x08 + 0x10 + 0x20 +
// 0x80 = 0xB8. If the background colour is absent, the commoner of the two colours takes its
// place.
const BrailleCase kBrailleCases[] = {
    {"all background is a blank", {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, 0, U' ', 0, 0},
    {"all one colour is a blank of it", {{5, 5}, {5, 5}, {5, 5}, {5, 5}}, 0, U' ', 5, 5},
    {"top left dot", {{3, 0}, {0, 0}, {0, 0}, {0, 0}}, 0, U'\u2801', 3, 0},
    {"right column", {{0, 3}, {0, 3}, {0, 3}, {0, 3}}, 0, U'\u28B8', 3, 0},
    {"bottom row", {{0, 0}, {0, 0}, {0, 0}, {2, 2}}, 0, U'\u28C0', 2, 0},
    {"background stays background though rarer", {{4, 4}, {4, 4}, {4, 4}, {4, 1}}, 1, U'\u287F', 4, 1},
    {"two colours without background", {{2, 2}, {2, 2}, {2, 2}, {6, 6}}, 0, U'\u28C0', 6, 2},
};

void PrintTo(const BrailleCase& c, std::ostream* os) { *os << c.name; }

class BrailleTable : public ::testing::TestWithParam<BrailleCase> {};

TEST_P(BrailleTable, MapsDotsAndColours) {
  TermCell cell = BrailleCell(GetParam().dots, GetParam().background);
  EXPECT_EQ(static_cast<uint32_t>(cell.ch), static_cast<uint32_t>(GetParam().ch));
  EXPECT_EQ(cell.fg, GetParam().fg);
  EXPECT_EQ(cell.bg, GetParam().bg);
}

INSTANTIATE_TEST_SUITE_P(Braille, BrailleTable, ::testing::ValuesIn(kBrailleCases), CaseName());

// The background never wins by number: it is the result only when nothing else is in the block. A
// plain majority would lose the one-pixel lines of the modules' drawings.
TEST(BlockColour, ThinLinesAndSingleLitPixelsSurvive) {
  std::vector<uint8_t> pixels(320 * 200, 0);
  EXPECT_EQ(BlockColour(pixels.data(), 0, 0, 4, 4, 0), 0) << "all background";
  // A 4x4 block with one line of colour 3 (4 of 16 pixels): kept.
  for (int x = 0; x < 4; ++x) pixels[2 * 320 + x] = 3;
  EXPECT_EQ(BlockColour(pixels.data(), 0, 0, 4, 4, 0), 3);
  // A single lit pixel of 16 (the arm of a plant's cross): kept.
  pixels[100 * 320 + 100] = 5;
  EXPECT_EQ(BlockColour(pixels.data(), 100, 100, 4, 4, 0), 5);
  EXPECT_EQ(BlockColour(pixels.data(), 100, 100, 2, 2, 0), 5);
  // The most frequent non-background colour wins.
  for (int x = 0; x < 4; ++x) pixels[3 * 320 + x] = 4, pixels[1 * 320 + x] = 4;
  EXPECT_EQ(BlockColour(pixels.data(), 0, 0, 4, 4, 0), 4);
}

// Goes through small blocks where counts are often equal. A fixed rule for ties keeps the result
// independent of where in the block the pixels lie.
TEST(BlockColour, FewPixelsTakeTheCommonestOtherColourAndTheLowestOnATie) {
  // A braille dot's 2x2 pixels (left to right, top to bottom) on background 1.
  struct Case {
    std::array<uint8_t, 4> pixels;
    uint8_t colour;
  };
  const Case cases[] = {
      {{1, 1, 1, 1}, 1},     // all background
      {{1, 7, 1, 1}, 7},     // one lit pixel
      {{9, 4, 1, 1}, 4},     // a tie: the lower colour, wherever it is
      {{4, 9, 1, 1}, 4},     //
      {{1, 12, 5, 12}, 12},  //
      {{4, 9, 9, 1}, 9},     // the commoner colour, though higher
      {{9, 1, 4, 4}, 4},     //
      {{1, 1, 1, 0x13}, 3},  // the colour's low four bits
      {{6, 6, 1, 1}, 6},     //
  };
  for (const Case& c : cases) {
    // Filled with the background, so that a read outside the 2x2 block at (20, 10) cannot bring in
    // another colour.
    std::vector<uint8_t> pixels(320 * 200, 1);
    pixels[10 * 320 + 20] = c.pixels[0];
    pixels[10 * 320 + 21] = c.pixels[1];
    pixels[11 * 320 + 20] = c.pixels[2];
    pixels[11 * 320 + 21] = c.pixels[3];
    EXPECT_EQ(BlockColour(pixels.data(), 20, 10, 2, 2, 1), c.colour)
        << int{c.pixels[0]} << "," << int{c.pixels[1]} << "," << int{c.pixels[2]} << "," << int{c.pixels[3]};
  }
}

}  // namespace
}  // namespace plot
