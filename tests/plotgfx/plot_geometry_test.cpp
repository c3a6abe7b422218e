#include "plotgfx/plot_geometry.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/keyboard.h"

namespace plot {
namespace {

TEST(NumberCut, KeepsTheValueOfTheFirstCharactersOfItsText) {
  struct Case {
    float value;
    int characters;
    float expected;
  } cases[] = {
      {12.3456f, 5, 12.3f},   // " 12.3456" -> " 12.3"
      {1234.5f, 4, 123},      // " 1234.5" -> " 123"
      {3, 5, 3},              // short enough: unchanged
      {-12.345f, 5, -12.3f},  // the sign takes the first position
      {0.125f, 4, 0.12f},     // " .125" -> " .12"
      {15000000, 5, 1.5f},    // " 1.5E+07" -> " 1.5E": the exponent is lost
      {99.99f, 5, 99.9f},     // not rounded, cut
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(NumberCut(c.value, c.characters), c.expected) << c.value;
}

TEST(Window, WholeGardenAndTypedSizes) {
  const Window w = WholeGarden({.gardenX = 50, .gardenY = 40});
  EXPECT_EQ(w.xStart, 0);
  EXPECT_EQ(w.yStart, 0);
  EXPECT_FLOAT_EQ(w.xScale, 5);
  EXPECT_FLOAT_EQ(w.yScale, 3.175f);

  Window narrow = w;
  SetXSize(&narrow, TypedWindowSize("2", 50));
  EXPECT_FLOAT_EQ(narrow.xScale, 125);  // the least window: 125 pixels per foot

  struct Case {
    const char* line;
    float expected;
  } cases[] = {{"", 37}, {"1", 2}, {"abc", 2}, {"-5", 2}, {"12", 12}, {"12?", 12}, {"2.5", 2.5f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(TypedWindowSize(c.line, 37), c.expected) << c.line;
}

TEST(Window, FeetAndPixels) {
  Window w = WholeGarden({.gardenX = 50, .gardenY = 40});
  EXPECT_EQ(FeetToPixel(w, 0, 0), (PixelPoint{32, 64}));
  EXPECT_EQ(FeetToPixel(w, 50, 40), (PixelPoint{282, 191}));
  EXPECT_EQ(FeetToPixel(w, 10, 20), (PixelPoint{82, 127.5f}));
  // Marking the plot's lower right corner gives the far corner of the window.
  w.xStart = 10;
  w.yStart = 5;
  SetXSize(&w, 20);
  SetYSize(&w, 10);
  const FeetPoint far = PixelToFeet(w, 282, 191);
  EXPECT_FLOAT_EQ(far.x, 30);
  EXPECT_FLOAT_EQ(far.y, 15);
  EXPECT_EQ(PixelToFeet(w, 32, 64), (FeetPoint{10, 5}));

  int pixel = 0;
  EXPECT_TRUE(Pixel(127.5f, &pixel));
  EXPECT_EQ(pixel, 128);  // halves away from zero
  EXPECT_TRUE(Pixel(-2.5f, &pixel));
  EXPECT_EQ(pixel, -3);
  EXPECT_FALSE(Pixel(40000, &pixel));  // beyond a screen coordinate: left out
}

TEST(Frame, ShowsThePartOfTheGardenInTheWindow) {
  const GardenFrame garden{.gardenX = 50, .gardenY = 40};
  Window w = WholeGarden(garden);
  EXPECT_EQ(FrameCorner(w, garden), (PixelPoint{282, 191}));
  // A window reaching past the garden's east and south edges.
  w.xStart = 40;
  w.yStart = 30;
  SetXSize(&w, 20);
  SetYSize(&w, 20);
  EXPECT_EQ(FrameCorner(w, garden), (PixelPoint{10 * 12.5f + 32, 10 * 6.35f + 64}));
}

TEST(Axes, LabelsEveryFortyPixelsUpToTheGardensExtent) {
  const GardenFrame garden{.gardenX = 50, .gardenY = 40};
  const std::vector<AxisMark> across = HorizontalAxis(WholeGarden(garden), garden);
  ASSERT_EQ(across.size(), 7u);
  const float values[] = {0, 8, 16, 24, 32, 40, 48};
  for (int i = 0; i < 7; ++i) {
    EXPECT_FLOAT_EQ(across[i].value, values[i]);
    EXPECT_EQ(across[i].row, 7);
    EXPECT_EQ(across[i].column, 5 * i + 3);
    EXPECT_EQ(across[i].tickFrom, (PixelPoint{40.0f * static_cast<float>(i) + 32, 64}));
    EXPECT_EQ(across[i].tickTo, (PixelPoint{40.0f * static_cast<float>(i) + 32, 61}));
  }
  // 40 pixels are 12.598... feet down: labels cut to 4 characters.
  const std::vector<AxisMark> down = VerticalAxis(WholeGarden(garden), garden);
  ASSERT_EQ(down.size(), 4u);
  const float downValues[] = {0, 12, 25, 37};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(down[i].value, downValues[i]);
    EXPECT_EQ(down[i].row, 5 * i + 8);
    EXPECT_EQ(down[i].column, 1);
    EXPECT_EQ(down[i].tickFrom, (PixelPoint{32, 40.0f * static_cast<float>(i) + 64}));
    EXPECT_EQ(down[i].tickTo, (PixelPoint{29, 40.0f * static_cast<float>(i) + 64}));
  }
}

TEST(Axes, StopAtTheFirstLabelPastTheGarden) {
  const GardenFrame garden{.gardenX = 30, .gardenY = 10};
  Window w = WholeGarden(garden);
  SetXSize(&w, 50);  // 5 pixels a foot: 0, 8, 16, 24, then 32 > 30
  SetYSize(&w, 20);  // 6.35 pixels a foot: 0, 6.2 (cut from 6.299...), then 12 > 10
  const std::vector<AxisMark> across = HorizontalAxis(w, garden);
  ASSERT_EQ(across.size(), 4u);
  EXPECT_FLOAT_EQ(across.back().value, 24);
  const std::vector<AxisMark> down = VerticalAxis(w, garden);
  ASSERT_EQ(down.size(), 2u);
  EXPECT_FLOAT_EQ(down.back().value, 6.2f);
  // Every label across is cut to 4 characters, the seventh too: a garden
  // of 100 feet and more keeps its hundreds.
  const struct {
    float gardenX;
    std::vector<float> values;
  } wide[] = {
      {30, {0, 4.8f, 9.6f, 14, 19, 24, 28}},
      {140, {0, 22, 44, 67, 89, 112, 134}},
      {999, {0, 159, 319, 479, 639, 799, 959}},
  };
  for (const auto& c : wide) {
    const GardenFrame frame{.gardenX = c.gardenX, .gardenY = 10};
    std::vector<float> values;
    for (const AxisMark& mark : HorizontalAxis(WholeGarden(frame), frame)) values.push_back(mark.value);
    ASSERT_EQ(values.size(), c.values.size()) << c.gardenX;
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_FLOAT_EQ(values[i], c.values[i]) << c.gardenX << " " << i;
  }
}

TEST(Clipping, BedsInAndOutOfTheWindow) {
  const GardenFrame garden{.gardenX = 50, .gardenY = 40};
  Window w = WholeGarden(garden);
  const Bed bed{.name = "BEANS", .x1 = 0, .x2 = 15, .y1 = 0, .y2 = 4};
  ASSERT_TRUE(InWindow(w, bed));
  EXPECT_EQ(ClipToPixels(w, bed), (PixelBox{32, 64, 107, 4 * 3.175f + 64}));

  // The window from (10, 2), 20 by 20 feet: the bed is cut at its west and
  // north edges.
  w.xStart = 10;
  w.yStart = 2;
  SetXSize(&w, 20);
  SetYSize(&w, 20);
  ASSERT_TRUE(InWindow(w, bed));
  EXPECT_EQ(ClipToPixels(w, bed), (PixelBox{32, 64, 5 * 12.5f + 32, 2 * 6.35f + 64}));

  struct Case {
    Bed bed;
    bool in;
  } cases[] = {
      {{.x1 = 31, .x2 = 40, .y1 = 5, .y2 = 6}, false},        // east of the window
      {{.x1 = 0, .x2 = 9, .y1 = 5, .y2 = 6}, false},          // west
      {{.x1 = 12, .x2 = 14, .y1 = 0, .y2 = 1}, false},        // north
      {{.x1 = 12, .x2 = 14, .y1 = 23, .y2 = 24}, false},      // south
      {{.x1 = 30, .x2 = 40, .y1 = 22, .y2 = 30}, true},       // touching the far corner
      {{.x1 = 0, .x2 = 10, .y1 = 5, .y2 = 6}, true},          // touching the west edge
      {{.x1 = 12, .x2 = 14, .y1 = 0, .y2 = 2}, true},         // touching the north edge
      {{.x1 = 999, .x2 = 999, .y1 = 999, .y2 = 999}, false},  // deleted
  };
  for (const Case& c : cases) EXPECT_EQ(InWindow(w, c.bed), c.in) << c.bed.x1 << "," << c.bed.y1;

  // The whole of a garden 999 feet each way: a deleted bed's corners lie in
  // its far corner, yet it is not in the window; a bed reaching there is.
  const Window whole = WholeGarden({.gardenX = 999, .gardenY = 999});
  Bed deleted{.name = "GONE"};
  MarkDeleted(&deleted);
  EXPECT_FALSE(InWindow(whole, deleted));
  EXPECT_TRUE(InWindow(whole, {.x1 = 990, .x2 = 999, .y1 = 989, .y2 = 999}));
}

TEST(Crosses, OnePerPlantHalfAStepIn) {
  const PixelBox box{100, 100, 120, 110};
  const std::vector<PixelPoint> crosses = CrossPositions(box, 4, 4);
  // Rows up to 10 / 4 + 0.5 = 3 at y 102, 106, 110 (on the lower edge);
  // columns up to 20 / 4 + 0.5 = 5.5 at x 102 ... 118.
  ASSERT_EQ(crosses.size(), 15u);
  EXPECT_EQ(crosses.front(), (PixelPoint{102, 102}));
  EXPECT_EQ(crosses[4], (PixelPoint{118, 102}));
  EXPECT_EQ(crosses.back(), (PixelPoint{118, 110}));

  // A step that leaves the last cross outside the box skips it: width 10
  // at 6 pixels gives columns up to 2.16, at x 3 and 9.
  const std::vector<PixelPoint> two = CrossPositions({0, 0, 10, 4}, 6, 4);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1], (PixelPoint{9, 2}));

  EXPECT_TRUE(CrossPositions({0, 0, 3.9f, 50}, 4, 4).empty());  // too narrow
  EXPECT_TRUE(CrossPositions({0, 0, 50, 3.9f}, 4, 4).empty());  // too low
  EXPECT_EQ(CrossPositions({0, 0, 4, 4}, 4, 4).size(), 1u);

  EXPECT_FLOAT_EQ(CrossStep(0.01f, 5), 4);  // a spacing of 0 is drawn as 4 pixels
  EXPECT_FLOAT_EQ(CrossStep(1.5f, 5), 7.5f);
}

TEST(Rows, FromTheDepthOfTheBed) {
  struct Case {
    float y1, y2, spacing;
    int rows;
  } cases[] = {
      {0, 9, 2, 5},        // 9 feet at 2 feet apart
      {0, 0, 2, 1},        // depth 0: 0.5, rounded away from zero
      {3, 3.9f, 2, 1},     // less deep than half a spacing
      {0, 2, 2, 2},        // 1.5 -> 2
      {0, 1.9f, 2, 1},     // 1.45 -> 1
      {10, 15, 1.25f, 5},  // 4.5 -> 5
  };
  for (const Case& c : cases) {
    bool overflow = true;
    EXPECT_EQ(RowsFromDepth(c.y1, c.y2, c.spacing, &overflow), c.rows) << c.y1 << "-" << c.y2;
    EXPECT_FALSE(overflow);
  }
  bool overflow = false;
  RowsFromDepth(0, 1000, 0.01f, &overflow);
  EXPECT_TRUE(overflow);
}

TEST(Names, InTheBoxWhenTheyFit) {
  // 40 pixels are five text columns.
  EXPECT_EQ(NameInBox({32, 64, 72, 100}, 5), (NamePlace{true, 13, 5}));
  EXPECT_FALSE(NameInBox({32, 64, 72, 100}, 6).fits);
  EXPECT_FALSE(NameInBox({32, 64, 100, 71.9f}, 3).fits);  // lower than 8 pixels
  EXPECT_TRUE(NameInBox({32, 64, 100, 72}, 3).fits);
  // The lowest text row is 24 or more: no room there.
  EXPECT_EQ(NameInBox({40, 150, 200, 188}, 4), (NamePlace{false, 24, 6}));
  EXPECT_TRUE(NameInBox({40, 150, 200, 187.9f}, 4).fits);
  // The column nearest to x / 8 + 1.375.
  EXPECT_EQ(NameInBox({40, 64, 200, 100}, 1).column, 6);
  EXPECT_EQ(NameInBox({41, 64, 200, 100}, 1).column, 7);  // 6.5: halves away from zero
  // Corners that are not numbers or lie past all cells (the beds of a
  // garden of next to no length) place no name anywhere.
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const PixelBox far[] = {{-inf, -inf, inf, inf},
                          {nan, 64, inf, 74.8f},
                          {40, 64, 200, nan},
                          {-3.4e38f, 64, 3.4e38f, 100},
                          {40, -3.4e38f, 200, 3.4e38f}};
  for (const PixelBox& box : far) EXPECT_EQ(NameInBox(box, 3), NamePlace{}) << box.x1 << " " << box.y2;
}

TEST(Names, LegendFieldsOfEightColumns) {
  const PixelBox box{100, 120, 140, 130};
  EXPECT_EQ(LegendPlace(1, box), (LegendField{.row = 4,
                                              .column = 1,
                                              .markFrom = {63, 32},
                                              .markTo = {63, 24},
                                              .leaderFrom = {23, 32},
                                              .leaderTo = {101, 121}}));
  const LegendField last = LegendPlace(5, box);
  EXPECT_EQ(last.column, 33);
  EXPECT_EQ(last.markFrom, (PixelPoint{319, 32}));
  EXPECT_EQ(last.leaderFrom, (PixelPoint{279, 32}));
}

TEST(Cursor, MovesAndLimits) {
  struct Case {
    std::string key;
    PixelPoint point;
    PixelPoint offset;
  } cases[] = {
      {kKeyRight, {100, 100}, {1, 0}},
      {"6", {100, 100}, {10, 0}},
      {kKeyLeft, {100, 100}, {-1, 0}},
      {"4", {100, 100}, {-10, 0}},
      {kKeyUp, {100, 100}, {0, -1}},
      {"8", {100, 100}, {0, -10}},
      {kKeyDown, {100, 100}, {0, 1}},
      {"2", {100, 100}, {0, 10}},
      // A move that would pass an edge stops at it.
      {"6", {276, 100}, {6, 0}},
      {"4", {35, 100}, {-3, 0}},
      {"8", {100, 70}, {0, -6}},
      {"2", {100, 185}, {0, 6}},
      {kKeyRight, {282, 100}, {0, 0}},
      // Only the edge the move goes towards counts: a corner east of the
      // window moves west a pixel at a time.
      {kKeyLeft, {300, 100}, {-1, 0}},
      {kKeyRight, {300, 100}, {-18, 0}},
  };
  for (const Case& c : cases) {
    PixelPoint offset;
    EXPECT_TRUE(MoveCursor(c.key, c.point, &offset));
    EXPECT_EQ(offset, c.offset) << c.point.x << "," << c.point.y;
  }
  PixelPoint offset{3, 4};
  EXPECT_FALSE(MoveCursor("x", {100, 100}, &offset));
  EXPECT_FALSE(MoveCursor(kKeyF10, {100, 100}, &offset));
  EXPECT_EQ(offset, (PixelPoint{3, 4}));
  // Offsets add up from key to key.
  MoveCursor("6", {100, 100}, &offset);
  EXPECT_EQ(offset, (PixelPoint{13, 4}));
}

}  // namespace
}  // namespace plot
