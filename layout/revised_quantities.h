#pragma once

#include <cstdint>
#include <vector>

#include "shared/charts.h"
#include "shared/chosen_vegetables.h"
#include "shared/layout_file.h"

// PLOTSYNC's arithmetic: the row feet, units and people of every bed of a
// layout, worked out from the planting-dimensions chart, as the records of
// the chosen-vegetable file. Nothing here touches the screen.
namespace plot {

// What the chart gives one bed.
struct BedChartValues {
  float quantityPer100Feet = 0;  // at least 0.01 for a vegetable in the chart, else 0
  int16_t rowfeetPerPerson = 0;  // at least 1 for a vegetable in the chart, else 0
};

// Every bed of a record's name (not only the first) takes that record's
// values; a name twice in the chart: the later record wins. A bed whose
// vegetable is not in the chart keeps zeros: its amount is unknown.
std::vector<BedChartValues> ChartValuesOfBeds(const LayoutTable& layout, const std::vector<DimensionRecord>& chart);

// rowfeet x quantity / 100; above 10 only the whole part; then a value whose
// number text (sign included) is longer than 3 characters becomes the value
// of its first 3: 2.5 gives 2, 0.75 gives 0.7, 12.8 gives 12. Counts of 100
// or more keep their whole part (150 stays 150). A positive amount below .1
// never becomes 0: it is rounded to two decimals, and one below .01 is .01
// (0.06 stays .06, 0.0833 gives .08, 0.005 gives .01).
float UnitsToPlant(float rowfeetToPlant, float quantityPer100Feet);

// The row feet of a bed: its width, whatever the order of its corners,
// times its rows. A bed whose x2 is 0 is not placed and has none.
float RowfeetOfBed(const Bed& bed);

// rowfeet / per person + 0.5, rounded to the nearest with halves upward: 20
// row feet at 10 per person feed 3, 25 feed 3, 14 feed 2; 0 per person feed
// 0. Sets *overflow (and gives 0) when the count does not fit 16 bits.
int16_t PeopleToFeed(float rowfeetToPlant, int16_t rowfeetPerPerson, bool* overflow);

// The record of one bed: RowfeetOfBed, units and people as above, "N" for the family flag. A row-feet or units value that is not a
// finite number sets *unitsOverflow and leaves the units 0; a people count
// beyond 16 bits sets *peopleOverflow and leaves the people 0.
struct RevisedBed {
  ChosenVegetableRecord record;
  bool unitsOverflow = false;
  bool peopleOverflow = false;
};
RevisedBed ReviseBed(const Bed& bed, const BedChartValues& chart);

}  // namespace plot
