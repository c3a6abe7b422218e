#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shared/charts.h"
#include "shared/chosen_vegetables.h"

// WHAT's arithmetic: the selection table built from the planting-dimensions
// chart and the garden's earlier choices, how an entry in one column sets the
// other columns of a vegetable, the share of the garden left, and which
// vegetables are saved. Nothing here touches the screen.
namespace plot {

inline constexpr int kSelectionCapacity = kChartCapacity;
// Each row-foot of a vegetable takes this much of the garden (square feet).
inline constexpr float kSquareFeetPerRowfoot = 1.2f;
// The garden assumed while it has no description.
inline constexpr float kAssumedLengthFeet = 40;
inline constexpr float kAssumedWidthFeet = 40;
inline constexpr float kAssumedFamilySize = 3;

enum class EntryColumn : int { People = 1, FeedFamily = 2, Rowfeet = 3, Units = 4 };

// One vegetable of the selection table.
struct SelectionEntry {
  std::string name;
  int16_t rowfeetPerPerson = 1;      // at least 1
  float quantityPer100Feet = 0.01f;  // at least 0.01
  std::string units;
  int16_t peopleToFeed = 0;
  char feedFamily = ' ';  // 'Y' or a blank
  float rowfeetToPlant = 0;
  float unitsToPlant = 0;
};

// Entries 1 to count, in chart order (entry[0] unused).
struct SelectionTable {
  std::array<SelectionEntry, kSelectionCapacity + 1> entry{};
  int count = 0;
  SelectionEntry& operator[](int i) { return entry[static_cast<std::size_t>(i)]; }
  const SelectionEntry& operator[](int i) const { return entry[static_cast<std::size_t>(i)]; }
};

// The table of a chart: its vegetables with nothing chosen, the row-feet per
// person raised to 1 and the quantity per 100 feet raised to 0.01.
void FillFromChart(const ChartTable<DimensionRecord>& chart, SelectionTable* table);

// Gives an earlier choice to every vegetable of that exact name (names not
// in the table are ignored).
void TakeEarlierChoice(const ChosenVegetableRecord& record, SelectionTable* table);
// Gives the garden's earlier choices to the table. The records of a name
// after its first are further beds of the vegetable: their people, row-feet
// and units add to the first's, so no bed's amount is lost when WHAT saves
// one record for the vegetable.
//   BEANS 2 people 15 row-feet 1.5 units, BEANS 1, 6, .6: 3 people, 21, 2.1
void TakeEarlierChoices(const std::vector<ChosenVegetableRecord>& records, SelectionTable* table);

// The garden area the table's row-feet take, in square feet.
float UsedArea(const SelectionTable& table);

// --- the rules that tie the columns together (each reports kOk or kErrOverflow) ---

// rowfeet x quantity / 100; above 10 made whole; cut to 8 characters.
int UnitsFromRowfeet(float rowfeet, float quantityPer100Feet, float* units);
// rowfeet / per person + 0.5, rounded (halves away from zero): 20 row-feet at
// 10 per person feed 3, and 0 row-feet feed 1.
int PeopleFromRowfeet(float rowfeet, int16_t rowfeetPerPerson, int16_t* people);
// The 16-bit product per person x people.
int RowfeetFromPeople(int16_t rowfeetPerPerson, int16_t people, float* rowfeet);
// units / quantity x 100 (0 when the quantity is 0).
int RowfeetFromUnits(float units, float quantityPer100Feet, float* rowfeet);

// A value whose number text (without the trailing blank) is longer than 8
// characters, cut to its first 8: 1234.567 becomes 1234.56. A value in the
// exponent form keeps its exponent and loses mantissa digits instead
// (12345678 becomes 1.2E+07), so the cut never changes its magnitude.
float CutToEightCharacters(float value);

// The step of an entry at which a value did not fit (the error location).
enum class QuantityStep : int {
  None = 0,
  PeopleFromEntry = 1,
  PeopleOfFamily = 2,
  RowfeetFromPeople = 3,
  UnitsFromRowfeet = 4,
  PeopleFromRowfeet = 5,
  RowfeetFromUnits = 6,
  EntryValue = 7,  // the typed number itself is beyond single precision
};

struct EntryResult {
  SelectionEntry vegetable;  // the vegetable after the entry; as it was when a step failed
  int error = 0;             // kErrOverflow when a value did not fit
  QuantityStep failedStep = QuantityStep::None;
  bool rowfeetCut = false;  // the row-feet were cut to 8 characters (the user hears a beep)
};

// Applies a typed entry to a vegetable by the rule of its column:
//   people    -> row-feet from people, units from row-feet
//   family    -> "Y": the family's people, then as above; else all cleared
//   row-feet  -> units and people from row-feet
//   units     -> row-feet from units, people from row-feet
// then cuts the row-feet to 8 characters. A value that does not fit leaves
// the whole vegetable as it was.
EntryResult ApplyEntry(const SelectionEntry& vegetable, EntryColumn column, std::string_view entryText,
                       float familySize);

// The garden area that a change of row-feet adds (negative: frees).
float UsedAreaChange(float oldRowfeet, float newRowfeet);

// 100 - round(used x 100 / garden area), halves away from zero; may be
// negative. Reports kErrDivisionByZero for a garden area of 0 and
// kErrOverflow when the result does not fit 16 bits.
int PercentageLeft(float usedAreaSqFt, float gardenAreaSqFt, int16_t* percent);

// The records to save: the vegetables with row-feet other than 0, in table
// order, at most 50; *tooMany tells whether a 51st had row-feet.
std::vector<ChosenVegetableRecord> RecordsToSave(const SelectionTable& table, bool* tooMany);

}  // namespace plot
