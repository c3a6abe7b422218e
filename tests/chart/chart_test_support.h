#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/module_test.h"

// What the chart tests add to the module-test harness.
namespace plot::chart_test {

// Blue on white and white on blue: the highlight and the normal colour on
// the colour display.
inline constexpr uint8_t kHighlight = 0x71;
inline constexpr uint8_t kNormal = 0x17;

inline std::string Repeat(const std::string& key, int times) {
  std::string keys;
  for (int i = 0; i < times; ++i) keys += key;
  return keys;
}

// The number of lines of a file's text (each ended by CR LF).
inline int LineCount(const std::string& text) {
  int lines = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
  return lines;
}

// Whether a screen of the log held the text at the row and column.
inline bool ShowedAt(const ScreenLog& log, int row, int column, std::string_view text) {
  for (const std::string& screen : log.screens)
    if (TextAt(screen, row, column, text)) return true;
  return false;
}

// Whether a screen of the log held these rows from firstRow on (trailing
// blanks not counted).
inline bool ShowedRows(const ScreenLog& log, int firstRow, const std::vector<std::string>& rows) {
  for (const std::string& screen : log.screens) {
    bool all = true;
    for (std::size_t k = 0; all && k < rows.size(); ++k) all = RowOf(screen, firstRow + static_cast<int>(k)) == rows[k];
    if (all) return true;
  }
  return false;
}

}  // namespace plot::chart_test
