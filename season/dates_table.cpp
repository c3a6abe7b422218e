/*
 * Fills the table of vegetables, applies typed dates to it and turns its entries into file records
 * and text rows. Saved dates must be taken before the chart records: these never append, so a
 * vegetable known only from the saved dates would otherwise get no suggestions. The days to
 * harvest taken from the chart later drive the harvest date worked out for a typed plant date.
 */
#include "season/dates_table.h"

#include "platform/basic_text.h"
#include "season/planting_dates.h"
#include "shared/row_text.h"

namespace plot {
namespace {

// The pointer goes into the table's fixed array, so appending entries leaves it valid.
DatesEntry* FindEntry(std::string_view name, DatesTable* table) {
  for (int i = 1; i <= table->count; ++i)
    if ((*table)[i].name == name) return &(*table)[i];
  return nullptr;
}

constexpr int kRowWidth = 79;

}  // namespace

bool AddVegetable(std::string name, DatesTable* table) {
  // Tested before counting up, so the last index used is 100, the end of the 101-element array.
  if (table->count == kDatesCapacity) return false;
  ++table->count;
  (*table)[table->count] = DatesEntry{.name = std::move(name)};
  return true;
}

void TakeSavedDates(const std::vector<DatesFileRecord>& records, DatesTable* table) {
  for (const DatesFileRecord& record : records) {
    DatesEntry* entry = FindEntry(record.name, table);
    if (!entry) {
      // Goes on rather than stops when the table is full, as later records may still match entries
      // already there.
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
  // Only empty dates are filled, so saved ones survive.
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
  if (TextToNumber(date) == 0) {
    entry->harvestDate = "0   ";
    return;
  }
  // With 60 days to harvest, a typed "415" is padded to "0415" and gives harvest "0615".
  PlantingDates dates = HarvestFrom(date, entry->daysToHarvest);
  entry->plantDate = std::move(dates.plantDate);
  entry->harvestDate = std::move(dates.harvestDate);
}

std::string RegionDigit(std::string_view regionText) {
  return std::string(regionText.size() > 1 ? regionText.substr(1, 1) : regionText);
}

std::string RegionSeasonLine(float region, Season season) {
  // The enum's values are the letters themselves, so the cast yields S or F.
  return "Region " + NumberText(region) + "  Season " + static_cast<char>(season);
}

std::string DatesRowText(const DatesEntry& entry) {
  std::string row(kRowWidth, ' ');
  PlaceText(&row, 1, entry.name);
  PlaceText(&row, 15, entry.suggestedFrom);
  PlaceText(&row, 25, entry.suggestedTo);
  PlaceText(&row, 35, NumberString(entry.daysToHarvest));
  PlaceText(&row, 45, entry.plantDate);
  PlaceText(&row, 55, entry.harvestDate);
  return row;
}

}  // namespace plot
