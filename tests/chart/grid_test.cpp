/*
 * Checks how the chart grid turns a record into text and how typed entries go back into it. The
 * column lists of DimtabDesign, LaytabDesign and DaytabDesign drive both ways: RowText, PrintedRow
 * and CellText read a record's fields through them, and TakeEntry writes one field through a
 * single column. Each test builds its own record, so the tests share no state and can run in any
 * order.
 */
#include "chart/grid.h"

#include <gtest/gtest.h>

#include "chart/chart_modules.h"

namespace plot {
namespace {

std::string PaddedTo79(std::string text) {
  // resize also cuts, so an expected text longer than 79 characters would lose its end without
  // notice; the texts given here are shorter.
  text.resize(79, ' ');
  return text;
}

TEST(GridRow, EachFieldStandsAtItsTabColumn) {
  const DimensionRecord beans{.name = "BEANS",
                              .rowfeetPerPerson = 10,
                              .quantityPer100Feet = 2,
                              .units = "LB",
                              .plantingDepth = 1,
                              .rowSpacing = 24,
                              .plantSpacing = 3};
  // A number starts with a place for its sign. The second field begins at column 15, so 10 has its
  // first digit in column 16, while the minus of -5 below stands in column 15 itself.
  EXPECT_EQ(RowText<DimensionRecord>(beans, DimtabDesign().columns),
            PaddedTo79("BEANS          10        2        LB         1         24        3"));
  const DimensionRecord beets{.name = "BEETS",
                              .rowfeetPerPerson = -5,
                              .quantityPer100Feet = 0.25f,
                              .units = "",
                              .plantingDepth = 0.5f,
                              .rowSpacing = 1.5e7f,
                              .plantSpacing = 0};
  // The empty units leave blanks, a zero still shows as 0, a fraction loses the 0 before its
  // point, and 1.5e7 turns to exponent form.
  EXPECT_EQ(RowText<DimensionRecord>(beets, DimtabDesign().columns),
            PaddedTo79("BEETS         -5         .25                 .5        1.5E+07   0"));

  const LayoutRecord corn{
      .name = "CORN", .plantInNorth = "Y", .vegetableGroup = 2, .perennial = "", .minRows = 4, .maxRowLength = 20};
  EXPECT_EQ(RowText<LayoutRecord>(corn, LaytabDesign().columns),
            PaddedTo79("CORN          Y          2                   4         20"));

  const DatesRecord beans2{
      .name = "BEANS", .springFrom = "515", .springTo = "0601", .fallFrom = "", .fallTo = "0801", .daysToHarvest = 60};
  EXPECT_EQ(RowText<DatesRecord>(beans2, DaytabDesign().columns),
            PaddedTo79("BEANS         515       0601                0801       60"));
}

TEST(GridRow, ANameLongerThanItsColumnIsCutByTheNextField) {
  const DimensionRecord record{.name = "AVERYLONGVEGETABLE", .rowfeetPerPerson = 7};
  // The second field starts at column 15, so 14 letters of the name remain, followed by the blank
  // sign place of the 7.
  EXPECT_EQ(RowText<DimensionRecord>(record, DimtabDesign().columns).substr(0, 26), "AVERYLONGVEGET 7         0");
}

TEST(GridCell, NumbersHaveTheirTrailingBlankTextsStandAsHeld) {
  const auto& columns = DimtabDesign().columns;
  const DimensionRecord beans{.name = "BEANS", .rowfeetPerPerson = 10, .quantityPer100Feet = 0.5f, .units = "LB"};
  EXPECT_EQ(CellText(beans, columns[0]), "BEANS");
  EXPECT_EQ(CellText(beans, columns[1]), " 10 ");
  EXPECT_EQ(CellText(beans, columns[2]), " .5 ");
  EXPECT_EQ(CellText(beans, columns[3]), "LB");
}

TEST(PrintedRow, EndsAfterTheLastFieldOrIsPaddedTo79) {
  const DimensionRecord beans{.name = "BEANS",
                              .rowfeetPerPerson = 10,
                              .quantityPer100Feet = 2,
                              .units = "LB",
                              .plantingDepth = 1,
                              .rowSpacing = 24,
                              .plantSpacing = 18};
  EXPECT_EQ(PrintedRow<DimensionRecord>(beans, DimtabDesign().columns, false),
            "BEANS          10        2        LB         1         24        18");
  const LayoutRecord corn{.name = "CORN", .vegetableGroup = 2, .minRows = 4, .maxRowLength = 20};
  const std::string printed = PrintedRow<LayoutRecord>(corn, LaytabDesign().columns, true);
  EXPECT_EQ(printed.size(), 79u);
  EXPECT_EQ(printed.substr(0, 57), "CORN                     2                   4         20");
}

TEST(TakeEntry, ANumberColumnTakesTheLeadingNumber) {
  const auto& columns = DimtabDesign().columns;
  // The integer column rounds and takes a half upward: 1.5 gives 2, 2.4 gives 2, .5 gives 1. An
  // entry that does not start with a number is stored as 0 and not refused.
  const struct {
    int column;  // 2: rowfeet per person (integer), 3: quantity (real)
    const char* entry;
    float stored;
  } cases[] = {
      {2, "12A", 12},    {2, "1.5", 2},  {2, "2.4", 2},      {2, ".5", 1},     {2, "ABC", 0}, {2, "3E4", 30000},
      {2, "9999", 9999}, {3, "12A", 12}, {3, "1.25", 1.25f}, {3, "1E3", 1000}, {3, "E5", 0},
  };
  for (const auto& c : cases) {
    DimensionRecord record{.name = "BEANS", .rowfeetPerPerson = 10, .quantityPer100Feet = 2};
    // The cases count columns from 1, the column list from 0.
    EXPECT_EQ(TakeEntry(&record, columns[static_cast<std::size_t>(c.column - 1)], c.entry), EntryTaken::Stored)
        << c.entry;
    const float value = c.column == 2 ? record.rowfeetPerPerson : record.quantityPer100Feet;
    EXPECT_FLOAT_EQ(value, c.stored) << c.entry;
  }
}

TEST(TakeEntry, ANumberTheFieldCannotHoldIsRefusedAndTheOldValueKept) {
  const auto& dim = DimtabDesign().columns;
  // The integer field took 3E4 in the test above and refuses 4E4 here, so its limit lies between
  // the two. 4E38 is beyond the largest float, about 3.4E38.
  const struct {
    int column;
    const char* entry;
  } cases[] = {{2, "9E99"}, {2, "4E4"}, {2, "9E9"}, {3, "9E99"}, {6, "4E38"}};
  for (const auto& c : cases) {
    DimensionRecord record{.name = "BEANS", .rowfeetPerPerson = 10, .quantityPer100Feet = 2, .rowSpacing = 24};
    EXPECT_EQ(TakeEntry(&record, dim[static_cast<std::size_t>(c.column - 1)], c.entry), EntryTaken::Refused) << c.entry;
    // The three fields are looked at after each refusal, so a write into a neighbouring field
    // would show as well.
    EXPECT_EQ(record.rowfeetPerPerson, 10);
    EXPECT_FLOAT_EQ(record.quantityPer100Feet, 2);
    EXPECT_FLOAT_EQ(record.rowSpacing, 24);
  }
  DatesRecord dates{.name = "BEANS", .daysToHarvest = 60};
  EXPECT_EQ(TakeEntry(&dates, DaytabDesign().columns[5], "99E99"), EntryTaken::Refused);
  EXPECT_FLOAT_EQ(dates.daysToHarvest, 60);
}

TEST(TakeEntry, ATextColumnTakesTheEntryAsTyped) {
  DatesRecord dates{.name = "BEANS", .springFrom = "0415"};
  // The entry 515 stays three characters long: taking it neither pads it to MMDD nor refuses it.
  EXPECT_EQ(TakeEntry(&dates, DaytabDesign().columns[1], "515"), EntryTaken::Stored);
  EXPECT_EQ(dates.springFrom, "515");
  LayoutRecord layout{.name = "CORN"};
  EXPECT_EQ(TakeEntry(&layout, LaytabDesign().columns[3], "Y"), EntryTaken::Stored);
  EXPECT_EQ(layout.perennial, "Y");
}

}  // namespace
}  // namespace plot
