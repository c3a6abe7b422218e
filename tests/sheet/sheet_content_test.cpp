// What the plan sheet reads and works out before it draws: the calendar
// dates, the season of a planting, north on the plan, the scale's steps,
// the rows and plants of a bed, and the garden's files taken together.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sheet/bed_planting.h"
#include "sheet/calendar_dates.h"
#include "sheet/sheet_content.h"
#include "sheet/sheet_file.h"
#include "sheet/sheet_page.h"

namespace plot {
namespace {

namespace fs = std::filesystem;

TEST(CalendarDates, AsAGardenerReadsThem) {
  const struct {
    const char* mmdd;
    const char* shown;
  } cases[] = {
      {"0415", "15 Apr"},
      {"0105", "5 Jan"},
      {"1231", "31 Dec"},
      {" 0601 ", "1 Jun"},
      // The calendar's 30-day months run on into the next.
      {"0230", "2 Mar"},
      {"0431", "1 May"},
      {"1231", "31 Dec"},
      // No date yet.
      {"0", ""},
      {"0   ", ""},
      {"", ""},
      {"0000", ""},
      // Anything else as it stands.
      {"1340", "1340"},
      {"0532", "0532"},
      {"415", "415"},
  };
  for (const auto& c : cases) EXPECT_EQ(CalendarDate(c.mmdd), c.shown) << '"' << c.mmdd << '"';
}

TEST(PlantingSeasons, TheRegionsWindowThatHoldsTheDateOrLiesNearer) {
  const struct {
    const char* plant;
    const char* springFrom;
    const char* springTo;
    const char* fallFrom;
    const char* fallTo;
    PlantingSeason season;
  } cases[] = {
      {"0415", "0401", "0515", "0801", "0901", PlantingSeason::Spring},
      {"0815", "0401", "0515", "0801", "0901", PlantingSeason::Fall},
      {"0620", "0401", "0515", "0801", "0901", PlantingSeason::Spring},  // 36 days after spring, 41 before fall
      {"0701", "0401", "0515", "0801", "0901", PlantingSeason::Fall},
      {"0105", "0401", "0515", "0801", "0901", PlantingSeason::Spring},  // around the year's end
      // No chart record: the month tells.
      {"0610", "", "", "", "", PlantingSeason::Spring},
      {"0710", "", "", "", "", PlantingSeason::Fall},
      {"0", "0401", "0515", "0801", "0901", PlantingSeason::Unknown},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SeasonOf(c.plant, c.springFrom, c.springTo, c.fallFrom, c.fallTo), c.season) << c.plant;
}

TEST(NorthOnThePlan, FromTheOrientationPictureAndTheRowDirection) {
  const struct {
    float orientation;
    const char* rows;
    bool oriented;
    double degrees;
  } cases[] = {
      // Picture 1: the length runs north-south.
      {1, "1", true, 90},  // the length across the plan: north to the right
      {1, "2", true, 0},   // the length down the plan: north up
      // Picture 3: the width runs north-south.
      {3, "1", true, 0},
      {3, "2", true, 90},
      // The pictures turned by 45 degrees: the first side points north-east.
      {2, "1", true, 45},
      {2, "2", true, -45},
      {4, "1", true, -45},
      {4, "2", true, 45},
      {0, "1", false, 0},
      {5, "1", false, 0},
      {1.5f, "1", false, 0},
  };
  for (const auto& c : cases) {
    GardenDescription d{.length = 30, .width = 20, .rowDirection = c.rows, .orientation = c.orientation};
    double degrees = -1;
    EXPECT_EQ(NorthOnPlan(d, &degrees), c.oriented) << c.orientation << " " << c.rows;
    EXPECT_EQ(degrees, c.degrees) << c.orientation << " " << c.rows;
  }
}

TEST(FootScales, LabelStepsOfOneTwoAndFive) {
  const struct {
    double pointsPerFoot;
    double step;
  } cases[] = {{40, 1},   {20, 1}, {10, 2},   {6, 5},     {3, 5},      {2.9, 10},
               {1.5, 10}, {1, 20}, {0.5, 50}, {0.2, 100}, {0.01, 2000}};
  for (const auto& c : cases) EXPECT_EQ(ScaleStep(c.pointsPerFoot, 15), c.step) << c.pointsPerFoot;
}

TEST(BedPlantings, RowsAndPlantsHalfASpacingInAndNonePastTheBed) {
  // 15 by 3 feet, 2 rows 18 inches apart, plants 12 inches apart.
  const BedPlanting p = PlantingOf({.left = 0, .right = 15, .top = 0, .bottom = 2.9988f}, 2, 18, 12);
  EXPECT_FLOAT_EQ(p.rowLength, 15);
  // The planting data's places to the tenth; the rows drawn where they are.
  EXPECT_FLOAT_EQ(p.firstRowDown, 0.7f);
  EXPECT_FLOAT_EQ(p.firstPlantAcross, 0.5f);
  ASSERT_EQ(p.rowsDown.size(), 2u);
  EXPECT_FLOAT_EQ(p.rowsDown[0], 0.7497f);
  EXPECT_FLOAT_EQ(p.rowsDown[1], 0.7497f + 1.4994f);
  EXPECT_FLOAT_EQ(p.plantsAcross[0], 0.4998f);
  EXPECT_EQ(p.plantsAcross.size(), 15u);
  EXPECT_LE(p.plantsAcross.back(), 15);

  // More rows than the bed is deep: only those inside it.
  EXPECT_EQ(PlantingOf({.left = 2, .right = 4, .top = 1, .bottom = 2}, 5, 12, 12).rowsDown.size(), 1u);
  // Corners typed the other way round give the same bed.
  EXPECT_FLOAT_EQ(PlantingOf(ExtentOf(12, 2, 5, 3), 2, 12, 12).plantsAcross[0], 2 + 0.4998f);
  EXPECT_FLOAT_EQ(PlantingOf(ExtentOf(12, 2, 5, 3), 2, 12, 12).rowLength, 10);
  // No spacing (a vegetable missing from the chart): no positions at all.
  EXPECT_TRUE(PlantingOf({.left = 0, .right = 10, .top = 0, .bottom = 2}, 2, 0, 0).plantsAcross.empty());
  // A spacing too fine to list is cut short rather than run for ever.
  EXPECT_EQ(PlantingOf({.left = 0, .right = 999, .top = 0, .bottom = 999}, 32767, 0.01f, 0.01f).rowsDown.size(),
            static_cast<std::size_t>(kMostPositions));
}

TEST(SheetKinds, ByTheExtensionInAnyCase) {
  const struct {
    const char* path;
    bool known;
    SheetKind kind;
  } cases[] = {{"a.pdf", true, SheetKind::Pdf},        {"/x/HOME-plan.PDF", true, SheetKind::Pdf},
               {"plan.svg", true, SheetKind::Svg},     {"plan.Png", true, SheetKind::Png},
               {"plan", false, SheetKind::Pdf},        {"plan.txt", false, SheetKind::Pdf},
               {"my.pdf/plan", false, SheetKind::Pdf}, {".pdf.d/x", false, SheetKind::Pdf}};
  for (const auto& c : cases) {
    SheetKind kind = SheetKind::Pdf;
    EXPECT_EQ(SheetKindOf(c.path, &kind), c.known) << c.path;
    if (c.known) {
      EXPECT_EQ(kind, c.kind) << c.path;
    }
  }
}

// A diskette folder of its own for each test.
class SheetFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/plot-sheet-content-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    Write("G.WHR", " 20 , 10 ,1, 1 , 3 , 4 \r\n");
  }
  void TearDown() override { fs::remove_all(dir_); }
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name, std::ios::binary) << text; }
  std::string Load(SheetContent* content, const std::string& garden = "G") {
    return LoadSheetContent(Disk(dir_.string(), dir_.string()), garden, content);
  }

  fs::path dir_;
};

