#include "layout/layout_plan.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <gtest/gtest.h>

namespace plot {
namespace {

// A chosen vegetable with its two chart records.
struct Veg {
  const char* name;
  float rowfeet;
  float spacingInches;
  int16_t group = 0;
  const char* north = "";
  int16_t minRows = 1;
  float maxRowLength = 0;
  const char* perennial = "";
};

// The table as HOW builds it from the chosen-vegetable file and the charts.
LayoutPlan PlanOf(const std::vector<Veg>& vegetables) {
  std::vector<ChosenVegetableRecord> chosen;
  std::vector<LayoutRecord> layoutChart;
  std::vector<DimensionRecord> dimensionChart;
  for (const Veg& v : vegetables) {
    chosen.push_back({.name = v.name, .peopleToFeed = 1, .unitsToPlant = 1, .rowfeetToPlant = v.rowfeet});
    layoutChart.push_back({.name = v.name,
                           .plantInNorth = v.north,
                           .vegetableGroup = v.group,
                           .perennial = v.perennial,
                           .minRows = v.minRows,
                           .maxRowLength = v.maxRowLength});
    dimensionChart.push_back({.name = v.name, .rowSpacing = v.spacingInches});
  }
  LayoutPlan plan;
  TakeChosenVegetables(chosen, &plan);
  TakeLayoutChart(layoutChart, &plan);
  TakeDimensionChart(dimensionChart, &plan);
  return plan;
}

struct Corners {
  float x1, x2, y1, y2;
  int rows;
};

void ExpectBed(const LayoutPlan& plan, int i, const Corners& c) {
  SCOPED_TRACE(plan[i].name);
  EXPECT_FLOAT_EQ(plan[i].x1, c.x1);
  EXPECT_FLOAT_EQ(plan[i].x2, c.x2);
  EXPECT_FLOAT_EQ(plan[i].y1, c.y1);
  EXPECT_FLOAT_EQ(plan[i].y2, c.y2);
  EXPECT_EQ(plan[i].rows, c.rows);
}

const GardenFrame k20By10{.gardenX = 20, .gardenY = 10};

// --- the garden frame and the table ----------------------------------------------------

TEST(LayoutTable, ChosenVegetablesWithRowfeetBecomeEntriesInFileOrder) {
  std::vector<ChosenVegetableRecord> chosen = {{.name = "BEANS", .rowfeetToPlant = 30},
                                               {.name = "NOTHING", .rowfeetToPlant = 0.09f},
                                               {.name = "PEAS", .rowfeetToPlant = 0.1f},
                                               {.name = "NEG", .rowfeetToPlant = -5}};
  for (int i = 0; i < 60; ++i) chosen.push_back({.name = "V" + std::to_string(i), .rowfeetToPlant = 1});
  LayoutPlan plan;
  TakeChosenVegetables(chosen, &plan);
  ASSERT_EQ(plan.count, 50);
  EXPECT_EQ(plan[1].name, "BEANS");
  EXPECT_EQ(plan[2].name, "PEAS");
  EXPECT_EQ(plan[3].name, "V0");
  EXPECT_EQ(plan[50].name, "V47");
  EXPECT_FLOAT_EQ(plan[1].rowfeetToPlant, 30);
}

TEST(LayoutTable, ChartsGiveEveryEntryOfANameItsValues) {
  LayoutPlan plan;
  TakeChosenVegetables({{.name = "CORN", .rowfeetToPlant = 40},
                        {.name = "BEANS", .rowfeetToPlant = 30},
                        {.name = "CORN", .rowfeetToPlant = 20},
                        {.name = "GONE", .rowfeetToPlant = 10},
                        {.name = "corn", .rowfeetToPlant = 10}},
                       &plan);
  TakeLayoutChart({{.name = "CORN", .plantInNorth = "Y", .vegetableGroup = 2, .minRows = 4, .maxRowLength = 20},
                   {.name = "BEANS", .vegetableGroup = 5, .perennial = "Y", .minRows = 0, .maxRowLength = 0.5f},
                   {.name = "BEANS", .vegetableGroup = 3, .minRows = -2, .maxRowLength = 30},
                   {.name = "OTHER", .vegetableGroup = 9}},
                  &plan);
  TakeDimensionChart({{.name = "CORN", .rowSpacing = 18}, {.name = "BEANS", .rowSpacing = 0.1f}}, &plan);

  EXPECT_EQ(plan[1].plantInNorth, "Y");
  EXPECT_EQ(plan[1].vegetableGroup, 2);
  EXPECT_EQ(plan[1].rows, 4);
  EXPECT_FLOAT_EQ(plan[1].maxRowLength, 20);
  EXPECT_FLOAT_EQ(plan[1].rowSpacingFeet, 1.4994f);
  // The later BEANS record wins: group 3, rows raised to 1, its own length.
  EXPECT_EQ(plan[2].vegetableGroup, 3);
  EXPECT_EQ(plan[2].rows, 1);
  EXPECT_FLOAT_EQ(plan[2].maxRowLength, 30);
  EXPECT_EQ(plan[2].perennial, "");
  EXPECT_FLOAT_EQ(plan[2].rowSpacingFeet, 0.01f) << "0.1 inch is raised to 0.01 foot";
  // The second CORN takes the same values as the first.
  EXPECT_EQ(plan[3].plantInNorth, "Y");
  EXPECT_EQ(plan[3].vegetableGroup, 2);
  EXPECT_EQ(plan[3].rows, 4);
  EXPECT_FLOAT_EQ(plan[3].maxRowLength, 20);
  EXPECT_FLOAT_EQ(plan[3].rowSpacingFeet, 1.4994f);
  // GONE and the lower-case name are in neither chart.
  for (int i : {4, 5}) {
    SCOPED_TRACE(plan[i].name);
    EXPECT_EQ(plan[i].vegetableGroup, 0);
    EXPECT_EQ(plan[i].rows, 0);
    EXPECT_FLOAT_EQ(plan[i].maxRowLength, 0);
    EXPECT_FLOAT_EQ(plan[i].rowSpacingFeet, 0.01f);
  }
  EXPECT_FLOAT_EQ(plan.maxGroup, 5) << "every record of a chosen name raises the largest group";
}

TEST(LayoutTable, ARowLengthBelowOneFootMeansNoLimit) {
  for (float length : {0.0f, 0.99f, -3.0f}) {
    LayoutPlan plan = PlanOf({{"A", 10, 12, 0, "", 1, length}});
    EXPECT_FLOAT_EQ(plan[1].maxRowLength, 999) << length;
  }
}

TEST(PerennialByHand, ATypedPlaceIsKeptWhereItWasTypedWithItsRightEdgeInX2) {
  const struct {
    Corners typed, kept;
  } cases[] = {
      {{0, 10, 0, 2, 1}, {0, 10, 0, 2, 1}},
      // Lower right first: the order stays, x2 is not 0.
      {{16, 1, 4, 1, 2}, {16, 1, 4, 1, 2}},
      // Lower right typed at X = 0: x2 = 0 would read as "not placed".
      {{10, 0, 2, 0, 1}, {0, 10, 2, 0, 1}},
      // Nothing across: there is no right edge to keep.
      {{0, 0, 0, 5, 1}, {0, 0, 0, 5, 1}},
  };
  for (const auto& c : cases) {
    LayoutPlan plan;
    plan.count = 1;
    static_cast<Bed&>(plan[1]) = {"P1",       c.typed.x1, c.typed.x2,
                                  c.typed.y1, c.typed.y2, static_cast<int16_t>(c.typed.rows)};
    KeepTypedPlace(&plan[1]);
    ExpectBed(plan, 1, c.kept);
  }
}

TEST(PerennialByHand, NeededAreaAndRowsForAWidth) {
  LayoutEntry e;
  e.rowfeetToPlant = 30;
  e.rowSpacingFeet = 1.4994f;
  EXPECT_FLOAT_EQ(NeededArea(e), 44) << "30 x 1.4994 = 44.98, whole part";
  const struct {
    float rowfeet, width;
    int rows;
  } cases[] = {{30, 15, 2}, {30, 12, 3}, {30, 13, 2}, {30, 40, 1}, {30, 70, 0}};
  for (const auto& c : cases) {
    bool overflow = true;
    EXPECT_EQ(RowsForWidth(c.rowfeet, c.width, &overflow), c.rows) << c.rowfeet << " / " << c.width;
    EXPECT_FALSE(overflow);
  }
  bool overflow = false;
  RowsForWidth(30, 0.0001f, &overflow);
  EXPECT_TRUE(overflow);
}

// --- shaping and placing -----------------------------------------------------------------

TEST(LayOutBeds, TheWorkedExample) {
  LayoutPlan plan = PlanOf({{"BEANS", 30, 18}});
  EXPECT_FLOAT_EQ(plan[1].rowSpacingFeet, 1.4994f);
  const LayoutOutcome out = LayOutBeds(k20By10, {}, &plan);
  // One row would be 30 feet, more than the garden's 20: two rows of 15.
  ExpectBed(plan, 1, {0, 15, 0, 2.9988f, 2});
  EXPECT_EQ(out.overlapTests, 0) << "the first bed is stored without a search";
  ASSERT_EQ(out.messages.size(), 1u);
  EXPECT_EQ(out.messages[0].what, LayoutSaid::Fits);
  EXPECT_EQ(out.messages[0].entry, 1);
  EXPECT_FLOAT_EQ(out.freeArea, 200 - 15 * 2.9988f);
  const LayoutTable beds = BedsOf(plan);
  EXPECT_EQ(FormatBed(beds[1]), "BEANS, 0 , 15 , 0 , 2.9988 , 2 ");
}

TEST(LayOutBeds, ABedOfTheSameWidthInTheNextGroupIsStackedUnderTheLast) {
  LayoutPlan plan = PlanOf({{"BEANS", 30, 18, 0}, {"PEAS", 30, 18, 1}});
  const LayoutOutcome out = LayOutBeds(k20By10, {}, &plan);
  ExpectBed(plan, 1, {0, 15, 0, 2.9988f, 2});
  ExpectBed(plan, 2, {0, 15, 2.9988f, 5.9976f, 2});
  EXPECT_EQ(out.overlapTests, 1) << "one test of the stacked place, which touches the first bed";
  EXPECT_FLOAT_EQ(out.freeArea, 200 - 2 * 15 * 2.9988f);
}

TEST(LayOutBeds, InTheSameGroupTheFirstFitLandsHalfAFootBelowABlockingBed) {
  LayoutPlan plan = PlanOf({{"BEANS", 30, 18, 0}, {"PEAS", 30, 18, 0}});
  const LayoutOutcome out = LayOutBeds(k20By10, {}, &plan);
  ExpectBed(plan, 1, {0, 15, 0, 2.9988f, 2});
  // At (0, 0) the bed overlaps BEANS, which leaves room on neither side:
  // the scan goes on at the row half a foot below BEANS.
  ExpectBed(plan, 2, {0, 15, 3.4988f, 6.4976f, 2});
  EXPECT_EQ(out.overlapTests, 2);
  ASSERT_EQ(out.messages.size(), 2u);
  EXPECT_EQ(out.messages[1].overlapTestsBefore, 2);
  EXPECT_EQ(FormatBed(BedsOf(plan)[2]), "PEAS, 0 , 15 , 3.4988 , 6.4976 , 2 ");
}

TEST(FindFirstFit, JumpsPastTheBedItOverlaps) {
  LayoutPlan plan;
  plan.count = 3;
  static_cast<Bed&>(plan[1]) = {"A", 0, 4, 0, 3, 1};
  static_cast<Bed&>(plan[2]) = {"B", 12, 16, 0, 10, 1};
  static_cast<Bed&>(plan[3]) = {"C", 4, 4.5f, 0, 3, 1};  // a strip beside A, up to where the jump past A lands
  const GardenFrame garden{.gardenX = 20, .gardenY = 20};
  const struct {
    const char* what;
    float w, d, x, y;
    long tests;
  } cases[] = {
      // Overlaps A at 0: goes on half a foot right of A.
      {"right of A", 5, 2, 4.5f, 0, 2},
      // Overlaps A, then B at 4.5 (4.5 .. 17.5 reaches into B): no room
      // left or right of B for 13 feet, so the row half a foot below B.
      {"below B", 13, 2, 0, 10.5f, 3},
      // Touching edges do not overlap: 4.5 .. 12 ends where B begins.
      {"between A and B", 7.5f, 1, 4.5f, 0, 2},
      // Nor does C, which ends where the rectangle begins (on its left edge).
      {"touching C on its left edge", 3, 1, 4.5f, 0, 2},
  };
  for (const auto& c : cases) {
    long tests = 0;
    const FirstFit fit = FindFirstFit(garden, plan, c.w, c.d, nullptr, &tests);
    ASSERT_TRUE(fit.found) << c.what;
    EXPECT_FLOAT_EQ(fit.x, c.x) << c.what;
    EXPECT_FLOAT_EQ(fit.y, c.y) << c.what;
    EXPECT_EQ(tests, c.tests) << c.what;
  }
}

// The first-fit search written plainly, as it stood before it kept the beds
// of each row: every placed bed of the plan tested, in table order, for
// every candidate.
FirstFit PlainFirstFit(const GardenFrame& frame, const LayoutPlan& plan, float w, float d, long* tests) {
  *tests = 0;
  const float slackY = frame.gardenY - d;
  const float slackX = frame.gardenX - w;
  if (slackY < 1 || slackX < 1) return {};
  const float rowsEnd = std::min(2 * slackY, 16777216.0f);
  const float columnsEnd = std::min(2 * slackX, 16777216.0f);
  for (float ky = 0; ky <= rowsEnd; ky += 1) {
    const float y = ky * 0.5f;
    for (float kx = 0; kx <= columnsEnd; kx += 1) {
      const float x = kx * 0.5f;
      ++*tests;
      int c = 0;
      for (int i = 1; i <= plan.count && c == 0; ++i)
        if (plan[i].x2 != 0 && Overlap(ExtentOf(plan[i]), {x, x + w, y, y + d})) c = i;
      if (c == 0) return {.found = true, .x = x, .y = y};
      const BedExtent b = ExtentOf(plan[c]);
      if (b.left < w && frame.gardenX - b.right < w) {
        ky = 2 * b.bottom;
        break;
      }
      kx = 2 * b.right;
    }
  }
  return {};
}

// Gardens made up at random: beds of whole, half-foot and odd sizes, some
// overlapping, some with their corners in the other order, some excluded
// (999) or unplaced (x2 = 0), many sharing edges with the candidates; beds
// of every size to place, the garden's own width among them. The search finds
// the place the plain search finds, after the same number of tests.
TEST(FindFirstFit, FindsWhatTestingEveryBedForEveryCandidateFinds) {
  std::mt19937 random(29);
  auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
  auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(random) < percent; };
  // Whole and half feet often, so that candidates meet the edges exactly.
  auto length = [&](float high) {
    const float v = uniform(0, high);
    return chance(50) ? std::round(v * 2) / 2 : v;
  };
  long searches = 0, found = 0;
  for (int garden = 0; garden < 4000; ++garden) {
    const GardenFrame frame{.gardenX = 2 + length(chance(20) ? 300 : 60), .gardenY = 2 + length(chance(20) ? 300 : 60)};
    LayoutPlan plan;
    plan.count = std::uniform_int_distribution<int>(0, kLayoutCapacity)(random);
    for (int i = 1; i <= plan.count; ++i) {
      Bed& b = plan[i];
      b.name = "V" + std::to_string(i);
      if (chance(5)) {
        b.x1 = b.x2 = b.y1 = b.y2 = kExcludedCorner;
      } else if (chance(5)) {
        b.x1 = length(10);
        b.y1 = length(10);  // unplaced: its width and depth
      } else {
        b.x1 = length(frame.gardenX);
        b.y1 = length(frame.gardenY);
        b.x2 = std::min(frame.gardenX, b.x1 + 0.5f + length(frame.gardenX / 3));
        b.y2 = std::min(frame.gardenY, b.y1 + 0.5f + length(frame.gardenY / 3));
        if (chance(10)) std::swap(b.x1, b.x2);
        if (chance(10)) std::swap(b.y1, b.y2);
      }
    }
    for (int bed = 0; bed < 3; ++bed) {
      const float w = chance(10) ? frame.gardenX - 1 : 0.5f + length(frame.gardenX / 2);
      const float d = chance(10) ? frame.gardenY - 1 : 0.5f + length(frame.gardenY / 2);
      long plainTests = 0, tests = 0;
      const FirstFit plain = PlainFirstFit(frame, plan, w, d, &plainTests);
      const FirstFit fit = FindFirstFit(frame, plan, w, d, nullptr, &tests);
      ++searches;
      found += plain.found ? 1 : 0;
      ASSERT_EQ(fit.found, plain.found) << "garden " << garden << ", " << w << " x " << d;
      ASSERT_EQ(tests, plainTests) << "garden " << garden << ", " << w << " x " << d;
      if (!plain.found) continue;
      ASSERT_EQ(fit.x, plain.x) << "garden " << garden << ", " << w << " x " << d;
      ASSERT_EQ(fit.y, plain.y) << "garden " << garden << ", " << w << " x " << d;
    }
  }
  // Both kinds of outcome, many times over.
  EXPECT_GT(found, searches / 10);
  EXPECT_LT(found, searches - searches / 10);
}

TEST(FindFirstFit, NeedsAFootToSpareBothWays) {
  LayoutPlan empty;
  const struct {
    float w, d;
    bool found;
  } cases[] = {{19, 9, true}, {19.5f, 2, false}, {2, 9.5f, false}, {20, 10, false}};
  for (const auto& c : cases) {
    long tests = -1;
    EXPECT_EQ(FindFirstFit(k20By10, empty, c.w, c.d, nullptr, &tests).found, c.found) << c.w << " x " << c.d;
    EXPECT_EQ(tests, c.found ? 1 : 0) << c.w << " x " << c.d;
  }
}

TEST(LayOutBeds, ABedWithLessThanAFootToSpareIsMadeNarrowerRowByRow) {
  // 39 row feet: one row of 39 is too long, two rows of 19.5 fit the garden
  // but leave half a foot across.
  LayoutPlan plan = PlanOf({{"FIRST", 39, 10}, {"SECOND", 39, 10}});
  const LayoutOutcome out = LayOutBeds(k20By10, {}, &plan);
  // The first bed is stored at the corner without a search: it may fill the width.
  ExpectBed(plan, 1, {0, 19.5f, 0, 1.666f, 2});
  // The second is searched: with 3 rows it is 13 feet wide and 2.499 deep,
  // and lands half a foot below the first.
  ASSERT_EQ(plan[2].rows, 3);
  EXPECT_FLOAT_EQ(plan[2].x2 - plan[2].x1, 13);
  EXPECT_FLOAT_EQ(plan[2].x1, 0);
  EXPECT_NEAR(plan[2].y1, 2.166f, 1e-5);
  EXPECT_NEAR(plan[2].y2, 4.665f, 1e-5);
  EXPECT_EQ(out.messages.back().what, LayoutSaid::Fits);
}

TEST(LayOutBeds, ABedIsMadeNarrowerAHundredTimesAtMost) {
  // A perennial placed by hand leaves a strip 1.98 feet wide along the west
  // edge of a garden 100 by 1000. A bed shaped with 3 rows is narrowed a row
  // at a time (12-inch rows keep it far less deep than the garden) until it
  // fits the strip, at the hundredth reshaping at the latest.
  const GardenFrame garden{.gardenX = 100, .gardenY = 1000};
  const struct {
    const char* what;
    float rowfeet;
    bool placed;
    int rows;
  } cases[] = {
      // 203 feet: 203 / 102 = 1.990 is too wide, 203 / 103 = 1.971 fits.
      {"fits at the hundredth", 203, true, 103},
      // 205 feet: 205 / 103 = 1.990 is still too wide after a hundred.
      {"a hundred and first is not tried", 205, false, 0},
  };
  for (const auto& c : cases) {
    LayoutPlan plan = PlanOf({{"P", 30, 12, 0, "", 1, 0, "Y"}, {"BED", c.rowfeet, 12}});
    static_cast<Bed&>(plan[1]) = {"P", 1.98f, 100, 0, 1000, 1000};
    const LayoutOutcome out = LayOutBeds(garden, {}, &plan);
    ASSERT_EQ(out.messages.size(), 1u) << c.what;
    EXPECT_EQ(out.messages[0].what, c.placed ? LayoutSaid::Fits : LayoutSaid::WontFit) << c.what;
    if (!c.placed) continue;
    EXPECT_EQ(plan[2].rows, c.rows) << c.what;
    EXPECT_FLOAT_EQ(plan[2].x1, 0) << c.what;
    EXPECT_LE(plan[2].x2, 1.98f) << c.what;
  }
}

TEST(LayOutBeds, AVegetableMissingFromTheLayoutChartIsTooLong) {
  std::vector<ChosenVegetableRecord> chosen = {{.name = "MYSTERY", .rowfeetToPlant = 12},
                                               {.name = "BEANS", .rowfeetToPlant = 30}};
  LayoutPlan plan;
  TakeChosenVegetables(chosen, &plan);
  TakeLayoutChart({{.name = "BEANS", .minRows = 1}}, &plan);
  TakeDimensionChart({{.name = "BEANS", .rowSpacing = 18}}, &plan);
  const LayoutOutcome out = LayOutBeds(k20By10, {}, &plan);
  ASSERT_GE(out.messages.size(), 1u);
  EXPECT_EQ(out.messages[0].what, LayoutSaid::TooLong);
  EXPECT_EQ(out.messages[0].entry, 1);
  EXPECT_FLOAT_EQ(plan[1].x1, 999);
  EXPECT_FLOAT_EQ(plan[1].x2, 999);
  // The excluded entry hinders nothing: BEANS is the first bed, at the corner.
  ExpectBed(plan, 2, {0, 15, 0, 2.9988f, 2});
  LayoutTable beds = BedsOf(plan);
  EXPECT_TRUE(BedIsDeleted(beds[1]));
  EXPECT_FALSE(BedIsDeleted(beds[2]));
}

TEST(LayOutBeds, NorthBedsComeFirstAndAreSearchedFromTheTop) {
  // CORN is last in the table but planted in the north: 60 row feet in at
  // least 4 rows of at most 20 feet.
  LayoutPlan plan = PlanOf({{"BEANS", 30, 18, 0}, {"CORN", 60, 10, 0, "Y", 4, 20}});
  const LayoutOutcome out = LayOutBeds({.gardenX = 31, .gardenY = 20}, {}, &plan);
  // CORN: 4 rows of 15 feet, 0.833 apart, searched and free at the corner.
  ExpectBed(plan, 2, {0, 15, 0, 3.332f, 4});
  // BEANS, one row of 30, is searched too (something is placed already): it
  // fits neither left nor right of CORN and lands half a foot below it.
  ExpectBed(plan, 1, {0, 30, 3.832f, 5.3314f, 1});
  ASSERT_EQ(out.messages.size(), 2u);
  EXPECT_EQ(out.messages[0].entry, 2);
  EXPECT_EQ(out.overlapTests, 3);
}

TEST(LayOutBeds, PairsOfHalfWidthBedsGoSideBySideUnderTheLastBed) {
  LayoutPlan plan = PlanOf({{"WIDE", 40, 10, 0, "", 2},
                            {"LEFT", 20, 10, 1, "", 2},
                            {"RIGHT", 20, 20, 1, "", 2},
                            {"ALONE", 20, 10, 1, "", 2}});
  const LayoutOutcome out = LayOutBeds(k20By10, {}, &plan);
  ExpectBed(plan, 1, {0, 20, 0, 1.666f, 2});
  ExpectBed(plan, 2, {0, 10, 1.666f, 3.332f, 2});
  // RIGHT takes the depth of LEFT, the strip's.
  ExpectBed(plan, 3, {10, 20, 1.666f, 3.332f, 2});
  // RIGHT, 10 wide, is the last bed now: ALONE has no partner of 5 feet and
  // is searched in pass C, half a foot below LEFT (there is room right of
  // LEFT, so the scan steps along the rows until LEFT ends).
  EXPECT_EQ(plan[4].rows, 2);
  EXPECT_FLOAT_EQ(plan[4].x1, 0);
  EXPECT_NEAR(plan[4].y1, 3.666f, 1e-5);
  // LEFT and RIGHT are charged with their own depths.
  EXPECT_FLOAT_EQ(out.freeArea + 20 * 1.666f + 10 * 1.666f + 10 * 3.332f + 10 * 1.666f, 200);
}

TEST(LayOutBeds, ABedThatFindsNoRoomIsSkipped) {
  LayoutPlan plan = PlanOf({{"BIG", 180, 12}, {"MORE", 60, 12}});
  const LayoutOutcome out = LayOutBeds(k20By10, {}, &plan);
  EXPECT_FLOAT_EQ(plan[1].x2, 20) << "9 rows of 20 fill the garden from the corner";
  for (float corner : {plan[2].x1, plan[2].x2, plan[2].y1, plan[2].y2}) EXPECT_FLOAT_EQ(corner, 999);
  ASSERT_EQ(out.messages.size(), 2u);
  EXPECT_EQ(out.messages[1].what, LayoutSaid::WontFit);
  EXPECT_TRUE(BedIsDeleted(BedsOf(plan)[2]));
}

TEST(LayOutBeds, AGroupBelowZeroStaysUnplaced) {
  LayoutPlan plan = PlanOf({{"BEANS", 30, 18, 0}, {"ODD", 20, 12, -1}});
  const LayoutOutcome out = LayOutBeds(k20By10, {}, &plan);
  EXPECT_FLOAT_EQ(plan[2].x2, 0);
  EXPECT_FLOAT_EQ(plan[2].x1, 20) << "the shaped width stays in x1";
  EXPECT_FLOAT_EQ(plan[2].y1, 0.9996f) << "and the depth in y1";
  EXPECT_FALSE(BedIsDeleted(BedsOf(plan)[2]));
  EXPECT_EQ(out.messages.size(), 1u);
}

TEST(LayOutBeds, APerennialPlacedByHandIsTheLastBedAndIsNotCharged) {
  LayoutPlan plan = PlanOf({{"ASPARAGS", 30, 18, 0, "", 1, 0, "Y"}, {"BEANS", 30, 18, 0}});
  static_cast<Bed&>(plan[1]) = {"ASPARAGS", 0, 15, 0, 3, 2};
  const LayoutOutcome out = LayOutBeds(k20By10, {.lastBed = 1, .lastWidth = 15}, &plan);
  ExpectBed(plan, 1, {0, 15, 0, 3, 2});
  // Same width, same group: BEANS is stacked under the perennial (pass B)
  // before pass C could put it at the corner.
  ExpectBed(plan, 2, {0, 15, 3, 5.9988f, 2});
  EXPECT_FLOAT_EQ(out.freeArea, 200 - 15 * 2.9988f);
}

TEST(LayOutBeds, APerennialTypedLowerRightFirstStillKeepsOthersOff) {
  LayoutPlan plan = PlanOf({{"ASPARAGS", 30, 18, 0, "", 1, 0, "Y"}, {"BEANS", 30, 18, 0}});
  static_cast<Bed&>(plan[1]) = {"ASPARAGS", 16, 1, 4, 1, 2};
  LayOutBeds(k20By10, {.lastBed = 1, .lastWidth = 15}, &plan);
  ExpectBed(plan, 1, {16, 1, 4, 1, 2});
  // Stacking under it would overlap it (its top edge is in y2); the search
  // finds room half a foot below its true lower edge.
  ExpectBed(plan, 2, {0, 15, 4.5f, 7.4988f, 2});
}

// Every pair of placed beds (not excluded) lies apart or shares an edge.
void ExpectNoOverlaps(const LayoutPlan& plan) {
  auto placed = [&](int i) { return plan[i].x2 != 0 && plan[i].x2 != kExcludedCorner; };
  for (int i = 1; i <= plan.count; ++i) {
    for (int j = i + 1; j <= plan.count; ++j) {
      if (!placed(i) || !placed(j)) continue;
      const Bed& a = plan[i];
      const Bed& b = plan[j];
      const bool apart = std::max(a.x1, a.x2) <= std::min(b.x1, b.x2) || std::max(b.x1, b.x2) <= std::min(a.x1, a.x2) ||
                         std::max(a.y1, a.y2) <= std::min(b.y1, b.y2) || std::max(b.y1, b.y2) <= std::min(a.y1, a.y2);
      EXPECT_TRUE(apart) << a.name << " and " << b.name << " overlap";
    }
  }
}

TEST(LayOutBeds, BedsUnderAPerennialTypedRightToLeftTakeItsXRangeLeftToRight) {
  // The perennial's corners were typed 12,0 then 2,3.
  LayoutPlan plan = PlanOf({{"P", 30, 18, 0, "", 1, 0, "Y"}, {"STACK", 10, 12}, {"LEFT", 5, 12}, {"RIGHT", 5, 12}});
  static_cast<Bed&>(plan[1]) = {"P", 12, 2, 0, 3, 3};
  LayOutBeds(k20By10, {.lastBed = 1, .lastWidth = 10}, &plan);
  ExpectBed(plan, 2, {2, 12, 3, 3.9996f, 1});
  // The pair fills the strip under STACK that was tested, not one from its
  // right edge on (12 to 22, past the garden).
  ExpectBed(plan, 3, {2, 7, 3.9996f, 4.9992f, 1});
  ExpectBed(plan, 4, {7, 12, 3.9996f, 4.9992f, 1});
  ExpectNoOverlaps(plan);
}

TEST(LayOutBeds, NoBedIsLaidOverAPerennialPlacedByHand) {
  // P1 is placed by hand at 0-10 x 0-2; the place of P2 was given up, so
  // the layout starts with no last bed.
  LayoutPlan plan = PlanOf({{"P1", 20, 12, 0, "", 1, 0, "Y"}, {"P2", 20, 12, 0, "", 1, 0, "Y"}, {"BEANS", 30, 18}});
  static_cast<Bed&>(plan[1]) = {"P1", 0, 10, 0, 2, 2};
  plan[2].rows = 5;  // the rows of the width given up (20 / 4 + 0.5)
  const LayoutOutcome out = LayOutBeds(k20By10, {}, &plan);
  ExpectBed(plan, 1, {0, 10, 0, 2, 2});
  // P2, 4 feet wide: at the corner it would lie on P1; the search puts it
  // half a foot right of P1.
  ExpectBed(plan, 2, {10.5f, 14.5f, 0, 4.998f, 5});
  // BEANS, 15 feet wide, fits beside neither: half a foot below P2.
  EXPECT_FLOAT_EQ(plan[3].x1, 0);
  EXPECT_NEAR(plan[3].y1, 5.498f, 1e-5);
  EXPECT_EQ(plan[3].rows, 2);
  ExpectNoOverlaps(plan);
  EXPECT_EQ(out.overlapTests, 5);
  ASSERT_EQ(out.messages.size(), 2u);
  EXPECT_EQ(out.messages[0].what, LayoutSaid::Fits);
  EXPECT_EQ(out.messages[1].what, LayoutSaid::Fits);
}

// Gardens made up at random: vegetables of every group, north or not, some
// too long, and perennials placed by hand anywhere, their corners typed in
// either order (some over each other, which the gardener may do), the last
// of them the last bed or, its successor's place given up, none. No bed the
// layout places lies over another bed.
TEST(LayOutBeds, NoBedItPlacesLiesOverAnother) {
  std::mt19937 random(26);
  auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
  auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(random) < percent; };
  auto halfFeet = [&](float high) { return std::floor(uniform(0, high) * 2) / 2; };
  const char* const kNames[] = {"V1", "V2", "V3", "V4", "V5", "V6", "V7", "V8", "V9", "V10"};
  long placed = 0;
  for (int garden = 0; garden < 3000; ++garden) {
    const GardenFrame frame{.gardenX = 5 + uniform(0, 40), .gardenY = 5 + uniform(0, 30)};
    std::vector<Veg> vegetables;
    const int count = std::uniform_int_distribution<int>(1, 10)(random);
    for (int i = 1; i <= count; ++i) {
      // Whole multiples of 5 row feet often, so that beds of one width (and
      // of half of it) are stacked and paired under the last bed.
      const float rowfeet =
          chance(60) ? 5.0f * static_cast<float>(std::uniform_int_distribution<int>(1, 8)(random)) : 1 + uniform(0, 60);
      vegetables.push_back({kNames[i - 1], rowfeet, 4 + uniform(0, 36),
                            static_cast<int16_t>(std::uniform_int_distribution<int>(0, 2)(random)),
                            chance(30) ? "Y" : "",
                            static_cast<int16_t>(std::uniform_int_distribution<int>(1, 3)(random)),
                            chance(50) ? 0 : 5 + uniform(0, 20), chance(30) ? "Y" : ""});
    }
    LayoutPlan plan = PlanOf(vegetables);
    LayoutStart start;
    std::vector<bool> byHand(static_cast<std::size_t>(plan.count) + 1, false);
    for (int i = 1; i <= plan.count; ++i) {
      if (plan[i].perennial != "Y" || chance(30)) continue;
      Bed& b = plan[i];
      b.x1 = chance(25) ? 0 : halfFeet(frame.gardenX);
      b.x2 = chance(25) ? 0 : halfFeet(frame.gardenX);
      b.y1 = halfFeet(frame.gardenY);
      b.y2 = halfFeet(frame.gardenY);
      KeepTypedPlace(&b);
      const float w = std::fabs(b.x2 - b.x1);
      if (b.x2 == 0 || w == 0 || chance(20)) {
        b.x1 = b.x2 = b.y1 = b.y2 = 0;  // given up: left to the layout
        start = {};
        continue;
      }
      bool overflow = false;
      b.rows = RowsForWidth(plan[i].rowfeetToPlant, w, &overflow);
      start = {.lastBed = i, .lastWidth = w};
      byHand[static_cast<std::size_t>(i)] = true;
    }
    LayOutBeds(frame, start, &plan);
    auto onGround = [&](int i) { return plan[i].x2 != 0 && !BedIsDeleted(plan[i]); };
    for (int i = 1; i <= plan.count; ++i) {
      if (byHand[static_cast<std::size_t>(i)] || !onGround(i)) continue;
      ++placed;
      for (int j = 1; j <= plan.count; ++j) {
        if (j == i || !onGround(j)) continue;
        ASSERT_FALSE(Overlap(ExtentOf(plan[i]), ExtentOf(plan[j])))
            << "garden " << garden << ": " << plan[i].name << " lies over " << plan[j].name;
      }
    }
  }
  EXPECT_GT(placed, 3000);
}

