#include "plottext/page_mapping.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/error_codes.h"

namespace plot {
namespace {

PlotScale Scale(float gardenX, float gardenY, int totalColumns, int totalLines) {
  const std::vector<PlotBed> beds = {{.x1 = 0, .x2 = 15, .y1 = 0, .y2 = 3}};
  PlotScale scale;
  EXPECT_EQ(ComputeScale(beds, gardenX, gardenY, 45, totalColumns, totalLines, &scale), kOk);
  return scale;
}

TEST(PageMapping, FeetToTheScreenAndBack) {
  const struct {
    const char* what;
    PlotScale scale;
    int section, page;
    float x, y;         // feet
    float column, row;  // on the screen
    float backY;        // the y that comes back from that row
  } cases[] = {
      // One column and one line a foot, the first page.
      {"the garden's corner", Scale(40, 20, 40, 20), 1, 1, 0, 0, 7, 3.6f, 0.6f},
      {"a whole line shows one row below", Scale(40, 20, 40, 20), 1, 1, 15, 3, 22, 6.6f, 3.6f},
      // Two columns a foot and half a line: section 2 starts at 20 feet
      // (L = 40), page 2 at plot line 21.
      {"second section, second page", Scale(40, 80, 80, 40), 2, 2, 25, 50, 17, 8.6f, 51.2f},
  };
  for (const auto& c : cases) {
    const PageOrigin origin = OriginOf(c.scale, c.section, c.page);
    const ScreenSpot spot = ToScreen(origin, c.x, c.y);
    EXPECT_FLOAT_EQ(spot.column, c.column) << c.what;
    EXPECT_FLOAT_EQ(spot.row, c.row) << c.what;
    EXPECT_FLOAT_EQ(ColumnToFeet(origin, spot.column), c.x) << c.what;
    // Taken up and put down again: 0.6 / linesPerFoot feet further south.
    EXPECT_FLOAT_EQ(RowToFeet(origin, spot.row), c.backY) << c.what;
  }
}

TEST(PageMapping, AnAddedBlockStartsAtColumnTenRowTenPointSix) {
  for (const PlotScale& scale : {Scale(40, 20, 40, 20), Scale(40, 80, 80, 40)}) {
    const PageOrigin origin = OriginOf(scale, 2, 3);
    const FeetCorner start = AddedBlockStart(origin);
    const ScreenSpot spot = ToScreen(origin, start.x, start.y);
    EXPECT_NEAR(spot.column, 10, 1e-4);
    EXPECT_NEAR(spot.row, 10.6f, 1e-4);
  }
}

TEST(PageMapping, TheUpperLeftCornerMustBeOnThePage) {
  const struct {
    float column, row;
    bool on;
  } cases[] = {
      {7, 3, true},      {47, 24, true},     {6.9f, 10, false}, {47.1f, 10, false},
      {20, 2.9f, false}, {20, 24.1f, false}, {999, 999, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CornerOnPage({.column = c.column, .row = c.row}, 40), c.on) << c.column << ", " << c.row;
}

TEST(PageMapping, CursorStepsStopShortOfTheLimits) {
  const struct {
    CursorKey key;
    float column, row;
    bool moves;
  } cases[] = {
      {CursorKey::Up, 20, 5.6f, true},
      {CursorKey::Up, 20, 5, false},
      {CursorKey::Down, 20, 22.6f, true},
      {CursorKey::Down, 20, 23, false},
      {CursorKey::Left, 9, 10, true},
      {CursorKey::Left, 8, 10, false},
      // 40 plot columns: the column stays below 46.
      {CursorKey::Right, 44, 10, true},
      {CursorKey::Right, 45, 10, false},
  };
  for (const auto& c : cases) {
    ScreenSpot corner{.column = c.column, .row = c.row};
    ScreenSpot farCorner{.column = c.column + 10, .row = c.row + 3};
    EXPECT_EQ(StepBlock(c.key, 40, &corner, &farCorner), c.moves) << c.column << ", " << c.row;
    // Both corners move together, or neither does.
    EXPECT_FLOAT_EQ(farCorner.column - corner.column, 10);
    EXPECT_FLOAT_EQ(farCorner.row - corner.row, 3);
    const float moved = (corner.column - c.column) + (corner.row - c.row);
    EXPECT_FLOAT_EQ(std::abs(moved), c.moves ? 1 : 0);
  }
}

}  // namespace
}  // namespace plot
