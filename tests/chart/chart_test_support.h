#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/basic_text.h"
#include "platform/host/headless.h"
#include "platform/keyboard.h"

// What the chart tests need around the headless machine: the screens shown
// at each flush point, and the screens at which the machine beeped.
namespace plot::chart_test {

inline const std::string kEnterKey = "\r";
inline const std::string kEsc = kEscapeText;
inline const std::string kBack(1, kBackspace);

// Blue on white and white on blue: the highlight and the normal colour on
// the colour display.
inline constexpr uint8_t kHighlight = 0x71;
inline constexpr uint8_t kNormal = 0x17;

struct ScreenLog {
  explicit ScreenLog(HeadlessPc& pc) : pc_(pc) {
    pc.link().onFlush = [this] {
      screens.push_back(pc_.Screen());
      if (pc_.machine().beepCount != lastBeeps) {
        lastBeeps = pc_.machine().beepCount;
        atBeep.push_back(pc_.Screen());
      }
      if (then) then();
    };
  }
  // Whether a screen shown so far held the text.
  bool Showed(const std::string& text) const {
    for (const std::string& screen : screens)
      if (screen.find(text) != std::string::npos) return true;
    return false;
  }
  // Whether a screen shown so far held these rows, from the given row on
  // (trailing blanks not counted).
  bool ShowedRows(int firstRow, const std::vector<std::string>& rows) const;
  // Whether a screen shown so far held the text at the row and column.
  bool ShowedAt(int row, int column, const std::string& text) const;
  std::vector<std::string> screens;
  std::vector<std::string> atBeep;  // the screen at each beep
  std::function<void()> then;       // called at each flush after recording

 private:
  HeadlessPc& pc_;
  uint32_t lastBeeps = 0;
};

// Row (1-based) of a whole-screen text, trailing blanks dropped.
inline std::string RowOf(const std::string& screen, int row) {
  std::size_t start = 0;
  for (int i = 1; i < row; ++i) start = screen.find('\n', start) + 1;
  std::string line = screen.substr(start, screen.find('\n', start) - start);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

inline bool ScreenLog::ShowedRows(int firstRow, const std::vector<std::string>& rows) const {
  for (const std::string& screen : screens) {
    bool all = true;
    for (std::size_t k = 0; all && k < rows.size(); ++k) all = RowOf(screen, firstRow + static_cast<int>(k)) == rows[k];
    if (all) return true;
  }
  return false;
}

// The text of length cells of a whole-screen text from the row and column.
inline std::string CellsOf(const std::string& screen, int row, int column, int length) {
  std::size_t start = 0;
  for (int i = 1; i < row; ++i) start = screen.find('\n', start) + 1;
  const std::string cells = Utf8ToCp437(screen.substr(start, screen.find('\n', start) - start));
  if (static_cast<std::size_t>(column - 1) >= cells.size()) return {};
  return Cp437ToUtf8(cells.substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(length)));
}

inline bool ScreenLog::ShowedAt(int row, int column, const std::string& text) const {
  const int length = static_cast<int>(Utf8ToCp437(text).size());
  for (const std::string& screen : screens)
    if (CellsOf(screen, row, column, length) == text) return true;
  return false;
}

// The number of lines of a file's text (each ended by CR LF).
inline int LineCount(const std::string& text) {
  int lines = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
  return lines;
}

}  // namespace plot::chart_test
