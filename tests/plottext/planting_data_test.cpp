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
  const std::vector<std::string> expected = {
      " 1 BEANS:  2  rows,  15  feet long",
      // The first plant at 0.4998 and the first row at 0.7497, cut.
      "   First row at foot  .4 ,  .7 ",
      "    18  INCH btwn rows,  12  btwn plants",
      "   Plant at depth of  1  inches",
      "    2  LB are needed for planting",
  };
  EXPECT_EQ(PlantingDataLines(Beans(), 1, PlantingOutput::Screen), expected);
}

TEST(PlantingData, ThePrinterSaysFeetAndInchDifferently) {
  const std::vector<std::string> lines = PlantingDataLines(Beans(), 1, PlantingOutput::Printer);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], " 1 BEANS:  2  rows,  15 feet long");
  EXPECT_EQ(lines[2], "    18  inch btwn rows,  12  btwn plants");
}

TEST(PlantingData, BedTenHasItsNumberAloneOnTheFirstLine) {
  const std::vector<std::string> lines = PlantingDataLines(Beans(), 10, PlantingOutput::Screen);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], " 10 ");
  EXPECT_EQ(lines[1], "   BEANS:  2  rows,  15  feet long");
  EXPECT_EQ(lines[2], "   First row at foot  .4 ,  .7 ");
}

TEST(PlantingData, AVegetableMissingFromTheChartAndTheChoices) {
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
