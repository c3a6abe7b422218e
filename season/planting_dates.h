#pragma once

#include <string>
#include <string_view>

// The planting calendar's date arithmetic. Dates are MMDD texts; every month
// counts 30 days. No screen here.
namespace plot {

// A typed date padded on the left with "0" to four characters:
//   "515" -> "0515"   "0" -> "0000"   "1205" -> "1205"
std::string PadDate(std::string_view typed);

// The whole days of a days-to-harvest value: rounded to the nearest day,
// halves away from zero (55.5 -> 56). A value below 0 has no meaning and
// counts as 0.
long WholeDaysToHarvest(float daysToHarvest);

struct PlantingDates {
  std::string plantDate;    // normalised, MMDD
  std::string harvestDate;  // MMDD
};

// The plant date normalised and the harvest date worked out from it and the
// days to harvest D:
//  1. month m = the first two characters of the plant date, day d = the
//     last two;
//  2. while d > 31: d - 30 (the month stays); while m > 12: m - 12;
//     the plant date becomes m and d ("1305" -> "0105", "0145" -> "0115");
//  3. w = the whole months of D / 30, r = the days left over;
//     m + w and d + r, then m - 12 once when it passed 12;
//  4. while d > 30: d - 30 and m + 1; then while m > 12: m - 12.
// For example 0415 + 60 -> 0615, 0402 + 29 -> 0501 (day 31 is carried),
// 1201 + 90 -> 0301, 1220 + 15 -> 0105, 0415 + 750 -> 0515.
PlantingDates HarvestFrom(std::string_view plantDate, float daysToHarvest);

}  // namespace plot
