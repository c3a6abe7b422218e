#pragma once

#include <string>

// The planting calendar's dates as a gardener reads them. The calendar
// holds them as MMDD text ("0415"), "0" (none yet), or as typed; its months
// all count 30 days.
namespace plot {

struct CalendarDay {
  int month = 0;  // 1 to 12
  int day = 0;    // 1 to 31
};

// An MMDD text of four digits (blanks around it ignored) with a month of 1
// to 12 and a day of 1 to 31. False for anything else, "0" included.
bool ReadCalendarDay(const std::string& mmdd, CalendarDay* day);

// "0415" -> "15 Apr". A day past the month's own length (the calendar's
// 30-day months give "0230") runs on into the next month: "2 Mar". No date
// ("0", empty) gives ""; any other text is shown as it stands.
std::string CalendarDate(const std::string& mmdd);

}  // namespace plot
