/*
 * Checks the picture of the machine's screen, 640x400 pixels with one PC colour number each, as
 * well as its scaling and its saving as a PNG. The tests write text, pixels and cursor settings
 * into a machine, have the picture made, and compare it with the font's glyphs or with single
 * pixels worked out by hand. Graphics pixels are doubled both ways and text lines are doubled
 * downwards, which is why coordinates here are often twice the machine's. The later tests cover
 * enlargement and the choice of scale, and read a saved file back through libpng.
 */
#include "platform/host/screen_picture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/font8x8.h"
#include "tests/host/machine_fixture.h"

namespace plot {
namespace {

using testing::EnterGraphics;
using testing::NewMachine;
using testing::PutMono;
using testing::PutText;
using testing::SetPixel;

// Returns int so that a failed comparison prints a number; gtest would print a uint8_t as a
// character.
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
        return ::testing::AssertionFailure()
               << "pixel " << x << "," << y << " of the cell is " << got << ", not " << want;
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
  // Machine pixel (100, 51) covers 200 to 201 across and 102 to 103 down. This is its last corner,
  // and the line below must already be background.
  EXPECT_EQ(At(p, 201, 103), 3);
  EXPECT_EQ(At(p, 201, 104), 1);
}

TEST(ScreenPicture, TextScreensInTheMachinesFont) {
  auto m = NewMachine();
  m->columns = 80;
  PutText(*m, 0, 0, "A", 0x1E);    // yellow on blue
  PutText(*m, 24, 79, "z", 0x70);  // black on white
  std::vector<uint8_t> p = ScreenPicture(*m);
  EXPECT_TRUE(ShowsGlyph(p, 0, 0, 1, 2, 'A', 14, 1));
  EXPECT_TRUE(ShowsGlyph(p, 24, 79, 1, 2, 'z', 0, 7));

  // With 40 columns each glyph is also doubled across, so the cell becomes 16x16 and the picture
  // keeps its width.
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

// The lines of the cell at 0-based (row, col) of an 80-column screen, one
// colour a pixel as a hexadecimal digit, each line once (the picture shows
// each twice).
std::string CellLines(const std::vector<uint8_t>& picture, int row, int col) {
  std::string text;
  for (int y = row * 8; y < row * 8 + 8; ++y) {
    for (int x = col * 8; x < col * 8 + 8; ++x) text += "0123456789ABCDEF"[At(picture, x, 2 * y)];
    text += '\n';
  }
  return text;
}

// Eight lines of `fill`, those in `lines` of `other` instead.
std::string Lines(const char* fill, const std::vector<int>& lines = {}, const char* other = "") {
  // Builds the same layout as CellLines, with a line break after each of the eight lines, so that
  // the two can be compared as strings.
  std::string text;
  for (int y = 0; y < 8; ++y)
    text += std::string(std::find(lines.begin(), lines.end(), y) != lines.end() ? other : fill) + "\n";
  return text;
}

// The cell under the cursor holds a blank, so any pixel in the foreground colour belongs to the
// cursor. Lines of the 14-line adapter are brought down to the font's eight: 12 * 8 / 14 gives 6
// and 13 * 8 / 14 gives 7. A start below the end lights from the start to the bottom and from the
// top to the end.
TEST(ScreenPicture, TheCursorTakesTheShapeTheModuleSet) {
  const struct {
    const char* name;
    bool monochrome;
    int start, end;
    std::vector<int> lines;
  } cases[] = {
      {"the usual two lines", false, 6, 7, {6, 7}},
      {"lines 2 to 5", false, 2, 5, {2, 3, 4, 5}},
      {"a block", false, 0, 7, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"a start below the end wraps round", false, 6, 1, {0, 1, 6, 7}},
      {"the monochrome adapter's 12 and 13 of 14 lines", true, 12, 13, {6, 7}},
      {"the monochrome adapter's 0 to 13", true, 0, 13, {0, 1, 2, 3, 4, 5, 6, 7}},
  };
  for (const auto& c : cases) {
    auto m = NewMachine(c.monochrome ? DisplayConfig::Mono : DisplayConfig::Colour);
    if (c.monochrome) PutMono(*m, 3, 10, " ", 0x07);
    else PutText(*m, 3, 10, " ", 0x1E);  // yellow on blue
    m->cursorVisible = 1;
    m->cursorRow = 3;
    m->cursorColumn = 10;
    m->cursorStartLine = static_cast<uint8_t>(c.start);
    m->cursorEndLine = static_cast<uint8_t>(c.end);
    // E is yellow, colour 14, on blue 1; the monochrome cursor is 7 on 0.
    EXPECT_EQ(CellLines(ScreenPicture(*m), 3, 10),
              c.monochrome ? Lines("00000000", c.lines, "77777777") : Lines("11111111", c.lines, "EEEEEEEE"))
        << c.name;
    EXPECT_EQ(CellLines(ScreenPicture(*m), 3, 11), Lines("00000000")) << c.name << ": the next cell";
    m->cursorVisible = 0;
    EXPECT_EQ(CellLines(ScreenPicture(*m), 3, 10), c.monochrome ? Lines("00000000") : Lines("11111111"))
        << c.name << ", hidden";
  }
}

TEST(ScreenPicture, TheGraphicsScreenHasNoCursor) {
  auto m = NewMachine();
  EnterGraphics(*m, 1, 0);
  m->cursorVisible = 1;
  const std::vector<uint8_t> p = ScreenPicture(*m);
  // The cursor is switched on in the machine, yet the whole picture must be background.
  EXPECT_TRUE(std::all_of(p.begin(), p.end(), [](uint8_t c) { return c == 1; }));
}

TEST(ScreenPicture, ScaledEachPixelIsScaleByScale) {
  std::vector<uint8_t> picture(kPicturePixels, 0);
  picture[641] = 3;  // pixel (1, 1)
  const uint32_t palette[16] = {0xA0, 0, 0, 0xC3};
  for (int scale : {1, 2, 3}) {
    const std::size_t width = 640u * scale;
    // Filled with a value the palette does not hold, so a pixel that scaling leaves unwritten
    // fails the comparison.
    std::vector<uint32_t> out(width * 400 * scale, 0xFFFFFFFF);
    // The last argument is the length of an output row in pixels, not bytes.
    ScalePicture(picture.data(), 0, kPictureHeight, scale, palette, out.data(), width);
    int coloured = 0;
    for (std::size_t y = 0; y < 400u * scale; ++y) {
      for (std::size_t x = 0; x < width; ++x) {
        const bool inPixel = x >= 1u * scale && x < 2u * scale && y >= 1u * scale && y < 2u * scale;
        coloured += inPixel;
        ASSERT_EQ(out[y * width + x], inPixel ? 0xC3u : 0xA0u) << "scale " << scale << " pixel " << x << "," << y;
      }
    }
    EXPECT_EQ(coloured, scale * scale);
  }
}

TEST(ScreenPicture, ScalesThatFitTheDesktopAndTheWindow) {
  const struct {
    // A window takes the smaller of width / 640 and height / 400, and at least 1 even when the
    // picture does not fit, as at 600x300. A desktop of exactly 1280x800 fits only 1, though a
    // window of that size shows 2.
    int width, height, fitting, inWindow;
  } cases[] = {
      {1920, 1080, 2, 2}, {2560, 1440, 3, 3}, {3840, 2160, 5, 5}, {1366, 768, 1, 1},
      {1280, 800, 1, 2},  {1279, 800, 1, 1},  {600, 300, 1, 1},   {2048, 1280, 3, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FittingScale(c.width, c.height), c.fitting) << c.width << "x" << c.height;
    EXPECT_EQ(PictureScale(c.width, c.height), c.inWindow) << c.width << "x" << c.height;
  }
}

TEST(ScreenPicture, SavedAtAScaleItIsThePictureScaled) {
  auto m = NewMachine(DisplayConfig::Mono);
  PutMono(*m, 0, 0, "\xDB", 0x0F);  // a full block, bright
  const std::string path = ::testing::TempDir() + "screen_at_scale.png";
  ASSERT_TRUE(WriteScreenPng(*m, path, 2));
  png_image image{};
  // libpng's simplified interface refuses an image whose version is not set.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  // Set after the header is read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which depends on it. From here each pixel is three bytes.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  std::remove(path.c_str());
  EXPECT_EQ(image.width, 1280u);
  EXPECT_EQ(image.height, 800u);
  auto at = [&](int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * 1280 + x) * 3;
    return std::array<uint8_t, 3>{rgb[i], rgb[i + 1], rgb[i + 2]};
  };
  const std::array<uint8_t, 3> white{0xFF, 0xFF, 0xFF}, black{0, 0, 0};
  EXPECT_EQ(at(0, 0), white);
  EXPECT_EQ(at(15, 31), white);  // the block's last pixel: 8x16 at scale 2
  EXPECT_EQ(at(16, 0), black);
  EXPECT_EQ(at(0, 32), black);
  // A scale of 0 must be reported as a failure to write.
  EXPECT_FALSE(WriteScreenPng(*m, path, 0));
}

}  // namespace
}  // namespace plot