TEST_F(SheetFiles, EachBedTakesItsOwnChosenRecordAndTheChartsValues) {
  // Two beds of one vegetable, as PLOTSYNC writes one record per bed.
  Write("G.HOW", "PEAS, 0 , 10 , 0 , 2 , 2 \r\nPEAS, 10 , 15 , 0 , 2 , 2 \r\nKALE, 0 , 4 , 3 , 5 , 1 \r\n");
  Write("G.WHT", "PEAS, 3 , 2 , 20 ,N\r\nPEAS, 2 , 1 , 10 ,N\r\n");
  Write("VGDIMTAB.GT", "PEAS, 10 , 1 ,LB, 1 , 24 , 2 \r\nKALE, 5 , 66 ,PLANTS, .5 , 18 , 18 \r\n");
  SheetContent c;
  ASSERT_EQ(Load(&c), "");
  ASSERT_TRUE(c.hasLayout);
  ASSERT_EQ(c.beds.size(), 3u);
  EXPECT_EQ(c.beds[0].planting.unitsToPlant, 2);
  EXPECT_EQ(c.beds[0].planting.peopleToFeed, 3);
  EXPECT_EQ(c.beds[1].planting.unitsToPlant, 1);
  EXPECT_EQ(c.beds[1].planting.peopleToFeed, 2);
  EXPECT_FALSE(c.beds[2].planting.chosen) << "KALE has no chosen record";
  for (const SheetBed& b : c.beds) EXPECT_TRUE(b.planting.inChart) << b.bed.name;
  EXPECT_EQ(c.beds[2].planting.units, "PLANTS");
  EXPECT_EQ(c.beds[1].planting.rowSpacingInches, 24);
}

