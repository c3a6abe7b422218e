/*
 * Checks the encoders that turn screen pixels into PNG, kitty and sixel output, mostly by decoding
 * the bytes again and comparing pixel by pixel. PNG files go back through libpng, sixel and base64
 * through shared test helpers, and kitty patches through a VtScreen that stands for the terminal.
 * Expected colours come from PcColourRgb, with a few fixed values to pin the palette itself. The
 * random pictures have fixed seeds, so a failure repeats.
 */
#include "platform/host/pixel_protocol.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include <png.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/host/pc_palette.h"
#include "platform/host/png.h"
#include "tests/host/machine_fixture.h"
#include "tests/host/vt_screen.h"

namespace plot {
namespace {

using testing::Unbase64;

// Reads a sixel picture back into colour numbers per pixel.
std::vector<int> DecodeSixel(const std::string& data, int* width, int* height, std::map<int, std::string>* palette) {
  // Only spreads the helper's result over the out parameters. The palette maps a colour number to
  // its definition as text, such as 2;67;33;0.
  testing::SixelImage image = testing::DecodeSixel(data);
  *width = image.width;
  *height = image.height;
  *palette = image.palette;
  return image.pixels;
}

TEST(Base64, EncodesTheStandardAlphabetWithPadding) {
  // One, two and three input bytes cover both paddings and none. The bytes FF FE give the six-bit
  // groups 63, 63 and 56, so a signed char that is sign-extended would show here.
  const std::pair<std::string, std::string> cases[] = {{"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
                                                       {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe", "//4="}};
  for (const auto& [in, out] : cases) EXPECT_EQ(Base64(in), out) << in;
}

// Reads a PNG back with libpng: its header fields and its pixels as RGB.
struct PngImage {
  int width = 0, height = 0, depth = 0, type = 0;
  std::vector<uint8_t> rgb;
};

// Reads four bytes, highest first: 00 00 01 40 gives 320. Each goes through uint8_t, since a
// negative char would spread ones over the higher bits. The caller makes sure that at + 3 is
// inside the string.
uint32_t U32(const std::string& s, std::size_t at) {
  return (static_cast<uint32_t>(static_cast<uint8_t>(s[at])) << 24) |
         (static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(s[at + 2])) << 8) | static_cast<uint8_t>(s[at + 3]);
}

PngImage ReadPng(const std::string& png) {
  PngImage result;
  // 33 bytes are the 8-byte signature and the whole IHDR chunk: length, type, 13 bytes of data and
  // checksum. This check makes the fixed offsets 16 to 25 below valid to read.
  if (png.size() < 33 || png.substr(12, 4) != "IHDR") {
    ADD_FAILURE() << "no PNG header";
    return result;
  }
  result.width = static_cast<int>(U32(png, 16));
  result.height = static_cast<int>(U32(png, 20));
  result.depth = static_cast<uint8_t>(png[24]);
  result.type = static_cast<uint8_t>(png[25]);
  // libpng wants the structure zeroed and its version set before the first call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
    ADD_FAILURE() << "libpng cannot read it: " << image.message;
    return result;
  }
  // The format is chosen between the two read calls, because PNG_IMAGE_SIZE depends on it and the
  // second call converts the palette picture to it.
  image.format = PNG_FORMAT_RGB;
  result.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, result.rgb.data(), 0, nullptr)) {
    ADD_FAILURE() << "libpng cannot read it: " << image.message;
  }
  return result;
}

TEST(Png, PcColourPictureIsFourBitsWithThePcPalette) {
  // Both efforts, and an odd width, whose last byte of a row holds one pixel.
  for (const PngEffort effort : {PngEffort::Small, PngEffort::Fast}) {
    for (const int width : {320, 7}) {
      const int height = width == 320 ? 200 : 3;
      SCOPED_TRACE("effort " + std::to_string(static_cast<int>(effort)) + ", width " + std::to_string(width));
      std::vector<uint8_t> colours(static_cast<std::size_t>(width * height));
      // The colours go up in steps of one or two (0, 1, 2, 4, 5, 7, ...), so neighbours always
      // differ and two pixels swapped within a byte would be noticed.
      for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = static_cast<uint8_t>((i * 7 / 5) % 16);
      const std::string png = EncodePcColourPng(width, height, colours, effort);
      PngImage image = ReadPng(png);
      EXPECT_EQ(image.width, width);
      EXPECT_EQ(image.height, height);
      EXPECT_EQ(image.type, 3);  // palette
      EXPECT_EQ(image.depth, 4);
      // Must stop the test on a mismatch, since the loop below indexes rgb by the size of colours.
      ASSERT_EQ(image.rgb.size(), colours.size() * 3);
      for (std::size_t i = 0; i < colours.size(); ++i) {
        const auto rgb = PcColourRgb(colours[i]);
        ASSERT_EQ(image.rgb[3 * i], rgb[0]) << "pixel " << i;
        ASSERT_EQ(image.rgb[3 * i + 1], rgb[1]) << "pixel " << i;
        ASSERT_EQ(image.rgb[3 * i + 2], rgb[2]) << "pixel " << i;
      }
    }
  }
  EXPECT_EQ(PcColourRgb(6), (std::array<uint8_t, 3>{0xAA, 0x55, 0x00}));  // brown
  // A picture without width gives an empty string instead of a PNG.
  EXPECT_EQ(EncodePcColourPng(0, 5, {}), "");
}

TEST(Png, SavedGraphicsScreenHasTheMachinesColours) {
  auto m = testing::NewMachine();
  testing::EnterGraphics(*m, 9, 0);
  testing::SetPixel(*m, 0, 0, 1);
  // The last pixel of the screen, so its colour is the last three bytes of the decoded picture;
  // the pixel at 0, 0 gives the first three.
  testing::SetPixel(*m, 319, 199, 3);
  const std::string path = ::testing::TempDir() + "saved_screen.png";
  ASSERT_TRUE(WriteGraphicsPng(*m, path));
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  PngImage image = ReadPng(bytes.str());
  // The file can go now: the decoded picture was read from the copy in memory.
  std::remove(path.c_str());
  ASSERT_EQ(image.rgb.size(), 320u * 200 * 3);
  EXPECT_EQ((std::vector<uint8_t>(image.rgb.begin(), image.rgb.begin() + 6)),
            (std::vector<uint8_t>{0x00, 0xAA, 0x00, 0x55, 0x55, 0xFF}));  // green, then the light blue background
  EXPECT_EQ((std::vector<uint8_t>(image.rgb.end() - 3, image.rgb.end())), (std::vector<uint8_t>{0xAA, 0x55, 0x00}));
  EXPECT_FALSE(WriteGraphicsPng(*m, ::testing::TempDir() + "no/such/folder/screen.png"));
}

TEST(Kitty, PictureInChunksOfAtMost4096) {
  // The content need not be a real PNG, as the encoder only wraps it. 10000 bytes make 3334 groups
  // of three, so 13336 base64 characters: three chunks of 4096 and one of 1048.
  std::string png(10000, 'p');
  std::string out;
  AppendKittyPicture(out, png, 80, 25, false);
  std::vector<std::string> chunks;
  for (std::size_t pos = 0; (pos = out.find("\x1b_G", pos)) != std::string::npos;) {
    std::size_t end = out.find("\x1b\\", pos);
    ASSERT_NE(end, std::string::npos);
    // Skips the three bytes of the opening and stops before the terminator, leaving the keys, a
    // semicolon and the payload.
    chunks.push_back(out.substr(pos + 3, end - pos - 3));
    pos = end;
  }
  ASSERT_EQ(chunks.size(), 4u);  // 13336 base64 bytes
  std::string data;
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    std::size_t semicolon = chunks[i].find(';');
    std::string keys = chunks[i].substr(0, semicolon);
    std::string payload = chunks[i].substr(semicolon + 1);
    EXPECT_LE(payload.size(), 4096u);
    // A chunk must not split a base64 group of four characters.
    EXPECT_EQ(payload.size() % 4, 0u);
    // m=1 announces another chunk and m=0 ends the picture. The action, format and size keys are
    // wanted on the first chunk.
    bool lastChunk = i + 1 == chunks.size();
    EXPECT_NE(keys.find(lastChunk ? "m=0" : "m=1"), std::string::npos) << keys;
    if (i == 0) {
      EXPECT_NE(keys.find("a=T"), std::string::npos);
      EXPECT_NE(keys.find("f=100"), std::string::npos);
      EXPECT_NE(keys.find("c=80"), std::string::npos);
      EXPECT_NE(keys.find("r=25"), std::string::npos);
      EXPECT_NE(keys.find("q=2"), std::string::npos);
    } else {
      EXPECT_EQ(keys.find("a=T"), std::string::npos);
    }
    data += payload;
  }
  EXPECT_EQ(Unbase64(data), png);
}

