#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "shared/charts.h"
#include "shared/dates_file.h"

// The dates table of the planting calendar: one entry per vegetable with the
// region chart's suggestions for the season and the user's dates, and the
// rules that fill it from the chosen names, the garden's dates file and the
// region chart. No screen here.
namespace plot {

inline constexpr int kDatesCapacity = 100;

enum class Season : char { Spring = 'S', Fall = 'F' };

struct DatesEntry {
  std::string name;
  std::string suggestedFrom;  // MMDD as in the chart
  std::string suggestedTo;
  float daysToHarvest = 0;  // 0 when the vegetable is not in the region chart
  std::string plantDate;    // MMDD, "0", or empty
  std::string harvestDate;  // MMDD, "0", "0" and three blanks, or empty
};

// Entries 1 to count of a table of 100.
struct DatesTable {
  std::array<DatesEntry, kDatesCapacity + 1> entry{};  // entry[0] unused
  int count = 0;
  DatesEntry& operator[](int i) { return entry[static_cast<std::size_t>(i)]; }
  const DatesEntry& operator[](int i) const { return entry[static_cast<std::size_t>(i)]; }
};

// Appends an entry with the name and no dates; false when the table is full.
bool AddVegetable(std::string name, DatesTable* table);

// The garden's saved dates: each record gives its dates to the first entry
// of the same name, or is appended as a new entry (a vegetable no longer
// chosen is kept); records past the 100th entry are ignored.
void TakeSavedDates(const std::vector<DatesFileRecord>& records, DatesTable* table);

// One record of the region chart: the first entry of the same name takes the
// season's suggested dates and the days to harvest, and "0" for a plant or
// harvest date still empty. A record of a vegetable not in the table is
// skipped.
void TakeChartRecord(const DatesRecord& record, Season season, DatesTable* table);

// The records of the dates file, entries 1 to count in order.
std::vector<DatesFileRecord> DatesFileRecords(const DatesTable& table);

enum class DateColumn { Plant = 1, Harvest = 2 };

// A date typed into a cell, padded to four characters. Typed into the
// harvest column it is stored as it is. Typed into the plant column: a date
// of value 0 makes the harvest date "0" and three blanks; any other is
// normalised and the harvest date worked out (HarvestFrom).
void EnterDate(DateColumn column, std::string_view typed, DatesEntry* entry);

// The region's digit in the chart file name: the second character of a
// region text longer than one (" 3" -> "3"), else the text itself.
std::string RegionDigit(std::string_view regionText);

// "Region " + the region as number text + "  Season " + the season letter,
// the head line of the editing screen and of the printout.
std::string RegionSeasonLine(float region, Season season);

// An entry as a table row of the screen and the printout: name from column
// 1, suggested dates at 15 and 25, days to harvest at 35, plant date at 45,
// harvest date at 55, blanks up to column 79. A field that runs into the
// next is cut by it.
std::string DatesRowText(const DatesEntry& entry);

}  // namespace plot
