#pragma once

#include <string>
#include <string_view>

#include "tests/support/module_test.h"

// Looking up the screens a ScreenLog kept.
namespace plot {

// The first screen the log kept that holds text ("" when none does).
inline std::string ScreenWith(const ScreenLog& log, std::string_view text) {
  const int i = log.Find(text);
  return i < 0 ? std::string() : log.screens[static_cast<std::size_t>(i)];
}

// How many of the kept screens hold text.
inline int ScreensWith(const ScreenLog& log, std::string_view text) {
  int n = 0;
  for (const std::string& screen : log.screens) n += screen.find(text) != std::string::npos;
  return n;
}

}  // namespace plot
