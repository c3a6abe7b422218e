/*
 * Does the sums behind choosing how much of each vegetable to plant, with no input or output of
 * its own. A table is first filled from the chart, which wipes it, and only then given the
 * garden's earlier choices. Each typed entry is worked out on a copy of one vegetable, through
 * small converters that return an error code and write their output only on success. The table's
 * row-feet then give the garden area used and decide which vegetables become records to save.
 */
#include "what/quantities.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

#include "platform/basic_text.h"
#include "platform/error_codes.h"

namespace plot {

void FillFromChart(const ChartTable<DimensionRecord>& chart, SelectionTable* table) {
  *table = SelectionTable{};
  // The chart and the table share the same 1-based numbering, so entry i stays the vegetable of
  // chart row i.
  table->count = chart.count;
  for (int i = 1; i <= chart.count; ++i) {
    SelectionEntry& v = (*table)[i];
    v.name = chart[i].name;
    // The floor of 1 keeps rows from the chart out of the zero case in PeopleFromRowfeet; the
    // floor on the next line does the same for RowfeetFromUnits.
    v.rowfeetPerPerson = chart[i].rowfeetPerPerson < 1 ? int16_t{1} : chart[i].rowfeetPerPerson;
    v.quantityPer100Feet = chart[i].quantityPer100Feet < 0.01f ? 0.01f : chart[i].quantityPer100Feet;
    v.units = chart[i].units;
  }
}

void TakeEarlierChoice(const ChosenVegetableRecord& record, SelectionTable* table) {
  for (int i = 1; i <= table->count; ++i) {
    SelectionEntry& v = (*table)[i];
    // The loop goes on after a match, so a name that stands twice in the table receives the choice
    // in both places.
    if (v.name != record.name) continue;
    v.peopleToFeed = record.peopleToFeed;
    v.rowfeetToPlant = record.rowfeetToPlant;
    v.feedFamily = record.feedFamily;
    v.unitsToPlant = record.unitsToPlant;
  }
}

void TakeEarlierChoices(const std::vector<ChosenVegetableRecord>& records, SelectionTable* table) {
  std::set<std::string> taken;
  for (const ChosenVegetableRecord& record : records) {
    // The first record of a name overwrites the entry rather than adding to it. The set starts
    // empty on each call, so applying the same records again does not double the amounts.
    if (taken.insert(record.name).second) {
      TakeEarlierChoice(record, table);
      continue;
    }
    // A further record of the name: another bed of it (PLOTSYNC writes one
    // record a bed). Its amounts add to the vegetable's.
    for (int i = 1; i <= table->count; ++i) {
      SelectionEntry& v = (*table)[i];
      if (v.name != record.name) continue;
      // Added as int because two 16-bit counts can exceed 16 bits: 20000 and 20000 are held at
      // 32767 instead of wrapping negative.
      const int people = int{v.peopleToFeed} + int{record.peopleToFeed};
      v.peopleToFeed = static_cast<int16_t>(std::clamp(people, int{INT16_MIN}, int{INT16_MAX}));
      v.rowfeetToPlant += record.rowfeetToPlant;
      v.unitsToPlant += record.unitsToPlant;
      // The flag cannot be summed, so the last record of the name decides it.
      v.feedFamily = record.feedFamily;
    }
  }
}

float UsedArea(const SelectionTable& table) {
  float area = 0;
  for (int i = 1; i <= table.count; ++i) area += table[i].rowfeetToPlant * kSquareFeetPerRowfoot;
  return area;
}

float CutToEightCharacters(float value) {
  constexpr std::size_t kWidth = 8;
  const std::string text = NumberString(value);
  // A short enough value comes back untouched, which lets ApplyEntry detect a cut by comparing
  // before and after.
  if (text.size() <= kWidth) return value;
  const std::size_t e = text.find('E');
  if (e == std::string::npos) return TextToNumber(std::string_view(text).substr(0, kWidth));
  // Exponent form: drop mantissa digits, keep the exponent.
  const std::string exponent = text.substr(e);
  // An exponent such as E+07 takes 4 of the 8 places, leaving 4 for the mantissa with its sign
  // position.
  std::string mantissa = text.substr(0, kWidth > exponent.size() ? kWidth - exponent.size() : 0);
  if (!mantissa.empty() && mantissa.back() == '.') mantissa.pop_back();
  return TextToNumber(mantissa + exponent);
}

int UnitsFromRowfeet(float rowfeet, float quantityPer100Feet, float* units) {
  float result = rowfeet * quantityPer100Feet / 100;
  if (!std::isfinite(result)) return kErrOverflow;
  // Exactly 10 is left alone, while 12.5 becomes 12. A result of 10 or less keeps its fraction.
  if (result > 10) result = std::floor(result);
  *units = CutToEightCharacters(result);
  return kOk;
}

int PeopleFromRowfeet(float rowfeet, int16_t rowfeetPerPerson, int16_t* people) {
  if (rowfeetPerPerson == 0) {
    *people = 0;
    return kOk;
  }
  bool overflow = false;
  // Kept as the original behaves: the half added before rounding counts one
  // person more for most row-feet, and 0 row-feet feed one person.
  const int16_t result = RoundToInt16(rowfeet / rowfeetPerPerson + 0.5f, &overflow);
  if (overflow) return kErrOverflow;
  *people = result;
  return kOk;
}

int RowfeetFromPeople(int16_t rowfeetPerPerson, int16_t people, float* rowfeet) {
  // Two 16-bit factors cannot overflow an int, so the range test can follow the multiplication:
  // 200 per person for 163 people gives 32600 and fits, for 164 gives 32800 and fails.
  const int product = int{rowfeetPerPerson} * int{people};
  if (product < INT16_MIN || product > INT16_MAX) return kErrOverflow;
  *rowfeet = static_cast<float>(product);
  return kOk;
}

int RowfeetFromUnits(float units, float quantityPer100Feet, float* rowfeet) {
  if (quantityPer100Feet == 0) {
    *rowfeet = 0;
    return kOk;
  }
  // At a quantity of 25 per 100 feet, 5 units need 20 row-feet.
  const float result = units / quantityPer100Feet * 100;
  if (!std::isfinite(result)) return kErrOverflow;
  *rowfeet = result;
  return kOk;
}

EntryResult ApplyEntry(const SelectionEntry& vegetable, EntryColumn column, std::string_view entryText,
                       float familySize) {
  EntryResult result;
  result.vegetable = vegetable;
  SelectionEntry& v = result.vegetable;
  bool valueOverflow = false;
  const float value = TextToNumber(entryText, &valueOverflow);
  // Runs one step; a step that fails ends the entry.
  auto step = [&](QuantityStep which, int error) {
    // The converter has already run when its code arrives here as an argument. Only the first
    // failure is recorded, and the returned flag stops the steps that follow.
    if (result.error == kOk && error != kOk) {
      result.error = error;
      result.failedStep = which;
    }
    return result.error == kOk;
  };
  auto fromPeople = [&] {
    // Row-feet must be set first, since the units are computed from them.
    if (step(QuantityStep::RowfeetFromPeople, RowfeetFromPeople(v.rowfeetPerPerson, v.peopleToFeed, &v.rowfeetToPlant)))
      step(QuantityStep::UnitsFromRowfeet, UnitsFromRowfeet(v.rowfeetToPlant, v.quantityPer100Feet, &v.unitsToPlant));
  };
  // A typed number beyond single precision is the overflow error, not a
  // value to work with.
  if (column != EntryColumn::FeedFamily && valueOverflow) {
    step(QuantityStep::EntryValue, kErrOverflow);
    return result;
  }
  bool overflow = false;
  switch (column) {
    case EntryColumn::People:
      v.peopleToFeed = RoundToInt16(value, &overflow);
      if (step(QuantityStep::PeopleFromEntry, overflow ? kErrOverflow : kOk)) fromPeople();
      break;
    case EntryColumn::FeedFamily:
      // Only a leading capital Y counts; a lower-case y or an empty entry clears the amounts.
      if (!entryText.empty() && entryText[0] == 'Y') {
        v.feedFamily = 'Y';
        v.peopleToFeed = RoundToInt16(familySize, &overflow);
        if (step(QuantityStep::PeopleOfFamily, overflow ? kErrOverflow : kOk)) fromPeople();
      } else {
        v.feedFamily = ' ';
        v.peopleToFeed = 0;
        v.rowfeetToPlant = 0;
        v.unitsToPlant = 0;
      }
      break;
    case EntryColumn::Rowfeet:
      v.rowfeetToPlant = value;
      // With 10 row-feet per person and 50 units per 100 feet, typing 20 gives 10 units and 3
      // people.
      if (step(QuantityStep::UnitsFromRowfeet,
               UnitsFromRowfeet(v.rowfeetToPlant, v.quantityPer100Feet, &v.unitsToPlant)))
        step(QuantityStep::PeopleFromRowfeet, PeopleFromRowfeet(v.rowfeetToPlant, v.rowfeetPerPerson, &v.peopleToFeed));
      break;
    case EntryColumn::Units:
      v.unitsToPlant = value;
      if (step(QuantityStep::RowfeetFromUnits,
               RowfeetFromUnits(v.unitsToPlant, v.quantityPer100Feet, &v.rowfeetToPlant)))
        step(QuantityStep::PeopleFromRowfeet, PeopleFromRowfeet(v.rowfeetToPlant, v.rowfeetPerPerson, &v.peopleToFeed));
      break;
  }
  if (result.error != kOk) {
    // Earlier steps may already have changed the copy, so the whole vegetable is put back.
    result.vegetable = vegetable;
    return result;
  }
  // The cut comes last, so units and people worked out from row-feet rest on the uncut figure.
  const float cut = CutToEightCharacters(v.rowfeetToPlant);
  if (cut != v.rowfeetToPlant) {
    v.rowfeetToPlant = cut;
    result.rowfeetCut = true;
  }
  return result;
}

float UsedAreaChange(float oldRowfeet, float newRowfeet) { return kSquareFeetPerRowfoot * (newRowfeet - oldRowfeet); }

int PercentageLeft(float usedAreaSqFt, float gardenAreaSqFt, int16_t* percent) {
  if (gardenAreaSqFt == 0) return kErrDivisionByZero;
  bool overflow = false;
  // 480 square feet used of 1600 is 30 percent, leaving 70; 2000 used is 125 percent, leaving -25.
  const int16_t usedPercent = RoundToInt16(usedAreaSqFt * 100 / gardenAreaSqFt, &overflow);
  const int left = 100 - int{usedPercent};
  // The range test is needed besides the overflow flag: a used share of -32768 fits 16 bits, but
  // 100 minus it does not.
  if (overflow || left < INT16_MIN || left > INT16_MAX) return kErrOverflow;
  *percent = static_cast<int16_t>(left);
  return kOk;
}

std::vector<ChosenVegetableRecord> RecordsToSave(const SelectionTable& table, bool* tooMany) {
  std::vector<ChosenVegetableRecord> records;
  *tooMany = false;
  for (int i = 1; i <= table.count; ++i) {
    const SelectionEntry& v = table[i];
    if (v.rowfeetToPlant == 0) continue;
    // Tested after the zero check and before the push, so a full list followed only by vegetables
    // without row-feet is not reported as too many.
    if (static_cast<int>(records.size()) == kChosenCapacity) {
      *tooMany = true;
      break;
    }
    // The record takes units before row-feet, the reverse of SelectionEntry; both are floats, so a
    // swap would still compile.
    records.push_back({v.name, v.peopleToFeed, v.unitsToPlant, v.rowfeetToPlant, v.feedFamily});
  }
  return records;
}

}  // namespace plot
