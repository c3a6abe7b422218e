/*
 * Checks the arithmetic that turns an entry in one column of the vegetable table into people,
 * row-feet and units, and what follows from it: the share of the garden left and the records to
 * save. The tests are largely tables of cases run through one function, with inputs built by
 * Vegetable and Chart. Two limits shape the cases: people and the product that gives row-feet must
 * fit 16 bits, -32768 to 32767, and typed amounts must fit single precision. A failure is reported
 * by code, and the values held before must then survive.
 */
#include "what/quantities.h"

#include <gtest/gtest.h>

#include "platform/error_codes.h"

namespace plot {
namespace {

// The two rates are the inputs of the conversions. The amounts stay at SelectionEntry's defaults,
// so a test about earlier amounts sets them afterwards.
SelectionEntry Vegetable(int16_t rowfeetPerPerson, float quantityPer100Feet) {
  SelectionEntry v;
  v.name = "BEANS";
  v.rowfeetPerPerson = rowfeetPerPerson;
  v.quantityPer100Feet = quantityPer100Feet;
  v.units = "LB";
  return v;
}

// Whichever column is typed, the other amounts follow from it. For 25 units at 2 per 100 feet, 25
// / 2 x 100 gives 1250 row-feet; at 18 a person that is 69.4, and with a half added and rounded,
// 70 people.
TEST(ApplyEntry, EachColumnSetsTheOthers) {
  const struct {
    const char* what;
    int16_t perPerson;
    float quantity;
    EntryColumn column;
    const char* entry;
    float family;
    int16_t people;
    float rowfeet;
    float units;
    char feedFamily;
  } cases[] = {
      {"3 people at 10 per person, 2 per 100 feet", 10, 2, EntryColumn::People, "3", 0, 3, 30, 0.6f, ' '},
      {"people are rounded", 10, 2, EntryColumn::People, "2.5", 0, 3, 30, 0.6f, ' '},
      {"25 units at 2 per 100 feet", 18, 2, EntryColumn::Units, "25", 0, 70, 1250, 25, ' '},
      {"1250 row-feet: 25 units, made whole", 18, 2, EntryColumn::Rowfeet, "1250", 0, 70, 1250, 25, ' '},
      {"units above 10 lose their fraction", 10, 1, EntryColumn::Rowfeet, "1150", 0, 116, 1150, 11, ' '},
      {"units up to 10 keep it", 10, 1, EntryColumn::Rowfeet, "950", 0, 96, 950, 9.5f, ' '},
      {"0 units: 0 row-feet and 1 person", 18, 2, EntryColumn::Units, "0", 0, 1, 0, 0, ' '},
      {"20 row-feet at 10 per person feed 3", 10, 2, EntryColumn::Rowfeet, "20", 0, 3, 20, 0.4f, ' '},
      {"the number stops at the second point", 10, 2, EntryColumn::Rowfeet, "3.5.5", 0, 1, 3.5f, 0.07f, ' '},
      {"letters are 0", 10, 2, EntryColumn::Rowfeet, "ABC", 0, 1, 0, 0, ' '},
      {"Y feeds the family", 10, 2, EntryColumn::FeedFamily, "Y", 4, 4, 40, 0.8f, 'Y'},
      {"the family size is rounded", 10, 2, EntryColumn::FeedFamily, "Y", 3.5f, 4, 40, 0.8f, 'Y'},
      {"units cut to 8 characters", 10, 1, EntryColumn::Rowfeet, "123.4567", 0, 13, 123.456f, 1.23456f, ' '},
  };
  // Units come from row-feet x quantity / 100. At 1 per 100 feet, 1150 row-feet give 11.5, kept as
  // 11 because it is above 10, while 950 give 9.5 and stay so.
  for (const auto& c : cases) {
    const EntryResult r = ApplyEntry(Vegetable(c.perPerson, c.quantity), c.column, c.entry, c.family);
    EXPECT_EQ(r.error, kOk) << c.what;
    EXPECT_EQ(r.vegetable.peopleToFeed, c.people) << c.what;
    EXPECT_FLOAT_EQ(r.vegetable.rowfeetToPlant, c.rowfeet) << c.what;
    EXPECT_FLOAT_EQ(r.vegetable.unitsToPlant, c.units) << c.what;
    EXPECT_EQ(r.vegetable.feedFamily, c.feedFamily) << c.what;
  }
}

// The vegetable starts with all its amounts set, so that the clearing shows. A digit or a point is
// no number in this column: it clears the amounts like N does, without an error.
TEST(ApplyEntry, AnythingButYInTheFamilyColumnClearsTheAmounts) {
  SelectionEntry chosen = Vegetable(10, 2);
  chosen.peopleToFeed = 5;
  chosen.rowfeetToPlant = 50;
  chosen.unitsToPlant = 1;
  chosen.feedFamily = 'Y';
  for (const char* entry : {"N", "X", "1", "."}) {
    const EntryResult r = ApplyEntry(chosen, EntryColumn::FeedFamily, entry, 4);
    EXPECT_EQ(r.error, kOk);
    EXPECT_EQ(r.vegetable.peopleToFeed, 0) << entry;
    EXPECT_EQ(r.vegetable.rowfeetToPlant, 0) << entry;
    EXPECT_EQ(r.vegetable.unitsToPlant, 0) << entry;
    EXPECT_EQ(r.vegetable.feedFamily, ' ') << entry;
  }
}

// The typed text is one character too long once the place of the sign is counted, so its last
// digit goes and rowfeetCut tells the caller. The units are 12.3 before the fraction is dropped.
// The same number without its last digit passes uncut.
TEST(ApplyEntry, RowfeetLongerThanEightCharactersAreCut) {
  const EntryResult r = ApplyEntry(Vegetable(10, 1), EntryColumn::Rowfeet, "1234.567", 0);
  EXPECT_EQ(r.error, kOk);
  EXPECT_TRUE(r.rowfeetCut);
  EXPECT_FLOAT_EQ(r.vegetable.rowfeetToPlant, 1234.56f);
  EXPECT_EQ(r.vegetable.peopleToFeed, 124) << "the people come from the row-feet before the cut";
  EXPECT_FLOAT_EQ(r.vegetable.unitsToPlant, 12);
  EXPECT_FALSE(ApplyEntry(Vegetable(10, 1), EntryColumn::Rowfeet, "1234.56", 0).rowfeetCut);
}

TEST(ApplyEntry, AValueThatDoesNotFitLeavesTheVegetableAsItWas) {
  SelectionEntry before = Vegetable(10, 2);
  before.peopleToFeed = 2;
  before.rowfeetToPlant = 20;
  before.unitsToPlant = 0.4f;
  before.feedFamily = 'Y';
  // Each case names the step that must fail, which also fixes the order of the steps. 3E38
  // row-feet are too many for a count of people as well, yet the units fail first: 3E38 x 2 leaves
  // single precision before the division by 100. For 999999 row-feet the units still fit, and the
  // people are what fails. A family of 3277 at 10 a person needs 32770, just past 32767.
  const struct {
    const char* what;
    EntryColumn column;
    const char* entry;
    float family;
    QuantityStep step;
  } cases[] = {
      {"more people than 16 bits hold", EntryColumn::People, "40000", 0, QuantityStep::PeopleFromEntry},
      {"the 16-bit product 10 x 5000", EntryColumn::People, "5000", 0, QuantityStep::RowfeetFromPeople},
      {"a family beyond 16 bits", EntryColumn::FeedFamily, "Y", 40000, QuantityStep::PeopleOfFamily},
      {"a family whose row-feet overflow", EntryColumn::FeedFamily, "Y", 3277, QuantityStep::RowfeetFromPeople},
      {"people from too many row-feet", EntryColumn::Rowfeet, "999999", 0, QuantityStep::PeopleFromRowfeet},
      {"units beyond the single range", EntryColumn::Units, "1E38", 0, QuantityStep::RowfeetFromUnits},
      {"row-feet beyond the single range", EntryColumn::Rowfeet, "3E38", 0, QuantityStep::UnitsFromRowfeet},
      // A typed number single precision cannot hold is itself the overflow.
      {"typed people beyond single precision", EntryColumn::People, "1E39", 0, QuantityStep::EntryValue},
      {"typed row-feet beyond single precision", EntryColumn::Rowfeet, "1E39", 0, QuantityStep::EntryValue},
      {"typed units beyond single precision", EntryColumn::Units, "-1E39", 0, QuantityStep::EntryValue},
  };
  for (const auto& c : cases) {
    const EntryResult r = ApplyEntry(before, c.column, c.entry, c.family);
    EXPECT_EQ(r.error, kErrOverflow) << c.what;
    EXPECT_EQ(r.failedStep, c.step) << c.what;
    EXPECT_EQ(r.vegetable.peopleToFeed, 2) << c.what;
    EXPECT_EQ(r.vegetable.rowfeetToPlant, 20) << c.what;
    EXPECT_FLOAT_EQ(r.vegetable.unitsToPlant, 0.4f) << c.what;
    EXPECT_EQ(r.vegetable.feedFamily, 'Y') << c.what;
  }
  // 3276 x 10 still fits.
  EXPECT_EQ(ApplyEntry(before, EntryColumn::People, "3276", 0).vegetable.rowfeetToPlant, 32760);
}

// A half is added to the quotient and the sum is then rounded, so an exact fit feeds one person
// more: 30 / 10 + 0.5 = 3.5 becomes 4, while 29.9 gives 3.49 and stays 3. No row-feet still give 1
// person, and a rate of 0 gives 0 people instead of a division by zero.
TEST(Rules, PeopleFromRowfeetAddAHalfBeforeRounding) {
  const struct {
    float rowfeet;
    int16_t perPerson;
    int16_t people;
  } cases[] = {{20, 10, 3}, {0, 10, 1}, {25, 10, 3}, {29.9f, 10, 3}, {30, 10, 4}, {100, 0, 0}, {9, 18, 1}};
  for (const auto& c : cases) {
    int16_t people = -1;
    EXPECT_EQ(PeopleFromRowfeet(c.rowfeet, c.perPerson, &people), kOk);
    EXPECT_EQ(people, c.people) << c.rowfeet << " at " << c.perPerson;
  }
}

// The product of rate and people is held to 16 bits at both ends: 18 x 1820 = 32760 fits, 18 x
// 1821 = 32778 does not, and -2 x 16384 lands exactly on the lowest value, which is allowed.
TEST(Rules, RowfeetFromUnitsAndPeople) {
  float rowfeet = -1;
  EXPECT_EQ(RowfeetFromUnits(3, 0, &rowfeet), kOk);
  EXPECT_EQ(rowfeet, 0) << "no quantity per 100 feet gives no row-feet";
  EXPECT_EQ(RowfeetFromUnits(0.6f, 2, &rowfeet), kOk);
  EXPECT_FLOAT_EQ(rowfeet, 30);
  EXPECT_EQ(RowfeetFromPeople(18, 1820, &rowfeet), kOk);
  EXPECT_EQ(rowfeet, 32760);
  EXPECT_EQ(RowfeetFromPeople(18, 1821, &rowfeet), kErrOverflow);
  EXPECT_EQ(RowfeetFromPeople(-2, 16384, &rowfeet), kOk);
  EXPECT_EQ(rowfeet, -32768);
}

// The limit is on the number's text, with its first place kept for a minus or a blank. A number
// shown with an exponent keeps the exponent and loses digits of its fraction, so 12345678 comes
// down to 1.2E+07, whereas 9999999 fills the eight places and is unchanged.
TEST(Rules, CutToEightCharacters) {
  const struct {
    float value;
    float cut;
  } cases[] = {
      {1234.567f, 1234.56f}, {-1234.567f, -1234.56f}, {1234.56f, 1234.56f},
      {9999999, 9999999},    {1.234567f, 1.23456f},   {0.5f, 0.5f},
      {12345678, 12000000},  {1.234567e-5f, 1.2e-5f}, {0, 0},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(CutToEightCharacters(c.value), c.cut) << c.value;
}

// The used share is rounded first, with halves away from zero, and then taken from 100: 8 of 1600
// is 0.5 per cent, counted as 1, which leaves 99, and -8 counts as -1, which leaves 101. More used
// than the garden holds gives a negative share.
TEST(Percentage, LeftOfTheGarden) {
  const struct {
    float used, area;
    int16_t left;
  } cases[] = {
      {120, 1600, 92},                                    // 100 row-feet in 40 by 40: 7.5 per cent used, rounded to 8
      {0, 1600, 100},  {1920, 1600, -20}, {8, 1600, 99},  // 0.5 per cent rounds up
      {-8, 1600, 101}, {1600, 1600, 0},
  };
  for (const auto& c : cases) {
    int16_t left = 0;
    EXPECT_EQ(PercentageLeft(c.used, c.area, &left), kOk);
    EXPECT_EQ(left, c.left) << c.used << " of " << c.area;
  }
  // The 7 stands for the caller's earlier value, which both failures must leave alone. A row-foot
  // takes 1.2 square feet, so going from 30 to 130 row-feet adds 120 and going back takes the same
  // away.
  int16_t left = 7;
  EXPECT_EQ(PercentageLeft(10, 0, &left), kErrDivisionByZero);
  EXPECT_EQ(PercentageLeft(1e9f, 1, &left), kErrOverflow);
  EXPECT_EQ(left, 7) << "untouched when it cannot be worked out";
  EXPECT_FLOAT_EQ(UsedAreaChange(30, 130), 120);
  EXPECT_FLOAT_EQ(UsedAreaChange(130, 30), -120);
}

// The table counts from 1: count is raised before it is used as the index, so the first record
// lands in entry 1 and count is also the index of the last.
ChartTable<DimensionRecord> Chart(std::initializer_list<DimensionRecord> records) {
  ChartTable<DimensionRecord> chart;
  for (const DimensionRecord& r : records) chart[++chart.count] = r;
  return chart;
}

// The rates are raised to at least 1 row-foot a person and 0.01 per 100 feet, so zero and negative
// chart values end up as usable divisors. SMALL shows that a quantity of 0.02, above the minimum,
// is left as it is.
TEST(SelectionTable, FilledFromTheChartWithItsMinimums) {
  const ChartTable<DimensionRecord> chart = Chart({
      {"BEANS", 18, 1, "LB", 1, 21, 3},
      {"ZERO", 0, 0, "", 0, 0, 0},
      {"NEG", -3, 0.005f, "OZ", 0, 0, 0},
      {"SMALL", 1, 0.02f, "OZ", 0, 0, 0},
  });
  SelectionTable table;
  table[1].peopleToFeed = 9;  // whatever was there goes
  FillFromChart(chart, &table);
  ASSERT_EQ(table.count, 4);
  EXPECT_EQ(table[1].name, "BEANS");
  EXPECT_EQ(table[1].units, "LB");
  EXPECT_EQ(table[1].peopleToFeed, 0);
  EXPECT_EQ(table[1].feedFamily, ' ');
  const struct {
    int index;
    int16_t perPerson;
    float quantity;
  } expected[] = {{1, 18, 1}, {2, 1, 0.01f}, {3, 1, 0.01f}, {4, 1, 0.02f}};
  for (const auto& e : expected) {
    EXPECT_EQ(table[e.index].rowfeetPerPerson, e.perPerson) << e.index;
    EXPECT_FLOAT_EQ(table[e.index].quantityPer100Feet, e.quantity) << e.index;
  }
}

// A name that stands twice in the chart takes the choice in both places, and both count in the
// area: 2 x 60 row-feet x 1.2 = 144. A name the chart does not have is passed over.
TEST(SelectionTable, EarlierChoicesGoToEveryVegetableOfThatExactName) {
  SelectionTable table;
  FillFromChart(
      Chart({{"BEANS", 18, 1, "LB", 1, 21, 3}, {"PEAS", 10, 1, "LB", 1, 21, 3}, {"BEANS", 10, 2, "OZ", 1, 21, 3}}),
      &table);
  TakeEarlierChoice({"BEANS", 6, 3, 60, 'Y'}, &table);
  TakeEarlierChoice({"peas", 2, 1, 20, ' '}, &table);
  TakeEarlierChoice({"CORN", 2, 1, 20, ' '}, &table);
  for (int i : {1, 3}) {
    EXPECT_EQ(table[i].peopleToFeed, 6);
    EXPECT_FLOAT_EQ(table[i].unitsToPlant, 3);
    EXPECT_FLOAT_EQ(table[i].rowfeetToPlant, 60);
    EXPECT_EQ(table[i].feedFamily, 'Y');
  }
  EXPECT_EQ(table[2].rowfeetToPlant, 0) << "names differing in case do not match";
  EXPECT_FLOAT_EQ(UsedArea(table), 144);
}

// BEANS has two records, of 15 and 6 row-feet, which add up to 21. The people of PEAS would come
// to 64000 and are held at 32767, while its row-feet still add up to 10, so the area is that of 31
// row-feet.
TEST(SelectionTable, FurtherRecordsOfANameAreFurtherBedsWhoseAmountsAddUp) {
  SelectionTable table;
  FillFromChart(Chart({{"BEANS", 10, 2, "LB", 1, 24, 3}, {"PEAS", 10, 2, "LB", 1, 24, 3}}), &table);
  TakeEarlierChoices(
      {{"BEANS", 2, 1.5f, 15, 'N'}, {"PEAS", 32000, 1, 5, 'N'}, {"BEANS", 1, .6f, 6, 'N'}, {"PEAS", 32000, 1, 5, 'N'}},
      &table);
  EXPECT_EQ(table[1].peopleToFeed, 3);
  EXPECT_FLOAT_EQ(table[1].rowfeetToPlant, 21);
  EXPECT_FLOAT_EQ(table[1].unitsToPlant, 2.1f);
  EXPECT_EQ(table[1].feedFamily, 'N');
  EXPECT_EQ(table[2].peopleToFeed, INT16_MAX) << "people beyond a 16-bit count stay at its largest";
  EXPECT_FLOAT_EQ(table[2].rowfeetToPlant, 10);
  EXPECT_FLOAT_EQ(UsedArea(table), 31 * 1.2f);
  // One record a name is taken as it stands.
  SelectionTable one;
  FillFromChart(Chart({{"BEANS", 10, 2, "LB", 1, 24, 3}}), &one);
  TakeEarlierChoices({{"BEANS", 6, 3, 60, 'Y'}}, &one);
  EXPECT_EQ(one[1].peopleToFeed, 6);
  EXPECT_FLOAT_EQ(one[1].rowfeetToPlant, 60);
  EXPECT_EQ(one[1].feedFamily, 'Y');
}

// A vegetable is saved when its row-feet are not zero, whatever its people say. tooMany starts as
// true to show that the call clears it as well as sets it.
TEST(Saving, OnlyRowfeetCountAndAtMostFifty) {
  SelectionTable table;
  table.count = 60;
  for (int i = 1; i <= 60; ++i) table[i].name = "V" + std::to_string(i);
  table[1].peopleToFeed = 3;  // people but no row-feet: not saved
  table[2].rowfeetToPlant = 0.5f;
  table[2].unitsToPlant = 0.2f;
  bool tooMany = true;
  std::vector<ChosenVegetableRecord> records = RecordsToSave(table, &tooMany);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_FALSE(tooMany);
  EXPECT_EQ(records[0].name, "V2");
  EXPECT_FLOAT_EQ(records[0].rowfeetToPlant, 0.5f);
  EXPECT_FLOAT_EQ(records[0].unitsToPlant, 0.2f);

  // V2 to V51 make exactly 50, which is still allowed. V55 with -5 row-feet counts too and is the
  // one left out, so the list still ends at V51.
  for (int i = 3; i <= 51; ++i) table[i].rowfeetToPlant = 10;  // 50 with row-feet
  records = RecordsToSave(table, &tooMany);
  EXPECT_EQ(records.size(), 50u);
  EXPECT_FALSE(tooMany);
  table[55].rowfeetToPlant = -5;  // the 51st
  records = RecordsToSave(table, &tooMany);
  EXPECT_EQ(records.size(), 50u);
  EXPECT_TRUE(tooMany);
  EXPECT_EQ(records.back().name, "V51");
}

}  // namespace
}  // namespace plot