TEST(Kitty, ThroughTmuxEveryEscapeIsDoubled) {
  std::string query = KittyQuery(true);
  // rfind with position 0 can match only at the start, so this tests the prefix. The wrapped
  // escapes are doubled, while the wrapper's own terminator stays single.
  EXPECT_EQ(query.rfind("\x1bPtmux;", 0), 0u);
  EXPECT_NE(query.find("\x1b\x1b_Gi=31"), std::string::npos);
  EXPECT_EQ(query.substr(query.size() - 2), "\x1b\\");
  EXPECT_EQ(KittyQuery(false), "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\");
}

TEST(Sixel, DecodesBackToTheScreenAtOneToOne) {
  std::mt19937 random(3);
  // The left 100 columns are one colour, giving long runs, and the rest is noise of 0, 2, 4 and 6.
  // The 200 rows make 33 bands of six and a last band of two rows.
  std::vector<uint8_t> colours(320 * 200);
  for (std::size_t i = 0; i < colours.size(); ++i)
    colours[i] = static_cast<uint8_t>(i % 320 < 100 ? 1 : random() % 4 * 2);
  std::string out;
  AppendSixel(out, colours, 320, 200);
  int width = 0, height = 0;
  std::map<int, std::string> palette;
  std::vector<int> pixels = DecodeSixel(out, &width, &height, &palette);
  ASSERT_EQ(width, 320);
  ASSERT_EQ(height, 200);
  for (int i = 0; i < 320 * 200; ++i) ASSERT_EQ(pixels[i], colours[i]) << "pixel " << i;
  // AA is 170 of 255, rounded to 67 percent, and 55 is 85 of 255, rounded to 33.
  EXPECT_EQ(palette[6], "2;67;33;0");  // brown in percent
  EXPECT_EQ(palette.count(9), 0u) << "only colours in use are defined";
}

TEST(Sixel, ScalesToTheCellArea) {
  std::vector<uint8_t> colours(320 * 200, 0);
  for (int y = 100; y < 200; ++y)
    for (int x = 0; x < 320; ++x) colours[static_cast<std::size_t>(y) * 320 + x] = 4;
  std::string out;
  // 396 rows from 200 is no whole factor. Row 190 falls on source row 95, still colour 0, row 210
  // on 106 and row 395 on 199, both colour 4.
  AppendSixel(out, colours, 640, 396);
  int width = 0, height = 0;
  std::map<int, std::string> palette;
  std::vector<int> pixels = DecodeSixel(out, &width, &height, &palette);
  ASSERT_EQ(width, 640);
  ASSERT_EQ(height, 396);
  EXPECT_EQ(pixels[0], 0);
  EXPECT_EQ(pixels[static_cast<std::size_t>(190 * 640 + 639)], 0);
  EXPECT_EQ(pixels[static_cast<std::size_t>(210 * 640 + 5)], 4);
  EXPECT_EQ(pixels[static_cast<std::size_t>(395 * 640 + 639)], 4);
}

// A part of the scaled screen, as the presenter sends for changed cells:
// the pixels of that part only, and no band past its last.
TEST(Sixel, PartOfTheScaledScreen) {
  std::mt19937 random(5);
  std::vector<uint8_t> colours(320 * 200);
  for (uint8_t& c : colours) c = static_cast<uint8_t>(random() % 16);
  std::string out;
  // The full size is 640 by 400, and the part starts at 40, 60 and measures 100 by 50. With a
  // factor of two it shows source columns 20 to 69 and rows 30 to 54.
  AppendSixel(out, colours, 640, 400, 40, 60, 100, 50);
  // The character before the two-byte terminator. A dash would move on to another band and could
  // make the terminal scroll.
  EXPECT_NE(out.substr(out.size() - 3, 1), "-");
  int width = 0, height = 0;
  std::map<int, std::string> palette;
  std::vector<int> pixels = DecodeSixel(out, &width, &height, &palette);
  ASSERT_EQ(width, 100);
  ASSERT_EQ(height, 50);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x)
      ASSERT_EQ(pixels[static_cast<std::size_t>(y * 100 + x)],
                colours[static_cast<std::size_t>((60 + y) / 2) * 320 + (40 + x) / 2])
          << x << ", " << y;
}

