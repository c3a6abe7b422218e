/*
 * Pins down the text printed for one bed and the rounded measurements behind it. Most tests pass a
 * PlantingBed, its number and an output kind to PlantingDataLines and compare the returned strings
 * character for character, so doubled and trailing blanks count. The table test also runs
 * PlantingPlacesOf on the same bed, which ties the numbers to the line that shows them. The tests
 * share only the Beans() sample, built anew at each call, so they can run in any order.
 */
#include "plottext/planting_data.h"

#include <gtest/gtest.h>

namespace plot {
namespace {

// Bed 1 from 0 to 15 feet across and 0 to 3 down, 2 rows, 18 inches between
// rows and 12 within the row.
PlantingBed Beans() {
  return {.name = "BEANS",
          .plot = {.x1 = 0, .x2 = 15, .y1 = 0, .y2 = 3, .rows = 2, .rowSpacing = 18, .plantSpacing = 12},
          .unitsToPlant = 2,
          .plantingDepth = 1,
          .units = "LB"};
}

TEST(PlantingData, FiveLinesABedOnTheScreen) {
  // Numbers drop the zero before the point and show no decimals when whole: .5, but 15.
  const std::vector<std::string> expected = {
      " 1 BEANS:  2  rows,  15  feet long",
      // The first plant at 0.4998 and the first row at 0.7497, to the
      // nearest tenth.
      "   First row at foot  .5 ,  .7 ",
      "    18  INCH btwn rows,  12  btwn plants",
      "   Plant at depth of  1  inches",
      "    2  LB are needed for planting",
  };
  EXPECT_EQ(PlantingDataLines(Beans(), 1, PlantingOutput::Screen), expected);
}

TEST(PlantingData, ThePrinterSaysFeetAndInchDifferently) {
  const std::vector<std::string> lines = PlantingDataLines(Beans(), 1, PlantingOutput::Printer);
  // A wrong count ends the test here, before lines[2] could index past the end.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], " 1 BEANS:  2  rows,  15 feet long");
  EXPECT_EQ(lines[2], "    18  inch btwn rows,  12  btwn plants");
}

// The number takes a line of its own, so there are six lines and the place line moves from index 1
// to 2.
TEST(PlantingData, BedTenHasItsNumberAloneOnTheFirstLine) {
  const std::vector<std::string> lines = PlantingDataLines(Beans(), 10, PlantingOutput::Screen);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], " 10 ");
  EXPECT_EQ(lines[1], "   BEANS:  2  rows,  15  feet long");
  EXPECT_EQ(lines[2], "   First row at foot  .5 ,  .7 ");
}

TEST(PlantingData, PlacesAreMeasuredFromTheStoredCornersToTheNearestTenth) {
  // clang-format off
  const struct {
    const char* what;
    PlotBed bed;
    // The first row lies half a spacing in from the smaller y: 18 inches give 0.7497, hence .7,
    // where an exact 0.75 would round to .8. With x1 = 12 and x2 = 2, the first plant is at 2 +
    // 0.4998, hence 2.5.
    float rowLength, firstPlant, firstRow;
    const char* line1;
  } cases[] = {
      // A lettuce bed just north of the 12-foot line, below a broccoli bed
      // ending there: its first row is 11.9956 + 0.4998 feet down.
      {"12-inch rows from 11.9956",
       {.x1 = 0, .x2 = 9.9956f, .y1 = 11.9956f, .y2 = 14.9956f, .rows = 3, .rowSpacing = 12, .plantSpacing = 10},
       10, .4f, 12.5f, "   First row at foot  .4 ,  12.5 "},
      {"18 and 12 inches from the corner",
       {.x1 = 0, .x2 = 15, .y1 = 0, .y2 = 3, .rows = 2, .rowSpacing = 18, .plantSpacing = 12},
       15, .5f, .7f, "   First row at foot  .5 ,  .7 "},
      {"long decimals round, never cut",
       {.x1 = 2.9988f, .x2 = 17.96f, .y1 = 12.94f, .y2 = 17.9f, .rows = 2, .rowSpacing = 24, .plantSpacing = 18},
       15, 3.7f, 13.9f, "   First row at foot  3.7 ,  13.9 "},
      {"a hand-placed bed stored lower right first: its extent, left to right",
       {.x1 = 12, .x2 = 2, .y1 = 5, .y2 = 3, .rows = 2, .rowSpacing = 12, .plantSpacing = 12},
       10, 2.5f, 3.5f, "   First row at foot  2.5 ,  3.5 "},
      {"a place of 100 feet and more keeps its tenth",
       {.x1 = 123.44f, .x2 = 130.5f, .y1 = 998.96f, .y2 = 999, .rows = 1},
       7.1f, 123.4f, 999, "   First row at foot  123.4 ,  999 "},
  };
  // clang-format on
  for (const auto& c : cases) {
    const PlantingPlaces places = PlantingPlacesOf(c.bed);
    EXPECT_FLOAT_EQ(places.rowLength, c.rowLength) << c.what;
    EXPECT_FLOAT_EQ(places.firstPlantAcross, c.firstPlant) << c.what;
    EXPECT_FLOAT_EQ(places.firstRowDown, c.firstRow) << c.what;
    const std::vector<std::string> lines =
        PlantingDataLines({.name = "LETTUCE", .plot = c.bed}, 2, PlantingOutput::Screen);
    // Unlike the EXPECT checks, a failure here also skips the remaining cases.
    ASSERT_EQ(lines.size(), 5u) << c.what;
    EXPECT_EQ(lines[1], c.line1) << c.what;
  }
}

// Rounding half to even would turn .25 into .2, and adding a half before taking the floor would
// turn -.25 into -.2.
TEST(PlantingData, NearestTenthFootRoundsHalvesAwayFromZero) {
  const struct {
    float feet, tenth;
  } cases[] = {{12.4954f, 12.5f}, {12.44f, 12.4f}, {.25f, .3f}, {.05f, .1f}, {.04f, 0}, {-.25f, -.3f}, {7, 7}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(NearestTenthFoot(c.feet), c.tenth) << c.feet;
}

TEST(PlantingData, AVegetableMissingFromTheChartAndTheChoices) {
  // Spacings, depth, amount and units stay unset, so they print as zeros and an empty unit.
  PlantingBed bed = {.name = "KALE", .plot = {.x1 = 2.3f, .x2 = 12, .y1 = 4, .y2 = 6, .rows = 1}};
  const std::vector<std::string> lines = PlantingDataLines(bed, 3, PlantingOutput::Screen);
  ASSERT_EQ(lines.size(), 5u);
  // 12 - 2.3 is 9.7; without spacings the first plant and row are the corners.
  EXPECT_EQ(lines[0], " 3 KALE:  1  rows,  9.7  feet long");
  EXPECT_EQ(lines[1], "   First row at foot  2.3 ,  4 ");
  EXPECT_EQ(lines[2], "    0  INCH btwn rows,  0  btwn plants");
  EXPECT_EQ(lines[3], "   Plant at depth of  0  inches");
  EXPECT_EQ(lines[4], "    0   are needed for planting");
}

}  // namespace
}  // namespace plot
