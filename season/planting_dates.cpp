/*
 * Works out a harvest date by splitting the plant date's text into month and day numbers,
 * normalising them and adding the days as 30-day months. HarvestFrom takes its day from the last
 * two characters, so short input has to go through PadDate first. No year is kept, so month 12
 * wraps to 1.
 */
#include "season/planting_dates.h"

#include <cmath>

#include "platform/basic_text.h"

namespace plot {
namespace {

// Far beyond any crop; keeps the arithmetic in range for absurd values.
constexpr double kDaysLimit = 1e9;

// "while m > 12: m - 12", in one step.
long WrapMonth(long month) { return month > 12 ? (month - 1) % 12 + 1 : month; }

std::string TwoDigits(long value) { return (value < 10 ? "0" : "") + std::to_string(value); }

long ValueOf(std::string_view digits) { return static_cast<long>(TextToNumber(digits)); }

}  // namespace

std::string PadDate(std::string_view typed) {
  std::string date(typed);
  if (date.size() < 4) date.insert(0, 4 - date.size(), '0');
  return date;
}

long WholeDaysToHarvest(float daysToHarvest) {
  const double days = daysToHarvest;
  if (!(days > 0)) return 0;  // negative, or not a number
  // Capped before the cast, since converting a double outside the range of long is undefined.
  return static_cast<long>(std::floor(std::min(days, kDaysLimit) + 0.5));
}

PlantingDates HarvestFrom(std::string_view plantDate, float daysToHarvest) {
  long month = ValueOf(plantDate.substr(0, 2));
  long day = ValueOf(plantDate.size() >= 2 ? plantDate.substr(plantDate.size() - 2) : plantDate);
  while (day > 31) day -= 30;
  month = WrapMonth(month);
  PlantingDates dates;
  dates.plantDate = TwoDigits(month) + TwoDigits(day);

  const long days = WholeDaysToHarvest(daysToHarvest);
  const long wholeMonths = days / 30;
  month += wholeMonths;
  day += days - 30 * wholeMonths;
  if (month > 12) month -= 12;
  // The day is at most 31 + 29 = 60 here, so one carry is enough: 0420 + 45 gives month 5, day 35,
  // then 0605.
  while (day > 30) {
    day -= 30;
    ++month;
  }
  month = WrapMonth(month);
  dates.harvestDate = TwoDigits(month) + TwoDigits(day);
  return dates;
}

}  // namespace plot
