#include "season/dates_table.h"

#include <gtest/gtest.h>

namespace plot {
namespace {

DatesTable TableOf(std::initializer_list<const char*> names) {
  DatesTable table;
  // Entry numbers follow the order of the list, so the first name is table[1]. The result of
  // AddVegetable is dropped, which suits lists far below the limit of 100.
  for (const char* name : names) AddVegetable(name, &table);
  return table;
}

TEST(DatesTable, SavedDatesGoToTheirVegetableOrAreAppended) {
  DatesTable table = TableOf({"BEANS", "CORN", "PEAS"});
  // CORN is entry 2 and gets 0501, then 0510 from its second record. KALE and corn match nothing
  // and are appended as entries 4 and 5, so the count goes from 3 to 5.
  TakeSavedDates({{"CORN", "0501", "0715"},
                  {"KALE", "0301", "0501"},  // no longer chosen: kept at the end
                  {"corn", "0102", "0304"},  // names match exactly, case and all
                  {"PEAS", "", "0   "},
                  {"CORN", "0510", "0724"}},  // a later record wins
                 &table);
  ASSERT_EQ(table.count, 5);
  EXPECT_EQ(table[1].plantDate, "");
  EXPECT_EQ(table[2].plantDate, "0510");
  EXPECT_EQ(table[2].harvestDate, "0724");
  EXPECT_EQ(table[3].harvestDate, "0   ");
  EXPECT_EQ(table[4].name, "KALE");
  EXPECT_EQ(table[4].plantDate, "0301");
  EXPECT_EQ(table[5].name, "corn");
}

TEST(DatesTable, NoEntryPastTheHundredth) {
  DatesTable table;
  // 98 names leave two places: X1 becomes entry 99, X2 entry 100, and X3 is dropped. V5 comes
  // after the table is full, so taking the records must not stop at the first one that finds no
  // room.
  for (int i = 1; i <= 98; ++i) AddVegetable("V" + std::to_string(i), &table);
  TakeSavedDates({{"X1", "0101", "0201"}, {"X2", "0101", "0201"}, {"X3", "0101", "0201"}, {"V5", "0303", "0404"}},
                 &table);
  EXPECT_EQ(table.count, 100);
  EXPECT_EQ(table[100].name, "X2");
  EXPECT_EQ(table[5].plantDate, "0303") << "a known name past the limit still gets its dates";
  EXPECT_FALSE(AddVegetable("X4", &table));
  EXPECT_EQ(table.count, 100);
}

TEST(DatesTable, ChartRecordsGiveTheSeasonsSuggestions) {
  const DatesRecord beans{"BEANS", "0415", "0601", "0720", "0801", 60};
  const DatesRecord corn{"CORN", "0501", "0601", "", "", 75.5f};
  for (Season season : {Season::Spring, Season::Fall}) {
    DatesTable table = TableOf({"BEANS", "CORN", "KALE"});
    table[2].plantDate = "0510";
    TakeChartRecord(beans, season, &table);
    TakeChartRecord(corn, season, &table);
    TakeChartRecord({"TOMATOES", "0501", "0520", "", "", 70}, season, &table);  // not chosen: skipped
    const bool spring = season == Season::Spring;
    EXPECT_EQ(table[1].suggestedFrom, spring ? "0415" : "0720");
    EXPECT_EQ(table[1].suggestedTo, spring ? "0601" : "0801");
    EXPECT_EQ(table[1].daysToHarvest, 60);
    EXPECT_EQ(table[1].plantDate, "0") << "an empty date becomes 0";
    EXPECT_EQ(table[1].harvestDate, "0");
    EXPECT_EQ(table[2].plantDate, "0510") << "a saved date stays";
    EXPECT_EQ(table[2].harvestDate, "0");
    EXPECT_EQ(table[2].suggestedFrom, spring ? "0501" : "");
    EXPECT_FLOAT_EQ(table[2].daysToHarvest, 75.5f);
    // Not in the chart: no suggestions, no days, and the dates stay empty.
    EXPECT_EQ(table[3].suggestedFrom, "");
    EXPECT_EQ(table[3].daysToHarvest, 0);
    EXPECT_EQ(table[3].plantDate, "");
    // A chart name that is not in the table adds no entry, unlike the name in a saved record.
    EXPECT_EQ(table.count, 3);
  }
  // A chart that holds a name twice: the later record's values win.
  DatesTable table = TableOf({"BEANS"});
  TakeChartRecord(beans, Season::Spring, &table);
  TakeChartRecord({"BEANS", "0501", "0515", "", "", 50}, Season::Spring, &table);
  EXPECT_EQ(table[1].suggestedFrom, "0501");
  EXPECT_EQ(table[1].daysToHarvest, 50);
}

TEST(DatesTable, TypedDates) {
  const struct {
    DateColumn column;
    const char* typed;
    const char* plant;
    const char* harvest;
  } cases[] = {
      {DateColumn::Plant, "515", "0515", "0715"},  // 59.6 days count as 60
      {DateColumn::Plant, "0", "0000", "0   "},
      {DateColumn::Plant, "1305", "0105", "0305"},
      {DateColumn::Plant, "145", "0115", "0315"},
      {DateColumn::Harvest, "7", "0401", "0007"},  // the harvest column computes nothing
      {DateColumn::Harvest, "1010", "0401", "1010"},
  };
  for (const auto& c : cases) {
    DatesEntry entry{.name = "BEANS", .daysToHarvest = 59.6f, .plantDate = "0401", .harvestDate = "0531"};
    EnterDate(c.column, c.typed, &entry);
    EXPECT_EQ(entry.plantDate, c.plant) << c.typed;
    EXPECT_EQ(entry.harvestDate, c.harvest) << c.typed;
  }
  // A plant date typed after a harvest date works the harvest date out anew.
  DatesEntry entry{.name = "BEANS", .daysToHarvest = 60};
  EnterDate(DateColumn::Harvest, "1111", &entry);
  EnterDate(DateColumn::Plant, "415", &entry);
  EXPECT_EQ(entry.harvestDate, "0615");
}

TEST(DatesTable, RowsAndHeadLine) {
  const DatesEntry beans{.name = "BEANS",
                         .suggestedFrom = "0415",
                         .suggestedTo = "0601",
                         .daysToHarvest = 60,
                         .plantDate = "0415",
                         .harvestDate = "0615"};
  const std::string row = DatesRowText(beans);
  EXPECT_EQ(row, "BEANS         0415      0601       60       0415      0615" + std::string(21, ' '));
  EXPECT_EQ(row.size(), 79u);
  const DatesEntry odd{.name = "AVERYLONGNAMEXX", .suggestedFrom = "515", .daysToHarvest = 7.5f, .harvestDate = "0   "};
  // The name runs into the next field and is cut by it.
  EXPECT_EQ(DatesRowText(odd),
            "AVERYLONGNAMEX515" + std::string(17, ' ') + " 7.5" + std::string(16, ' ') + "0   " + std::string(21, ' '));
  EXPECT_EQ(RegionSeasonLine(3, Season::Spring), "Region  3   Season S");
  EXPECT_EQ(RegionSeasonLine(7, Season::Fall), "Region  7   Season F");
  const struct {
    const char* text;
    const char* digit;
  } digits[] = {{" 3", "3"}, {"5", "5"}, {" 0", "0"}, {"", ""}};
  for (const auto& d : digits) EXPECT_EQ(RegionDigit(d.text), d.digit) << d.text;
}

}  // namespace
}  // namespace plot