// A patch replaces a rectangle of the picture on the terminal and leaves
// the rest, also through tmux.
TEST(Kitty, PatchReplacesItsRectangleOnly) {
  for (bool throughTmux : {false, true}) {
    // Both pictures start as colour 1 and differ only inside the 24 by 8 rectangle at 8, 16, the
    // one given to AppendKittyPatch.
    std::vector<uint8_t> before(320 * 200, 1), after(320 * 200, 1);
    for (int y = 16; y < 24; ++y)
      for (int x = 8; x < 32; ++x) after[static_cast<std::size_t>(y) * 320 + x] = static_cast<uint8_t>((x + y) % 16);
    std::string out;
    AppendKittyPicture(out, EncodePcColourPng(320, 200, before), 80, 25, throughTmux);
    std::string patch;
    AppendKittyPatch(patch, after, 8, 16, 24, 8, throughTmux);
    // The keys hold no escape character, so the same text is found with and without the tmux
    // wrapping.
    EXPECT_NE(patch.find("a=f,i=1,r=1,x=8,y=16,s=24,v=8,f=24,o=z,q=2"), std::string::npos) << patch;
    testing::VtScreen screen(80, 25);
    // The picture has to come before the patch, which edits the image already on the terminal.
    screen.Feed(out + patch);
    ASSERT_TRUE(screen.Kitty().shown);
    EXPECT_EQ(screen.Kitty().patches, 1);
    // Compares the whole screen, so a pixel changed outside the rectangle fails as well as a wrong
    // one inside.
    for (std::size_t i = 0; i < after.size(); ++i) {
      const auto rgb = PcColourRgb(after[i]);
      ASSERT_TRUE(screen.Kitty().rgb[3 * i] == rgb[0] && screen.Kitty().rgb[3 * i + 1] == rgb[1] &&
                  screen.Kitty().rgb[3 * i + 2] == rgb[2])
          << "pixel " << i % 320 << ", " << i / 320 << (throughTmux ? " through tmux" : "");
    }
  }
}

}  // namespace
}  // namespace plot
