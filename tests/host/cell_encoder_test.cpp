/*
 * Checks, byte for byte, what CellEncoder sends to turn one CellGrid into another. Diff takes the
 * old and the new grid and appends to a string. The encoder remembers the cursor position and the
 * colours it has set from one call to the next, so the order of calls on one encoder decides the
 * expected bytes. Some tests also feed those bytes to VtScreen, a terminal model, to see that the
 * resulting cells agree with the grid.
 */
#include "platform/host/cell_grid.h"

#include <gtest/gtest.h>

#include "tests/host/case_name.h"
#include "tests/host/vt_screen.h"

namespace plot {
namespace {

TermCell Blank(uint8_t bg) {
  TermCell cell;
  cell.bg = bg;
  return cell;
}

TermCell Letter(char32_t ch, uint8_t fg, uint8_t bg, uint8_t style = 0) {
  TermCell cell;
  cell.ch = ch;
  cell.fg = fg;
  cell.bg = bg;
  cell.style = style;
  return cell;
}

// One row of a 20-column terminal changed from letters to what the case
// says; the encoder's bytes must be exactly these.
struct RowCase {
  // Also becomes the test's name through CaseName, which turns characters other than letters and
  // digits into "_". Names must still differ after that, since gtest rejects duplicates.
  const char* name;
  int from, to;  // the columns that become blue blanks
  std::string bytes;
};

// gtest finds this overload by argument-dependent lookup and prints the name in place of a dump of
// the object's raw bytes.
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class BlankRuns : public ::testing::TestWithParam<RowCase> {};

TEST_P(BlankRuns, AreErasedWhereThatIsShorter) {
  // The letters already stand on background 1, so turning a cell into Blank(1) needs no colour
  // change and the expected bytes hold just a move and the blanks.
  CellGrid before(20, 2, Letter(U'x', 7, 1));
  CellGrid after = before;
  for (int c = GetParam().from; c <= GetParam().to; ++c) after.At(0, c) = Blank(1);
  CellEncoder encoder(ColourMode::Palette256);
  std::string warm;
  encoder.MoveTo(1, 0, warm);  // the cursor and colours are known: blue
  CellGrid known(20, 2, Blank(kDefaultColour));
  // Drawing the letters here leaves the encoder with background 1 selected. Without this step a
  // colour sequence would come into `out` and the exact comparison would fail.
  encoder.Diff(known, CellGrid(20, 2, Letter(U'x', 7, 1)), warm);
  std::string out;
  encoder.Diff(before, after, out);
  EXPECT_EQ(out, GetParam().bytes);
  // And the terminal model agrees with the grid.
  testing::VtScreen screen(20, 2);
  // `warm` must go in first: it puts the letters and the blue background into the model, and an
  // erase in `out` fills with the background then in force.
  screen.Feed(warm + out);
  for (int c = 0; c < 20; ++c) EXPECT_EQ(screen.Cell(0, c).ch, after.At(0, c).ch) << c;
  EXPECT_EQ(screen.Cell(0, GetParam().from).bg, "48;5;19");
}

// Columns count from 0 in the cases and from 1 in the bytes, so column 3 becomes "1;4H". Three
// blanks take three bytes as spaces but four as "\x1b[3X"; thirteen take five as "\x1b[13X". A run
// that reaches column 19 needs no count, so three bytes, "\x1b[K", are enough.
INSTANTIATE_TEST_SUITE_P(Runs, BlankRuns,
                         ::testing::Values(RowCase{"a short run is spaces", 3, 5, "\x1b[1;4H   "},
                                           RowCase{"a long run is erased", 2, 14, "\x1b[1;3H\x1b[13X"},
                                           RowCase{"a run to the line end is erased to it", 6, 19, "\x1b[1;7H\x1b[K"},
                                           RowCase{"a whole line", 0, 19, "\x1b[H\x1b[K"}),
                         CaseName());

TEST(CellEncoder, ClearsTheScreenInABackgroundColour) {
  CellEncoder encoder(ColourMode::Palette256);
  std::string out;
  // What the terminal had set is not known: a reset comes first.
  encoder.ClearScreen(out, 1);
  // The colour has to precede "\x1b[2J", because the erase paints with the background selected at
  // that moment.
  EXPECT_EQ(out, "\x1b[0;48;5;19m\x1b[2J");
  testing::VtScreen screen(10, 3);
  screen.Feed(out);
  EXPECT_EQ(screen.Cell(2, 9).bg, "48;5;19");
}

// The second constructor argument, false, stands for a terminal that does not fill erased cells
// with the current background. Blue blanks must then be written as twenty spaces, while default
// blanks may still be erased.
TEST(CellEncoder, WithoutColourEraseOnlyDefaultBlanksAreErased) {
  CellGrid before(20, 1, Letter(U'x', 7, 1));
  CellGrid blue = before, plain = before;
  for (int c = 0; c < 20; ++c) blue.At(0, c) = Blank(1), plain.At(0, c) = Blank(kDefaultColour);
  CellEncoder encoder(ColourMode::Palette256, false);
  std::string out;
  encoder.Diff(before, blue, out);
  EXPECT_EQ(out.find("\x1b[K"), std::string::npos);
  EXPECT_NE(out.find(std::string(20, ' ')), std::string::npos);
  out.clear();
  encoder.Diff(blue, plain, out);
  EXPECT_NE(out.find("\x1b[K"), std::string::npos) << out;
}

// The colour codes of each mode, and the shortest change between two
// selections: from what is set, or from a reset.
struct SgrCase {
  const char* name;
  ColourMode mode;
  TermCell first, second;
  std::string bytes;  // what writing `second` after `first` sends
};

void PrintTo(const SgrCase& c, std::ostream* os) { *os << c.name; }

class Selections : public ::testing::TestWithParam<SgrCase> {};

// Isolates the bytes of the second cell. A fresh encoder draws the first cell alone, and its
// output must be the start of the full output; what remains is the change from `first` to `second`
// plus the character. No cursor move appears there, since writing the first cell leaves the cursor
// on the second.
TEST_P(Selections, SendTheShortestForm) {
  CellGrid before(2, 1, Blank(kDefaultColour));
  CellGrid after(2, 1);
  after.At(0, 0) = GetParam().first;
  after.At(0, 1) = GetParam().second;
  CellEncoder encoder(GetParam().mode);
  std::string out;
  encoder.Diff(before, after, out);
  const std::string firstPart = [&] {
    // The second cell stays equal to the one in `before`, so Diff has nothing to send for it.
    CellGrid only(2, 1, Blank(kDefaultColour));
    only.At(0, 0) = GetParam().first;
    CellEncoder fresh(GetParam().mode);
    std::string bytes;
    fresh.Diff(before, only, bytes);
    return bytes;
  }();
  // Has to stop the test on a mismatch: the substr below would cut at the wrong place, or throw if
  // `out` were the shorter string.
  ASSERT_EQ(out.rfind(firstPart, 0), 0u) << out;
  EXPECT_EQ(out.substr(firstPart.size()), GetParam().bytes);
}

// What both cells share is not sent again: brown on black after white on black sends just the
// foreground, and a blank after a letter sends just the background. Underline ends with "\x1b[24m"
// because a reset would also lose the colours, which would have to be set again. Where the colours
// go back to the terminal's own, the three-byte "\x1b[m" clears bold and both colours at once.
INSTANTIATE_TEST_SUITE_P(
    Sgr, Selections,
    ::testing::Values(SgrCase{"direct brown exactly", ColourMode::Direct, Letter(U'a', 15, 0), Letter(U'b', 6, 0),
                              "\x1b[38;2;170;85;0mb"},
                      SgrCase{"direct black and white from the palette", ColourMode::Direct, Letter(U'a', 1, 1),
                              Letter(U'b', 15, 0), "\x1b[38;5;231;48;5;16mb"},
                      SgrCase{"basic sixteen bright", ColourMode::Basic16, Letter(U'a', 1, 0), Letter(U'b', 14, 4),
                              "\x1b[93;41mb"},
                      SgrCase{"a style ended without a reset", ColourMode::Palette256,
                              Letter(U'a', 7, 0, kStyleUnderline), Letter(U'b', 7, 0), "\x1b[24mb"},
                      SgrCase{"back to the terminal's own by a reset", ColourMode::Direct,
                              Letter(U'a', 6, 3, kStyleBold), Letter(U'b', kDefaultColour, kDefaultColour), "\x1b[mb"},
                      SgrCase{"a blank keeps the foreground", ColourMode::Palette256, Letter(U'a', 14, 1), Blank(4),
                              "\x1b[48;5;124m "},
                      SgrCase{"no colours at all", ColourMode::None, Letter(U'a', 14, 1),
                              Letter(U'b', 2, 3, kStyleReverse), "\x1b[7mb"}),
    CaseName());

}  // namespace
}  // namespace plot
