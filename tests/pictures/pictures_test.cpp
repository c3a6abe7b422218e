// The delivered pictures: they load, they keep the prompt row free, the map
// shows all seven regions with their digits, and the tools in tools/ still
// draw exactly the files that are kept.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/error_codes.h"
#include "platform/font8x8.h"
#include "platform/host/headless.h"
#include "platform/machine.h"
#include "platform/picture.h"
#include "tools/logo/logo_picture.h"
#include "tools/map/map_picture.h"

namespace plot {
namespace {

std::string ReadDataFile(const std::string& name) {
  std::ifstream in(std::string(PLOT_SOURCE_DATA_DIR) + "/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A picture's pixels, read from its image bytes in the display memory layout.
struct Image {
  std::string bytes;
  int Pixel(int x, int y) const {
    const auto byte = static_cast<uint8_t>(bytes[GraphicsLineOffset(y) + static_cast<std::size_t>(x / 4)]);
    return (byte >> (6 - 2 * (x % 4))) & 3;
  }
};

Image ImageOf(const std::string& file) {
  std::size_t offset = 0, length = 0;
  EXPECT_EQ(ParsePicture(file, &offset, &length), kOk);
  return Image{file.substr(offset, length)};
}

std::vector<map::StateOutline> Outlines() {
  std::vector<map::StateOutline> states;
  std::string error;
  EXPECT_TRUE(map::ReadOutlines(PLOT_MAP_OUTLINES, &states, &error)) << error;
  return states;
}

const char* const kPictures[] = {"MAP.BAS", "LOGO.BAS"};

TEST(DeliveredPictures, LoadIntoDisplayMemoryWithThePromptRowEmpty) {
  for (const char* name : kPictures) {
    SCOPED_TRACE(name);
    const std::string file = ReadDataFile(name);
    std::size_t offset = 0, length = 0;
    ASSERT_EQ(ParsePicture(file, &offset, &length), kOk);
    EXPECT_EQ(length, kColourMemorySize);

    HeadlessPc pc;
    ASSERT_EQ(pc.pc().console.GraphicsMode(), kOk);
    pc.CopyDataFile(name, name);
    ASSERT_EQ(LoadPicture(pc.pc().disk, pc.pc().console, name), kOk);
    EXPECT_EQ(std::memcmp(pc.machine().colourMemory, file.data() + offset, length), 0);

    // Text row 25 (pixel rows 192-199) carries the prompt: nothing drawn there.
    int drawn = 0;
    for (int y = 192; y < kGraphicsHeight; ++y)
      for (int x = 0; x < kGraphicsWidth; ++x) drawn += pc.Pixel(x, y) != 0;
    EXPECT_EQ(drawn, 0);
    // ...and the picture itself is not empty above it.
    int above = 0;
    for (int y = 0; y < 192; ++y)
      for (int x = 0; x < kGraphicsWidth; ++x) above += pc.Pixel(x, y) != 0;
    EXPECT_GT(above, 192 * kGraphicsWidth / 3);
  }
}

TEST(DeliveredPictures, ToolsRedrawTheKeptFilesByteForByte) {
  EXPECT_TRUE(map::MakeMapPicture(Outlines()) == ReadDataFile("MAP.BAS")) << "run make_map";
  EXPECT_TRUE(logo::MakeLogoPicture() == ReadDataFile("LOGO.BAS")) << "run make_logo";
}

// Places whose average frost dates anchor the regions, with the region each
// must fall in.
struct Place {
  const char* state;
  const char* town;
  double longitude, latitude;
  int region;
};

const Place kPlaces[] = {
    {"Montana", "Helena", -112.03, 46.59, 1},       {"Montana", "Townsend", -111.52, 46.32, 1},
    {"Minnesota", "Duluth", -92.10, 46.79, 2},      {"Michigan", "Lansing", -84.55, 42.73, 2},
    {"Michigan", "Marquette", -87.40, 46.54, 2},    {"Maine", "Portland", -70.26, 43.66, 2},
    {"Iowa", "Cedar Rapids", -91.67, 41.98, 3},     {"Minnesota", "Willmar", -95.04, 45.12, 3},
    {"Connecticut", "Hartford", -72.68, 41.76, 3},  {"Massachusetts", "Worcester", -71.80, 42.26, 3},
    {"Colorado", "Denver", -104.99, 39.74, 3},      {"Kansas", "Goodland", -101.71, 39.35, 3},
    {"Illinois", "Chicago", -87.63, 41.88, 4},      {"Indiana", "Indianapolis", -86.16, 39.77, 4},
    {"Kansas", "Topeka", -95.68, 39.05, 4},         {"Kentucky", "Lexington", -84.50, 38.04, 4},
    {"Delaware", "Wilmington", -75.55, 39.74, 4},   {"Maryland", "Baltimore", -76.61, 39.29, 5},
    {"Georgia", "Athens", -83.38, 33.96, 5},        {"Mississippi", "Columbus", -88.43, 33.50, 5},
    {"Virginia", "Norfolk", -76.29, 36.85, 5},      {"Washington", "Seattle", -122.33, 47.61, 5},
    {"Oregon", "Portland", -122.68, 45.52, 5},      {"Georgia", "Savannah", -81.10, 32.08, 6},
    {"Mississippi", "Vicksburg", -90.88, 32.35, 6}, {"Louisiana", "Monroe", -92.12, 32.51, 6},
    {"Arkansas", "Pine Bluff", -92.00, 34.23, 6},   {"Alabama", "Mobile", -88.04, 30.69, 7},
    {"Louisiana", "New Orleans", -90.07, 29.95, 7}, {"Arizona", "Tucson", -110.97, 32.22, 7},
    {"Arizona", "Phoenix", -112.07, 33.45, 7},      {"California", "Sacramento", -121.49, 38.58, 7},
    {"California", "Eureka", -124.16, 40.80, 7},    {"Florida", "Tampa", -82.46, 27.95, 7},
};

TEST(MapRegions, FrostDateAnchorsFallInTheirRegions) {
  for (const Place& p : kPlaces)
    EXPECT_EQ(map::RegionOf(p.state, p.longitude, p.latitude), p.region) << p.town << ", " << p.state;
}

TEST(MapRegions, EveryPixelOfEveryStateHasARegion) {
  const auto states = Outlines();
  EXPECT_EQ(states.size(), 49u);  // the contiguous states and the District of Columbia
  const map::RegionRaster raster = map::RasteriseRegions(states);
  std::vector<int> pixelsOfState(states.size(), 0);
  for (int y = 0; y < kGraphicsHeight; ++y)
    for (int x = 0; x < kGraphicsWidth; ++x) {
      const int s = raster.state[y][x];
      if (s < 0) {
        EXPECT_EQ(raster.region[y][x], 0);
        continue;
      }
      ++pixelsOfState[s];
      EXPECT_GE(raster.region[y][x], 1) << states[s].name << " at " << x << "," << y;
      EXPECT_LE(raster.region[y][x], map::kRegionCount);
      EXPECT_LT(y, map::kPromptTopPixel);
    }
  // Every state shows; only the District of Columbia is smaller than a pixel.
  for (std::size_t s = 0; s < states.size(); ++s) {
    if (states[s].name == "District of Columbia") continue;
    EXPECT_GT(pixelsOfState[s], 0) << states[s].name;
  }
}

// A 4x4 block of the picture that shows exactly region r's pattern.
bool BlockHasPattern(const Image& image, int region, int x0, int y0) {
  for (int y = y0; y < y0 + 4; ++y)
    for (int x = x0; x < x0 + 4; ++x)
      if (image.Pixel(x, y) != map::PatternColour(region, x, y)) return false;
  return true;
}

TEST(MapRegions, PatternsTellTheRegionsApart) {
  // Any 4x4 block tells any two patterns apart (every pattern repeats within
  // four pixels), and none of them uses the background kept for borders.
  for (int a = 1; a <= map::kRegionCount; ++a)
    for (int y0 = 0; y0 < 4; ++y0)
      for (int x0 = 0; x0 < 4; ++x0) {
        for (int y = y0; y < y0 + 4; ++y)
          for (int x = x0; x < x0 + 4; ++x) EXPECT_NE(map::PatternColour(a, x, y), 0);
        for (int b = a + 1; b <= map::kRegionCount; ++b) {
          bool differ = false;
          for (int y = y0; y < y0 + 4; ++y)
            for (int x = x0; x < x0 + 4; ++x) differ |= map::PatternColour(a, x, y) != map::PatternColour(b, x, y);
          EXPECT_TRUE(differ) << "regions " << a << " and " << b;
        }
      }
}

TEST(MapRegions, EachRegionIsFilledWithItsPatternAndLabelledWithItsDigit) {
  const Image image = ImageOf(ReadDataFile("MAP.BAS"));
  for (int region = 1; region <= map::kRegionCount; ++region) {
    SCOPED_TRACE(region);
    int blocks = 0;
    for (int y = 0; y + 4 <= kGraphicsHeight; y += 4)
      for (int x = 0; x + 4 <= kGraphicsWidth; x += 4) blocks += BlockHasPattern(image, region, x, y);
    EXPECT_GE(blocks, 40);  // at least 640 pixels of the region's own pattern

    // The digit: its 8x8 glyph in colour 3 inside a frame of background.
    const uint8_t* glyph = Glyph8x8(static_cast<uint8_t>('0' + region));
    int labels = 0;
    for (int y0 = 1; y0 + 9 <= kGraphicsHeight; ++y0)
      for (int x0 = 1; x0 + 9 <= kGraphicsWidth; ++x0) {
        bool match = true;
        for (int y = -1; y <= 8 && match; ++y)
          for (int x = -1; x <= 8 && match; ++x) {
            const bool lit = y >= 0 && y < 8 && x >= 0 && x < 8 && (glyph[y] & (0x80 >> x));
            match = image.Pixel(x0 + x, y0 + y) == (lit ? 3 : 0);
          }
        labels += match;
      }
    EXPECT_GE(labels, 1);
  }
}

}  // namespace
}  // namespace plot