TEST(LayOutBeds, TheFirstBedGoesToAFreeCornerWithoutASearch) {
  // A perennial placed by hand away from the corner, no last bed: the corner
  // is free, so the first bed is stored there at once and may fill the
  // garden's width.
  LayoutPlan plan = PlanOf({{"P1", 20, 12, 0, "", 1, 0, "Y"}, {"WIDE", 40, 10}});
  static_cast<Bed&>(plan[1]) = {"P1", 0, 10, 6, 10, 2};
  const LayoutOutcome out = LayOutBeds(k20By10, {}, &plan);
  ExpectBed(plan, 2, {0, 20, 0, 1.666f, 2});
  EXPECT_EQ(out.overlapTests, 0);
}

TEST(LayOutBeds, EachOverlapTestIsToldBeforeWhatFollowsIt) {
  struct Recorder : LayoutProgress {
    std::string seen;
    void OverlapsTested(long count) override { seen.append(static_cast<std::size_t>(count), '.'); }
    void Said(const LayoutMessage& m, const LayoutEntry& e) override {
      seen += (m.what == LayoutSaid::Fits ? "[fits " : "[other ") + e.name + "]";
    }
  } recorder;
  LayoutPlan plan = PlanOf({{"BEANS", 30, 18, 0}, {"PEAS", 30, 18, 0}, {"CORN", 30, 18, 0}});
  const LayoutOutcome out = LayOutBeds(k20By10, {}, &plan, &recorder);
  EXPECT_EQ(recorder.seen, "[fits BEANS]..[fits PEAS]...[fits CORN]");
  EXPECT_EQ(out.overlapTests, 5);
}

}  // namespace
}  // namespace plot
