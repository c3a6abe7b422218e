#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/console.h"
#include "platform/host/compose.h"
#include "platform/host/headless.h"
#include "platform/host/presenter.h"
#include "platform/picture.h"

namespace plot {
namespace {

// What a loaded picture leaves: pixels, and no record of any text.
void ForgetText(MachineState& machine) { std::memset(machine.graphicsText, 0, sizeof machine.graphicsText); }

TEST(PictureText, DigitsOnTheCellGridAreShownAsCharacters) {
  HeadlessPc pc;
  Console& con = pc.pc().console;
  ASSERT_EQ(con.GraphicsMode(), 0);
  con.DrawCell(3, 5, '7', 3);
  con.DrawCell(4, 5, 'A', 3);   // only digits are taken from pictures
  con.Line(80, 40, 80, 47, 2);  // a line in a cell is no digit
  con.BoxFill(0, 80, 7, 87, 1);
  con.Pset(3, 83, 2);
  ForgetText(pc.machine());
  EXPECT_EQ(GraphicsTextCode(pc.machine(), 2, 4), '7');
  EXPECT_EQ(GraphicsTextCode(pc.machine(), 3, 4), 0);
  EXPECT_EQ(GraphicsTextCode(pc.machine(), 5, 10), 0);
  EXPECT_EQ(GraphicsTextCode(pc.machine(), 10, 0), 0);
  EXPECT_EQ(GraphicsTextCode(pc.machine(), 0, 0), 0) << "a blank cell";
  con.DrawCell(4, 5, 'A', 3);
  EXPECT_EQ(GraphicsTextCode(pc.machine(), 3, 4), 'A') << "text written by a module is always shown";
}

TEST(PictureText, EveryRegionDigitOfTheMapIsReadable) {
  HeadlessPc pc;
  Console& con = pc.pc().console;
  ASSERT_EQ(con.GraphicsMode(), 0);
  pc.CopyDataFile("MAP.BAS", "MAP.BAS");
  ASSERT_EQ(LoadPicture(pc.pc().disk, con, "MAP.BAS"), 0);
  bool seen[10] = {};
  for (int r = 0; r < kTextRows; ++r)
    for (int c = 0; c < kGraphicsColumns; ++c)
      if (uint8_t code = GraphicsTextCode(pc.machine(), r, c)) {
        // Lines of the map wrongly taken for another digit fail here.
        ASSERT_GE(code, '1');
        ASSERT_LE(code, '7');
        seen[code - '0'] = true;
      }
  for (int region = 1; region <= 7; ++region) EXPECT_TRUE(seen[region]) << region;
}

// A memo of the digits gives what looking at the pixels gives, frame after
// frame: a tile looked at before is taken from the memo only while its
// pixels are those it had then.
TEST(PictureText, TheDigitMemoFollowsEveryChangeOfATilesPixels) {
  HeadlessPc pc;
  Console& con = pc.pc().console;
  ASSERT_EQ(con.GraphicsMode(), 0);
  pc.CopyDataFile("MAP.BAS", "MAP.BAS");
  ASSERT_EQ(LoadPicture(pc.pc().disk, con, "MAP.BAS"), 0);
  DigitMemo memo;
  auto sameAsLooking = [&](const char* when) {
    for (int r = 0; r < kTextRows; ++r)
      for (int c = 0; c < kGraphicsColumns; ++c)
        ASSERT_EQ(GraphicsTextCode(pc.machine(), r, c, PictureDigits::AsText, &memo),
                  GraphicsTextCode(pc.machine(), r, c))
            << when << ", cell " << r << "," << c;
  };
  sameAsLooking("the map");
  sameAsLooking("the map again");
  // A digit drawn over, a pixel of another one changed, a digit drawn where
  // there was none, and the region digits' cells all cleared.
  int digits = 0;
  for (int r = 0; r < kTextRows; ++r) {
    for (int c = 0; c < kGraphicsColumns; ++c) {
      if (GraphicsTextCode(pc.machine(), r, c) == 0) continue;
      if (digits++ % 2 == 0) con.DrawCell(r + 1, c + 1, '8', 1);
      else con.Pset(c * 8 + 3, r * 8 + 4, con.Point(c * 8 + 3, r * 8 + 4) ^ 1);
    }
  }
  con.DrawCell(20, 30, '5', 2);
  ForgetText(pc.machine());
  sameAsLooking("after the changes");
  EXPECT_EQ(GraphicsTextCode(pc.machine(), 19, 29, PictureDigits::AsText, &memo), '5');
  con.Clear();
  sameAsLooking("a cleared screen");
}

// Cell art would blur a picture's digit, so it is shown as a character; a
// pixel protocol shows the picture as it is, the digit in its label box,
// and only the text a module wrote as characters.
TEST(PictureText, PictureDigitsAreCharactersInCellArtAndPixelsInPictures) {
  HeadlessPc pc;
  Console& con = pc.pc().console;
  ASSERT_EQ(con.GraphicsMode(), 0);
  con.BoxFill(16, 24, 31, 39, 1);  // the label's box
  con.DrawCell(5, 4, '7', 3);      // its digit, drawn into the picture
  ForgetText(pc.machine());
  con.DrawCell(10, 20, 'A', 3);  // text the module writes
  const struct {
    GraphicsStyle style;
    bool digitAsText;
  } cases[] = {{GraphicsStyle::Braille, true},
               {GraphicsStyle::HalfBlock, true},
               {GraphicsStyle::Kitty, false},
               {GraphicsStyle::Sixel, false}};
  for (const auto& c : cases) {
    TerminalCaps caps;
    caps.graphics = c.style;
    TerminalPresenter presenter(caps, 80, 25);
    std::string out;
    presenter.Render(pc.machine(), out);
    const CellGrid& shown = presenter.Shown();
    EXPECT_EQ(shown.At(4, 6).ch == U'7', c.digitAsText) << static_cast<int>(c.style);
    EXPECT_EQ(static_cast<uint32_t>(shown.At(9, 38).ch), static_cast<uint32_t>(U'A')) << static_cast<int>(c.style);
  }
}

}  // namespace
}  // namespace plot
