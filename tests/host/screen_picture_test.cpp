#include "platform/host/screen_picture.h"

#include <gtest/gtest.h>

#include "platform/font8x8.h"
#include "tests/host/machine_fixture.h"

namespace plot {
namespace {

using testing::EnterGraphics;
using testing::NewMachine;
using testing::PutMono;
using testing::PutText;
using testing::SetPixel;

int At(const std::vector<uint8_t>& picture, int x, int y) {
  return picture[static_cast<std::size_t>(y * kPictureWidth + x)];
}

// Whether the cell at 0-based (row, col), each of its pixels across x
// picture pixels and down y, shows the glyph in foreground on background.
::testing::AssertionResult ShowsGlyph(const std::vector<uint8_t>& picture, int row, int col, int across, int down,
                                      uint8_t code, int foreground, int background) {
  const uint8_t* glyph = Glyph8x8(code);
  for (int y = 0; y < 8 * down; ++y)
    for (int x = 0; x < 8 * across; ++x) {
      const int want = (glyph[y / down] & (0x80 >> (x / across))) ? foreground : background;
      const int got = At(picture, col * 8 * across + x, row * 8 * down + y);
      if (got != want)
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << " of the cell is " << got << ", not " << want;
    }
  return ::testing::AssertionSuccess();
}

TEST(ScreenPicture, TheGraphicsScreenWithEveryPixelDoubled) {
  auto m = NewMachine();
  EnterGraphics(*m, 1, 1);
  SetPixel(*m, 0, 0, 3);
  SetPixel(*m, 319, 199, 2);
  SetPixel(*m, 100, 51, 1);
  const std::vector<uint8_t> p = ScreenPicture(*m);
  ASSERT_EQ(p.size(), static_cast<std::size_t>(640 * 400));
  // Background 1 (blue); palette 1: colours 3, 5 and 7.
  for (int y : {0, 1})
    for (int x : {0, 1}) EXPECT_EQ(At(p, x, y), 7);
  EXPECT_EQ(At(p, 2, 0), 1);
  EXPECT_EQ(At(p, 639, 399), 5);
  EXPECT_EQ(At(p, 638, 398), 5);
  EXPECT_EQ(At(p, 201, 103), 3);
  EXPECT_EQ(At(p, 201, 104), 1);
}

TEST(ScreenPicture, TextScreensInTheMachinesFont) {
  auto m = NewMachine();
  m->columns = 80;
  PutText(*m, 0, 0, "A", 0x1E);   // yellow on blue
  PutText(*m, 24, 79, "z", 0x70);  // black on white
  std::vector<uint8_t> p = ScreenPicture(*m);
  EXPECT_TRUE(ShowsGlyph(p, 0, 0, 1, 2, 'A', 14, 1));
  EXPECT_TRUE(ShowsGlyph(p, 24, 79, 1, 2, 'z', 0, 7));

  m->columns = 40;
  PutText(*m, 12, 39, "#", 0x9C);  // the blink bit takes no colour
  p = ScreenPicture(*m);
  EXPECT_TRUE(ShowsGlyph(p, 12, 39, 2, 2, '#', 12, 1));
}

TEST(ScreenPicture, TheMonochromeDisplaysKindsOfText) {
  auto m = NewMachine(DisplayConfig::Mono);
  PutMono(*m, 0, 0, "n", 0x07);
  PutMono(*m, 0, 1, "b", 0x0F);
  PutMono(*m, 0, 2, "r", 0x70);
  PutMono(*m, 0, 3, "x", 0x00);
  PutMono(*m, 0, 4, "u", 0x01);
  const std::vector<uint8_t> p = ScreenPicture(*m);
  EXPECT_TRUE(ShowsGlyph(p, 0, 0, 1, 2, 'n', 7, 0));
  EXPECT_TRUE(ShowsGlyph(p, 0, 1, 1, 2, 'b', 15, 0));
  EXPECT_TRUE(ShowsGlyph(p, 0, 2, 1, 2, 'r', 0, 7));
  EXPECT_TRUE(ShowsGlyph(p, 0, 3, 1, 2, 'x', 0, 0));
  // Underlined: the cell's last line is lit across.
  for (int x = 32; x < 40; ++x) EXPECT_EQ(At(p, x, 15), 7) << x;
}

}  // namespace
}  // namespace plot
