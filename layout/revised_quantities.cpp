#include "layout/revised_quantities.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/basic_text.h"

namespace plot {
namespace {

// The least quantity per 100 feet of a vegetable in the chart.
constexpr float kLeastQuantityPer100Feet = 0.01f;
// The least amount of a positive count of units: less would be written 0.
constexpr float kLeastUnits = 0.01f;

}  // namespace

std::vector<BedChartValues> ChartValuesOfBeds(const LayoutTable& layout, const std::vector<DimensionRecord>& chart) {
  std::vector<BedChartValues> values(static_cast<std::size_t>(layout.count) + 1);  // [0] unused
  for (const DimensionRecord& record : chart) {
    for (int i = 1; i <= layout.count; ++i) {
      if (layout[i].name != record.name) continue;
      BedChartValues& v = values[static_cast<std::size_t>(i)];
      // No vegetable of the chart counts less than 0.01 per 100 feet.
      v.quantityPer100Feet = std::max(record.quantityPer100Feet, kLeastQuantityPer100Feet);
      v.rowfeetPerPerson = std::max<int16_t>(record.rowfeetPerPerson, 1);
    }
  }
  return values;
}

float UnitsToPlant(float rowfeetToPlant, float quantityPer100Feet) {
  float units = rowfeetToPlant * quantityPer100Feet / 100;
  if (units > 10) units = std::floor(units);
  // The cut to three characters would make 150 units 15.
  if (units >= 100) return units;
  // The cut would make a small amount 0 (.06 gives .0): the gardener would
  // buy nothing.
  if (units > 0 && units < 0.1f) return std::max(std::round(units * 100) / 100, kLeastUnits);
  const std::string text = NumberString(units);
  if (text.size() <= 3) return units;
  // An exponent form below 1 is a value below .01: its first 3 characters
  // would read as the mantissa.
  if (std::fabs(units) < 1 && text.find('E') != std::string::npos) return 0;
  return TextToNumber(text.substr(0, 3));
}

float RowfeetOfBed(const Bed& bed) {
  if (bed.x2 == 0) return 0;
  return std::fabs(bed.x2 - bed.x1) * static_cast<float>(bed.rows);
}

int16_t PeopleToFeed(float rowfeetToPlant, int16_t rowfeetPerPerson, bool* overflow) {
  *overflow = false;
  // Zero is the default of a bed whose vegetable the chart lacks; it must not reach the division.
  if (rowfeetPerPerson == 0) return 0;
  const float people = std::floor(rowfeetToPlant / static_cast<float>(rowfeetPerPerson) + 0.5f + 0.5f);
  // Written as a negated range test so that NaN, which fails both comparisons, counts as overflow
  // before the cast.
  if (!(people >= std::numeric_limits<int16_t>::min() && people <= std::numeric_limits<int16_t>::max())) {
    *overflow = true;
    return 0;
  }
  return static_cast<int16_t>(people);
}

RevisedBed ReviseBed(const Bed& bed, const BedChartValues& chart) {
  RevisedBed revised;
  ChosenVegetableRecord& r = revised.record;
  r.name = bed.name;
  r.feedFamily = 'N';
  r.rowfeetToPlant = RowfeetOfBed(bed);
  const float units = UnitsToPlant(r.rowfeetToPlant, chart.quantityPer100Feet);
  if (std::isfinite(r.rowfeetToPlant) && std::isfinite(units)) r.unitsToPlant = units;
  else revised.unitsOverflow = true;
  r.peopleToFeed = PeopleToFeed(r.rowfeetToPlant, chart.rowfeetPerPerson, &revised.peopleOverflow);
  return revised;
}

}  // namespace plot