TEST_F(SheetFiles, BedsPastTheEdgeAndOverlappingOnesAreMarked) {
  Write("G.HOW",
        "A, 0 , 10 , 0 , 2 , 1 \r\n"   // 1: overlaps 2
        "B, 5 , 12 , 1 , 3 , 1 \r\n"   // 2
        "C, 12 , 20 , 0 , 3 , 1 \r\n"  // 3: touches 2 along an edge only
        "D, 15 , 21 , 5 , 7 , 1 \r\n"  // 4: past the east edge
        "E, 4 , 2 , 9 , 11 , 1 \r\n"   // 5: corners the other way round, past the bottom
        "F, 0 , 0 , 0 , 0 , 0 \r\n");  // 6: not placed
  SheetContent c;
  ASSERT_EQ(Load(&c), "");
  ASSERT_EQ(c.beds.size(), 6u);
  EXPECT_EQ(c.beds[0].overlaps, std::vector<int>{2});
  EXPECT_EQ(c.beds[1].overlaps, std::vector<int>{1});
  EXPECT_TRUE(c.beds[2].overlaps.empty());
  const bool overEdge[] = {false, false, false, true, true, false};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(c.beds[i].overEdge, overEdge[i]) << c.beds[i].bed.name;
  EXPECT_EQ(c.beds[4].extent.left, 2);
  EXPECT_FALSE(c.beds[5].placed);
}

TEST_F(SheetFiles, ABedAtTheEastEdgeOfA999FootGardenIsShownADeletedOneIsNot) {
  Write("G.WHR", " 999 , 999 ,1, 1 , 3 , 4 \r\n");
  Write("G.HOW", "EAST, 900 , 999 , 0 , 10 , 3 \r\nGONE, 999 , 999 , 999 , 999 , 3 \r\nWEST, 0 , 10 , 0 , 10 , 3 \r\n");
  SheetContent c;
  ASSERT_EQ(Load(&c), "");
  ASSERT_EQ(c.beds.size(), 2u);
  EXPECT_EQ(c.beds[0].bed.name, "EAST");
  EXPECT_FALSE(c.beds[0].overEdge);
  EXPECT_EQ(c.beds[1].number, 3) << "the beds keep their numbers in the file";
}

TEST_F(SheetFiles, NoLayoutGivesTheChosenVegetablesWithTheirDates) {
  const char* layouts[] = {nullptr, "", "NONE, 900 , 900 , 900 , 900 , 0 \r\n", "PEAS, 10 , 0 , 2 , 0 , 2 \r\n"};
  for (const char* layout : layouts) {
    fs::remove(dir_ / "G.HOW");
    if (layout) Write("G.HOW", layout);
    Write("G.WHT", "PEAS, 3 , 2 , 20 ,Y\r\n\"BEANS, BUSH\", 4 , 1 , 40 ,Y\r\n");
    Write("G.WHN", "PEAS,0415,0615\r\n\"BEANS, BUSH\",0710,0905\r\nOKRA,0601,0801\r\n");
    SheetContent c;
    ASSERT_EQ(Load(&c), "") << (layout ? layout : "no file");
    EXPECT_FALSE(c.hasLayout) << (layout ? layout : "no file");
    ASSERT_EQ(c.chosen.size(), 2u);
    EXPECT_EQ(c.chosen[1].name, "BEANS, BUSH");
    EXPECT_EQ(c.chosen[0].planting.dates.plantDate, "0415");
    EXPECT_EQ(c.chosen[0].planting.dates.season, PlantingSeason::Spring);
    EXPECT_EQ(c.chosen[1].planting.dates.harvestDate, "0905");
    EXPECT_EQ(c.chosen[1].planting.dates.season, PlantingSeason::Fall);
    // A vegetable of the calendar that is no longer chosen is still shown.
    ASSERT_TRUE(c.hasDates);
    ASSERT_EQ(c.otherDates.size(), 1u);
    EXPECT_EQ(c.otherDates[0].first, "OKRA");
  }
}

TEST_F(SheetFiles, WhatCannotBeMadeIsOneLine) {
  SheetContent c;
  EXPECT_EQ(Load(&c, "NOPE"), "there is no garden \"NOPE\" in " + dir_.string() + " (no NOPE.WHR)");
  Write("Z.WHR", " 0 , 10 ,1, 1 , 3 , 4 \r\n");
  EXPECT_EQ(Load(&c, "Z"), "the garden \"Z\" has no length and width yet (main menu, 1)");
  Write("N.WHR", "-5 , 10 ,1, 1 , 3 , 4 \r\n");
  EXPECT_EQ(Load(&c, "N"), "the garden \"N\" has no length and width yet (main menu, 1)");
  fs::create_directory(dir_ / "G.HOW");
  EXPECT_EQ(Load(&c), "cannot read G.HOW: no permission to read it, or it is a folder");
  fs::remove(dir_ / "G.HOW");
  fs::create_directory(dir_ / "VGDIMTAB.GT");
  EXPECT_EQ(Load(&c), "cannot read VGDIMTAB.GT: no permission to read it, or it is a folder");
}

}  // namespace
}  // namespace plot
