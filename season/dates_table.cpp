/*
 * Fills a fixed table of vegetables from several sources and turns it back into file records and
 * text rows. Names have to be in the table before TakeChartRecord runs, because it only updates
 * entries it finds, whereas TakeSavedDates can also append. Saved dates survive a later chart
 * pass, which fills only empty ones. EnterDate relies on the days to harvest that the chart pass
 * left in the entry.
 */
#include "season/dates_table.h"

#include <algorithm>

#include "platform/basic_text.h"
#include "season/planting_dates.h"

namespace plot {
namespace {

// Compares exact text, case included. The pointer leads into the table's own array, so appending
// entries does not invalidate it.
DatesEntry* FindEntry(std::string_view name, DatesTable* table) {
  for (int i = 1; i <= table->count; ++i)
    if ((*table)[i].name == name) return &(*table)[i];
  return nullptr;
}

constexpr int kRowWidth = 79;

// Places text into the row so that it starts at the 1-based column; a later
// field overwrites what runs into it.
void Place(std::string* row, int column, const std::string& text) {
  const std::size_t at = static_cast<std::size_t>(column - 1);
  row->replace(at, std::min(text.size(), row->size() - at), text.substr(0, row->size() - at));
}

}  // namespace

bool AddVegetable(std::string name, DatesTable* table) {
  if (table->count == kDatesCapacity) return false;
  // Counting first makes the new count the index of the new entry; index 100 still fits because
  // slot 0 is spare.
  ++table->count;
  (*table)[table->count] = DatesEntry{.name = std::move(name)};
  return true;
}

void TakeSavedDates(const std::vector<DatesFileRecord>& records, DatesTable* table) {
  for (const DatesFileRecord& record : records) {
    DatesEntry* entry = FindEntry(record.name, table);
    if (!entry) {
      // A full table skips this record but not the loop, since a later record may still match an
      // existing entry.
      if (!AddVegetable(record.name, table)) continue;
      entry = &(*table)[table->count];
    }
    entry->plantDate = record.plantDate;
    entry->harvestDate = record.harvestDate;
  }
}

void TakeChartRecord(const DatesRecord& record, Season season, DatesTable* table) {
  DatesEntry* entry = FindEntry(record.name, table);
  if (!entry) return;
  const bool spring = season == Season::Spring;
  entry->suggestedFrom = spring ? record.springFrom : record.fallFrom;
  entry->suggestedTo = spring ? record.springTo : record.fallTo;
  entry->daysToHarvest = record.daysToHarvest;
  if (entry->plantDate.empty()) entry->plantDate = "0";
  if (entry->harvestDate.empty()) entry->harvestDate = "0";
}

std::vector<DatesFileRecord> DatesFileRecords(const DatesTable& table) {
  std::vector<DatesFileRecord> records;
  for (int i = 1; i <= table.count; ++i) records.push_back({table[i].name, table[i].plantDate, table[i].harvestDate});
  return records;
}

void EnterDate(DateColumn column, std::string_view typed, DatesEntry* entry) {
  const std::string date = PadDate(typed);
  if (column == DateColumn::Harvest) {
    entry->harvestDate = date;
    return;
  }
  entry->plantDate = date;
  // The padded zero date stays in the plant column as "0000"; HarvestFrom would turn it into a
  // month and day of 0.
  if (TextToNumber(date) == 0) {
    entry->harvestDate = "0   ";
    return;
  }
  PlantingDates dates = HarvestFrom(date, entry->daysToHarvest);
  entry->plantDate = std::move(dates.plantDate);
  entry->harvestDate = std::move(dates.harvestDate);
}

std::string RegionDigit(std::string_view regionText) {
  return std::string(regionText.size() > 1 ? regionText.substr(1, 1) : regionText);
}

std::string RegionSeasonLine(float region, Season season) {
  return "Region " + NumberText(region) + "  Season " + static_cast<char>(season);
}

std::string DatesRowText(const DatesEntry& entry) {
  std::string row(kRowWidth, ' ');
  // Fields go in from left to right, so a 16-character name loses its last two characters to a
  // suggested date at column 15.
  Place(&row, 1, entry.name);
  Place(&row, 15, entry.suggestedFrom);
  Place(&row, 25, entry.suggestedTo);
  Place(&row, 35, NumberString(entry.daysToHarvest));
  Place(&row, 45, entry.plantDate);
  Place(&row, 55, entry.harvestDate);
  return row;
}

}  // namespace plot
