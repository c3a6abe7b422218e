#include "layout/revised_quantities.h"

#include <gtest/gtest.h>

namespace plot {
namespace {

TEST(RevisedQuantities, UnitsAreCutToThreeCharacters) {
  const struct {
    float rowfeet, quantity, units;
  } cases[] = {
      {30, 10, 3},        // 3 stays
      {25, 10, 2},        // 2.5 gives 2
      {7.5f, 10, 0.7f},   // .75 gives .7
      {128, 10, 12},      // 12.8 is above 10: 12
      {5, 10, 0.5f},      // .5 stays
      {100, 10, 10},      // 10 stays
      {105, 10, 10},      // 10.5 is above 10: 10
      {1000, 10, 100},    // 100 keeps its whole part
      {1500, 10, 150},    // 150 too
      {1505, 10, 150},    // 150.5 too
      {12345, 10, 1234},  // and 1234.5
      {0, 10, 0},
      {1, 10, 0.1f},  // .1 is cut as the larger amounts
      // Below .1 a positive amount is rounded to two decimals, never 0 and
      // never in the exponent form.
      {30, 0.3f, 0.09f},  // .09 stays
      {6, 1, 0.06f},      // .06 stays
      {1, 8.33f, 0.08f},  // .0833 gives .08
      {1, 9.5f, 0.1f},    // .095 gives .1
      {0.5f, 1, 0.01f},   // .005 gives .01
      {0.4f, 1, 0.01f},   // .004 is raised to .01
      // .01234568 is written 1.234568E-02: .01, not 1.
      {12.345679f, 0.1f, 0.01f},
      {-25, 10, -2},  // a negative amount is cut: -2.5 gives -2
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(UnitsToPlant(c.rowfeet, c.quantity), c.units) << c.rowfeet << " x " << c.quantity;
}

TEST(RevisedQuantities, PeopleRoundHalvesUpward) {
  // People are rowfeet / perPerson + 0.5, rounded with halves going up. 20 / 10 + 0.5 is 2.5 and
  // gives 3, so an exact multiple counts one person more; -2 + 0.5 is -1.5 and gives -1. A
  // perPerson of 0 gives 0 and no overflow.
  const struct {
    float rowfeet;
    int16_t perPerson, people;
  } cases[] = {{20, 10, 3}, {25, 10, 3}, {14, 10, 2}, {30, 10, 4}, {0, 10, 1}, {30, 0, 0}, {-20, 10, -1}};
  for (const auto& c : cases) {
    // Starts as true, so the check below proves that the call clears it.
    bool overflow = true;
    EXPECT_EQ(PeopleToFeed(c.rowfeet, c.perPerson, &overflow), c.people) << c.rowfeet << " / " << c.perPerson;
    EXPECT_FALSE(overflow);
  }
  bool overflow = false;
  // 400000 people do not fit in an int16_t, whose largest value is 32767: the result is 0 and the
  // flag is set.
  EXPECT_EQ(PeopleToFeed(400000, 1, &overflow), 0);
  EXPECT_TRUE(overflow);
}

TEST(RevisedQuantities, ABedOfFifteenFeetWithTwoRows) {
  // Row feet are the bed's length times its rows: (15 - 0) x 2 = 30.
  const RevisedBed r = ReviseBed({"BEANS", 0, 15, 0, 3, 2}, {.quantityPer100Feet = 10, .rowfeetPerPerson = 10});
  EXPECT_EQ(r.record.name, "BEANS");
  EXPECT_FLOAT_EQ(r.record.rowfeetToPlant, 30);
  EXPECT_FLOAT_EQ(r.record.unitsToPlant, 3);
  EXPECT_EQ(r.record.peopleToFeed, 4);
  EXPECT_EQ(r.record.feedFamily, 'N');
  EXPECT_EQ(FormatChosenRecord(r.record), "BEANS, 4 , 3 , 30 ,N");
  EXPECT_FALSE(r.unitsOverflow || r.peopleOverflow);

  const RevisedBed big = ReviseBed({"BEANS", 0, 750, 0, 3, 2}, {.quantityPer100Feet = 10, .rowfeetPerPerson = 10});
  EXPECT_FLOAT_EQ(big.record.rowfeetToPlant, 1500);
  EXPECT_FLOAT_EQ(big.record.unitsToPlant, 150);
}

TEST(RevisedQuantities, RowfeetAreTheWidthTimesTheRowsWhateverTheOrderOfTheCorners) {
  const struct {
    const char* what;
    Bed bed;
    float rowfeet;
  } cases[] = {
      {"left to right", {"P1", 2, 12, 3, 5, 2}, 20},
      {"typed lower right first", {"P1", 12, 2, 5, 3, 2}, 20},
      {"right edge at 0 exchanged", {"P1", 0, 10, 2, 0, 1}, 10},
      // HOW's unplaced line holds the bed's width in x1.
      {"not placed", {"P1", 15, 0, 3, 0, 2}, 0},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(RowfeetOfBed(c.bed), c.rowfeet) << c.what;

  const RevisedBed r = ReviseBed({"P1", 12, 2, 5, 3, 2}, {.quantityPer100Feet = 10, .rowfeetPerPerson = 10});
  EXPECT_EQ(FormatChosenRecord(r.record), "P1, 3 , 2 , 20 ,N");
}

TEST(RevisedQuantities, EveryBedOfANameTakesTheChartsValues) {
  LayoutTable layout;
  layout.count = 4;
  layout[1] = {"BEANS", 0, 15, 0, 3, 2};
  layout[2] = {"MYSTERY", 0, 15, 3, 6, 2};
  layout[3] = {"BEANS", 0, 10, 6, 9, 1};
  layout[4] = {"CORN", 0, 10, 9, 12, 1};
  const std::vector<DimensionRecord> chart = {{.name = "BEANS", .rowfeetPerPerson = 10, .quantityPer100Feet = 2},
                                              {.name = "CORN", .rowfeetPerPerson = 0, .quantityPer100Feet = 0},
                                              {.name = "BEANS", .rowfeetPerPerson = 12, .quantityPer100Feet = 4}};
  const std::vector<BedChartValues> values = ChartValuesOfBeds(layout, chart);
  ASSERT_EQ(values.size(), 5u);
  for (int i : {1, 3}) {
    EXPECT_FLOAT_EQ(values[i].quantityPer100Feet, 4) << i;
    EXPECT_EQ(values[i].rowfeetPerPerson, 12) << i;
  }
  // Not in the chart: no people and no units, however long its rows (the
  // least quantity of the chart's vegetables would invent an amount).
  EXPECT_EQ(values[2].rowfeetPerPerson, 0);
  EXPECT_FLOAT_EQ(values[2].quantityPer100Feet, 0);
  EXPECT_EQ(ReviseBed(layout[2], values[2]).record.peopleToFeed, 0);
  EXPECT_FLOAT_EQ(ReviseBed(layout[2], values[2]).record.unitsToPlant, 0);
  EXPECT_FLOAT_EQ(ReviseBed({"MYSTERY", 0, 500, 0, 3, 2}, values[2]).record.unitsToPlant, 0);
  // In the chart with zeros: raised to 1 per person and 0.01 per 100 feet.
  EXPECT_EQ(values[4].rowfeetPerPerson, 1);
  EXPECT_FLOAT_EQ(values[4].quantityPer100Feet, 0.01f);

  // Without a chart every bed gets zeros.
  for (const BedChartValues& v : ChartValuesOfBeds(layout, {})) {
    EXPECT_EQ(v.rowfeetPerPerson, 0);
    EXPECT_FLOAT_EQ(v.quantityPer100Feet, 0);
  }
}

}  // namespace
}  // namespace plot
