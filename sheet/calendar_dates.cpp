/*
 * Turns MMDD text into a day and month for display. CalendarDate relies on ReadCalendarDay to
 * check the text, and falls back to the trimmed text or an empty string when that fails.
 */
#include "sheet/calendar_dates.h"

#include <cctype>

#include "platform/basic_text.h"

namespace plot {
namespace {

constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// The year is not known: February has 28 days.
constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  // For blank text, substr would throw if given npos as its start.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

bool ReadCalendarDay(const std::string& mmdd, CalendarDay* day) {
  const std::string text = Trimmed(mmdd);
  if (text.size() != 4) return false;
  for (char ch : text)
    if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
  const int month = (text[0] - '0') * 10 + (text[1] - '0');
  const int dayOfMonth = (text[2] - '0') * 10 + (text[3] - '0');
  // The day is not checked against its month, so "0230" passes and CalendarDate carries it over.
  if (month < 1 || month > 12 || dayOfMonth < 1 || dayOfMonth > 31) return false;
  *day = {.month = month, .day = dayOfMonth};
  return true;
}

std::string CalendarDate(const std::string& mmdd) {
  CalendarDay d;
  if (!ReadCalendarDay(mmdd, &d)) {
    const std::string text = Trimmed(mmdd);
    return text.empty() || TextToNumber(text) == 0 ? std::string() : Cp437ToUtf8(text);
  }
  if (d.day > kMonthDays[d.month - 1]) {
    // "0230" leaves 30 - 28 = 2 in month 3. One subtraction is enough, as a day is at most 31.
    d.day -= kMonthDays[d.month - 1];
    d.month = d.month % 12 + 1;
  }
  return std::to_string(d.day) + " " + kMonths[d.month - 1];
}

}  // namespace plot
