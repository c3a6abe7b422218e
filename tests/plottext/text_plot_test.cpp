#include "plottext/text_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/error_codes.h"

namespace plot {
namespace {

PlotBed Bed(float x1, float x2, float y1, float y2, int16_t rows = 1, float rowSpacing = 12, float plantSpacing = 0) {
  return {.x1 = x1, .x2 = x2, .y1 = y1, .y2 = y2, .rows = rows, .rowSpacing = rowSpacing, .plantSpacing = plantSpacing};
}

// The scale of the answers; the test fails when it cannot be worked out.
PlotScale Scale(const std::vector<PlotBed>& beds, float gardenX, float gardenY, int width, int totalColumns = 0,
                int totalLines = kPageLines) {
  if (totalColumns == 0) totalColumns = width - 5;
  PlotScale scale;
  EXPECT_EQ(ComputeScale(beds, gardenX, gardenY, width, totalColumns, totalLines, &scale), kOk);
  return scale;
}

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

TEST(TrimForDisplay, CutsOneDecimalThenFourCharacters) {
  const struct {
    float value, trimmed;
  } cases[] = {
      {2.9988f, 2.9f}, {12.345f, 12},   {0.25f, 0.2f}, {123.4f, 123}, {2.37f, 2.3f}, {12.37f, 12},
      {0.4998f, 0.4f}, {0.7497f, 0.7f}, {7, 7},        {0, 0},        {15, 15},      {999, 999},
      {-2.37f, -2.3f}, {-12.3f, -12},   {0.05f, 0},    {45.5f, 45},   {1.5f, 1.5f},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(TrimForDisplay(c.value), c.trimmed) << c.value;
}

TEST(OutputWidth, FiveToOneHundredThirtyInFives) {
  for (float w : {10.0f, 15.0f, 45.0f, 80.0f, 130.0f}) EXPECT_TRUE(OutputWidthAllowed(w)) << w;
  for (float w : {0.0f, 5.0f, 12.0f, 47.0f, 45.5f, 135.0f, -10.0f}) EXPECT_FALSE(OutputWidthAllowed(w)) << w;
}

TEST(SpreadOver, WholePartOfExtentOverAnswerPlusNineTenths) {
  const struct {
    float extent, typed;
    bool taken;
    int total;
  } cases[] = {
      {40, 40, true, 40},                           // the extent itself: one section
      {40, 20, true, 80},                           // half of it: two
      {40, 15, true, 120},                          // 2.67 + 0.9
      {40, 400, true, 40},                          // ten times the extent still gives one
      {40, 401, false, 0},                          // more than ten times: no section
      {40, 0, false, 0},                            // 0, or text that is no number
      {40, -5, false, 0},  {40, 1e-30f, false, 0},  // a count past 16 bits
  };
  for (const auto& c : cases) {
    int total = -1;
    EXPECT_EQ(SpreadOver(c.extent, c.typed, 40, &total), c.taken) << c.typed;
    if (c.taken) {
      EXPECT_EQ(total, c.total) << c.typed;
    }
  }
}

TEST(ComputeScale, FromTheAnswersAtWidth45) {
  // clang-format off
  const struct {
    const char* what;
    std::vector<PlotBed> beds;
    float gardenX, gardenY;
    int totalColumns, totalLines;  // after the widening
    float colsPerFoot, linesPerFoot, tickAcross, tickDown, feetPerSection;
    int sections, pages;
    int askedColumns = 40;  // the columns the answers gave, before the widening
  } cases[] = {
      {"the defaults", {Bed(0, 15, 0, 3)}, 40, 40, 40, 20, 1, 0.5f, 5, 10, 40, 1, 1},
      // A bed 1 foot by 1 foot is 1 column and half a line at first.
      {"widened for the smallest bed", {Bed(0, 15, 0, 3), Bed(20, 21, 10, 11)}, 40, 40, 80, 40, 2, 1, 2.5f, 5, 20, 2, 2},
      // No width or depth counts as 1 foot across and half a foot down.
      {"a bed of no size", {Bed(5, 5, 3, 3)}, 40, 40, 80, 80, 2, 2, 2.5f, 2.5f, 20, 2, 4},
      {"deleted beds take no part", {Bed(0, 15, 0, 3), Bed(999, 999, 999, 999)}, 40, 40, 40, 20, 1, 0.5f, 5, 10, 40, 1, 1},
      // Half a foot wide: 4 columns a foot, 100 sections of 10 feet.
      {"a bed from 998.5 feet is no deleted one",
       {Bed(0, 15, 0, 3), Bed(998.5f, 999, 0, 3)}, 999, 40, 4000, 20, 4, 0.5f, 1.2f, 10, 10, 100, 1},
      // 40 / 47 columns and 20 / 70 lines a foot, trimmed; 14 lines are one page.
      {"trimmed scales", {Bed(0, 10, 0, 10)}, 47, 70, 40, 20, 0.8f, 0.2f, 6.2f, 25, 50, 1, 1},
      // The sections: the whole part of the columns over the plot's 40, plus
      // 0.9. 46 columns are 1.15 sections (two), 42 are 1.05 (one).
      {"1.15 sections are two", {Bed(0, 15, 0, 3)}, 40, 40, 46, 20, 1.1f, 0.5f, 4.5f, 10, 36.363636f, 2, 1, 46},
      {"1.05 sections are one", {Bed(0, 15, 0, 3)}, 40, 40, 42, 20, 1, 0.5f, 5, 10, 40, 1, 1, 42},
      // The pages: the whole part of the garden's lines over 20, plus 0.8. A
      // bed 10 feet deep widens 20 lines to 40, a tenth of a line a foot:
      // 250 feet are 25 lines, 1.25 pages (two); 230 feet 1.15 pages (one).
      {"1.25 pages are two", {Bed(0, 15, 0, 10)}, 40, 250, 40, 40, 1, 0.1f, 5, 50, 40, 1, 2},
      {"1.15 pages are one", {Bed(0, 15, 0, 10)}, 40, 230, 40, 40, 1, 0.1f, 5, 50, 40, 1, 1},
  };
  // clang-format on
  for (const auto& c : cases) {
    const PlotScale s = Scale(c.beds, c.gardenX, c.gardenY, 45, c.askedColumns);
    EXPECT_EQ(s.plotColumns, 40) << c.what;
    EXPECT_EQ(s.totalColumns, c.totalColumns) << c.what;
    EXPECT_EQ(s.totalLines, c.totalLines) << c.what;
    EXPECT_FLOAT_EQ(s.colsPerFoot, c.colsPerFoot) << c.what;
    EXPECT_FLOAT_EQ(s.linesPerFoot, c.linesPerFoot) << c.what;
    EXPECT_FLOAT_EQ(s.feetPerTickAcross, c.tickAcross) << c.what;
    EXPECT_FLOAT_EQ(s.feetPerTickDown, c.tickDown) << c.what;
    EXPECT_FLOAT_EQ(s.feetPerSection, c.feetPerSection) << c.what;
    EXPECT_EQ(s.sectionCount, c.sections) << c.what;
    EXPECT_EQ(s.pageCount, c.pages) << c.what;
    EXPECT_EQ(s.ruler, "+----+----+----+----+----+----+----+----") << c.what;
  }
}

TEST(ComputeScale, ReportsWhatTheOldMachineCouldNotWorkOut) {
  PlotScale s;
  const std::vector<PlotBed> beds = {Bed(0, 15, 0, 3)};
  EXPECT_EQ(ComputeScale(beds, 40, 0, 45, 40, 20, &s), kErrDivisionByZero) << "no garden width";
  EXPECT_EQ(ComputeScale(beds, 0, 40, 45, 40, 20, &s), kErrDivisionByZero) << "no garden length";
  // 5 columns over 500 feet trims to 0 columns a foot.
  EXPECT_EQ(ComputeScale(std::vector<PlotBed>{Bed(0, 500, 0, 40)}, 500, 40, 10, 5, 20, &s), kErrDivisionByZero);
  // A bed a thousandth of a foot deep would need more lines than a count holds.
  EXPECT_EQ(ComputeScale(std::vector<PlotBed>{Bed(0, 15, 1, 1.001f)}, 40, 400, 45, 40, 20, &s), kErrOverflow);
}

TEST(SectionHeader, LabelsEveryFiveColumnsAndTheRuler) {
  const PlotScale s = Scale({Bed(0, 15, 0, 3)}, 40, 40, 45);
  const auto header = SectionHeader(s, 0);
  EXPECT_EQ(header[0], "     0    5   10   15   20   25   30   35");
  EXPECT_EQ(header[1], " 0  +----+----+----+----+----+----+----+----");
}

TEST(SectionHeader, LabelJIsTheEdgePlusJTicks) {
  // 75 columns over 60 feet trims to 1.2 a foot, a tick every 4.1 feet:
  // eleven ticks are 45.1, which 4.1 added up eleven times would come to
  // 45.09999 and show as 45.
  const PlotScale s = Scale({Bed(0, 15, 0, 3)}, 60, 30, 80);
  ASSERT_FLOAT_EQ(s.feetPerTickAcross, 4.1f);
  EXPECT_EQ(SectionHeader(s, 0)[0], "     0  4.1  8.2 12.3 16.4 20.5 24.6 28.7 32.8 36.9   41 45.1 49.2 53.3 57.4");
}

TEST(SectionHeader, ALabelLongerThanFourCharactersGoesOnFromItsFirstFour) {
  // 2 columns a foot: a tick every 2.5 feet; 102.5 shows as 102, and the
  // next label is 102 + 2.5.
  const PlotScale s = Scale({Bed(0, 15, 0, 3)}, 20, 40, 45);
  ASSERT_FLOAT_EQ(s.feetPerTickAcross, 2.5f);
  EXPECT_EQ(SectionHeader(s, 100)[0], "   100  102  104  106  108  110  112  114");
  EXPECT_EQ(SectionHeader(s, 0)[0], "     0  2.5    5  7.5   10 12.5   15 17.5");
}

TEST(PlotPage, MarginLabelsRunOnFromPageToPage) {
  // One line a foot: a label every 5 feet.
  const std::vector<PlotBed> beds = {Bed(0, 15, 0, 3)};
  const PlotScale s = Scale(beds, 40, 40, 45, 40, 40);
  float label = 0;
  const PageLines first = PlotPage(beds, s, 0, 1, &label);
  const PageLines second = PlotPage(beds, s, 0, 2, &label);
  const struct {
    int line;
    const char* first;
    const char* second;
  } margins[] = {{1, "    I", "    I"},  {4, "    I", "    I"},  {5, "   5+", "  25+"},
                 {10, "  10+", "  30+"}, {15, "  15+", "  35+"}, {20, "  20+", "  40+"}};
  for (const auto& m : margins) {
    EXPECT_EQ(first[m.line - 1].substr(0, 5), m.first) << m.line;
    EXPECT_EQ(second[m.line - 1].substr(0, 5), m.second) << m.line;
  }
  for (const std::string& line : first) EXPECT_EQ(line.size(), 45u);
}

TEST(DrawBed, ABedFromZeroToFifteenFeetCoversColumnsTwoToSixteen) {
  // One column and one line a foot; rows a foot apart (a step of 1 line).
  const std::vector<PlotBed> beds = {Bed(0, 15, 0, 3, 1)};
  const PlotScale s = Scale(beds, 40, 20, 45);
  ASSERT_FLOAT_EQ(s.colsPerFoot, 1);
  ASSERT_FLOAT_EQ(s.linesPerFoot, 1);
  float label = 0;
  const PageLines page = PlotPage(beds, s, 0, 1, &label);
  // The bed's top line is line 1; its one row lies half a step below, on
  // 1.5, which goes up to line 2.
  EXPECT_EQ(page[1], "    I  1+++++++++++++" + Blanks(24));
  for (int line : {1, 3, 4, 5}) EXPECT_EQ(page[static_cast<std::size_t>(line - 1)].substr(5), Blanks(40)) << line;
}

TEST(DrawBed, RowsFollowTheRowStepUpToTheBedsRows) {
  // clang-format off
  const struct {
    const char* what;
    float depth;  // feet, at one line a foot
    int16_t rows;
    float rowSpacing;
    std::vector<int> lines;
    float top = 0;  // feet
  } cases[] = {
      {"1 row in 3 lines: half a step below the top line", 3, 1, 12, {2}},
      {"2 rows a line apart: the two lines below the top", 3, 2, 12, {2, 3}},
      {"more rows than lines: only those in the bed", 3, 9, 12, {2, 3, 4}},
      {"a step under 2 lines counts as 1", 3, 4, 20, {2, 3, 4}},
      {"a step of 3 lines (2.9988): 2.4994, then 5.4982", 6, 2, 36, {2, 5}},
      {"no rows", 3, 0, 12, {}},
      // The bed's lines end past 19 of the page's 20: the page's last line
      // is the bed's, so its row at 19.8 is drawn there.
      {"ending on line 19.6 takes line 20", 18.3f, 30, 12, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
       0.3f},
      // Ending on line 19 itself, it keeps that end: no row at 19.8.
      {"ending on line 19 keeps it", 17.7f, 30, 12, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
       0.3f},
  };
  // clang-format on
  for (const auto& c : cases) {
    const std::vector<PlotBed> beds = {Bed(0, 15, c.top, c.top + c.depth, c.rows, c.rowSpacing)};
    const PlotScale s = Scale(beds, 40, 20, 45);
    float label = 0;
    const PageLines page = PlotPage(beds, s, 0, 1, &label);
    for (int line = 1; line <= kPageLines; ++line) {
      const bool row = std::find(c.lines.begin(), c.lines.end(), line) != c.lines.end();
      EXPECT_EQ(page[static_cast<std::size_t>(line - 1)].substr(6, 2), row ? " 1" : "  ")
          << c.what << ", line " << line;
    }
  }
}

TEST(DrawBed, PlantColumnsSpaceThePlusSigns) {
  // Two columns a foot: a bed 5 feet wide covers 10 columns (2 to 11). From
  // 2 plant columns on, each "+" follows the rounded columns less one of
  // blanks; closer plants give a "+" in every column.
  const struct {
    const char* what;
    float plantSpacing;  // inches
    const char* row;     // the bed's ten columns
  } cases[] = {
      // " 1" and three groups of two blanks and "+", cut to 10 characters.
      {"18 inches are 2.9988 columns", 18, " 1  +  +  "},
      {"12.004802 inches are exactly 2 columns", 12.004802f, " 1 + + + +"},
      {"12 inches are 1.9992 columns", 12, " 1++++++++"},
  };
  for (const auto& c : cases) {
    const std::vector<PlotBed> beds = {Bed(0, 5, 0, 2, 1, 12, c.plantSpacing)};
    const PlotScale s = Scale(beds, 20, 20, 45);
    ASSERT_FLOAT_EQ(s.colsPerFoot, 2);
    float label = 0;
    const PageLines page = PlotPage(beds, s, 0, 1, &label);
    EXPECT_EQ(page[1], "    I " + std::string(c.row) + Blanks(29)) << c.what;
  }
}

TEST(DrawBed, TheRowTextIsCutToTheBedsWidthBeforeItFillsTheCells) {
  // One column a foot. Each bed covers w = (x2 - x1) columns from column
  // x1 + 2 and fills the cells from the rounded first column to the rounded
  // last one; its text is cut to round(w) when longer than w and padded
  // while shorter.
  const struct {
    const char* what;
    float x1, x2;
    int number;
    const char* cells;
  } cases[] = {
      {"w 5.1 over 6 cells: cut to 5, a blank after", 0.45f, 5.55f, 10, " 10++ "},
      {"w 5.1 over 6 cells, one digit: the plants fill it", 0.45f, 5.55f, 1, " 1+++ "},
      {"w 4.6 over 5 cells: cut to 5", 0.45f, 5.05f, 10, " 10++"},
      {"w 5 over 5 cells", 0, 5, 10, " 10++"},
  };
  for (const auto& c : cases) {
    const std::vector<PlotBed> beds = {Bed(c.x1, c.x2, 0, 3)};
    const PlotScale s = Scale(beds, 40, 20, 45);
    ASSERT_FLOAT_EQ(s.colsPerFoot, 1);
    float label = 0;
    PageLines page = BlankPage(s, &label);
    DrawBed(beds[0], c.number, s, 0, 1, &page);
    const std::string cells = c.cells;
    EXPECT_EQ(page[1].substr(6, cells.size() + 1), cells + " ") << c.what;
    EXPECT_EQ(page[1].size(), 45u) << c.what;
  }
}

TEST(DrawBed, ABedAcrossTwoSectionsIsDrawnInBoth) {
  // 80 feet at one column a foot, 40 columns a section.
  const std::vector<PlotBed> beds = {Bed(30, 50, 0, 3)};
  const PlotScale s = Scale(beds, 80, 20, 45, 80);
  ASSERT_EQ(s.sectionCount, 2);
  float label = 0;
  const PageLines first = PlotPage(beds, s, SectionFeet(s, 1), 1, &label);
  label = 0;
  const PageLines second = PlotPage(beds, s, SectionFeet(s, 2), 1, &label);
  EXPECT_EQ(first[1], "    I" + Blanks(31) + " 1+++++++");
  EXPECT_EQ(second[1], "    I  1++++++++" + Blanks(29));
}

TEST(DrawBed, ABedOnTheSecondPageOnly) {
  const std::vector<PlotBed> beds = {Bed(0, 15, 25, 28)};
  const PlotScale s = Scale(beds, 40, 40, 45, 40, 40);
  float label = 0;
  const PageLines first = PlotPage(beds, s, 0, 1, &label);
  const PageLines second = PlotPage(beds, s, 0, 2, &label);
  for (const std::string& line : first) EXPECT_EQ(line.substr(5), Blanks(40));
  // Line 26 of the plot is line 6 of the second page; its row is on line 7.
  EXPECT_EQ(second[6].substr(5, 3), "  1");
}

TEST(DrawBed, LinesKeepTheirWidthAtAFractionalScale) {
  // 40 / 14 columns a foot trims to 2.8: bed edges fall between columns.
  const std::vector<PlotBed> beds = {Bed(0.3f, 9.7f, 0, 3, 3), Bed(9.7f, 12.3f, 0, 3, 3), Bed(2.3f, 5.9f, 4, 6, 2)};
  const PlotScale s = Scale(beds, 14, 20, 45);
  ASSERT_FLOAT_EQ(s.colsPerFoot, 2.8f);
  float label = 0;
  const PageLines page = PlotPage(beds, s, 0, 1, &label);
  for (const std::string& line : page) EXPECT_EQ(line.size(), 45u) << line;
  // Bed 1 covers columns 2.84 to 28.16, bed 2 from 29.16 to 35.44: the
  // cells 3 to 28 and 29 to 35.
  EXPECT_EQ(page[1], "    I   1" + std::string(24, '+') + " 2+++++" + Blanks(5));
}

TEST(WholeTextPlot, HeadersThenPagesForEverySection) {
  const std::vector<PlotBed> beds = {Bed(30, 50, 0, 3)};
  const PlotScale s = Scale(beds, 80, 20, 45, 80);
  const std::vector<std::string> lines = WholeTextPlot(beds, s);
  ASSERT_EQ(lines.size(), 2u * (2 + 20));
  EXPECT_EQ(lines[0], "     0    5   10   15   20   25   30   35");
  EXPECT_EQ(lines[22], "    40   45   50   55   60   65   70   75");
  EXPECT_EQ(lines[23], lines[1]);
  EXPECT_EQ(lines[25], "    I  1++++++++" + Blanks(29));
}

}  // namespace
}  // namespace plot
