#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/headless.h"
#include "platform/keyboard.h"

// What the module tests check a headless run with: text at a row and
// column, whole-screen goldens, the screens a module showed on the way (a
// later screen often clears them), the beeps since a point, and a help file
// with a line for each topic. A headless PC with another display or a
// measurable pause is HeadlessPc(DisplayConfig::Mono, 1).
namespace plot {

inline const std::string kEsc = kEscapeText;
inline const std::string kEnterKey = "\r";
inline const std::string kBackspaceKey(1, kBackspace);

// The cells from row, column (both 1-based) on hold text; each character of
// the UTF-8 text is one cell.
//   EXPECT_TRUE(TextAt(pc, 3, 36, "MAIN MENU"));
testing::AssertionResult TextAt(const HeadlessPc& pc, int row, int column, std::string_view text);
// The same on a screen kept earlier (HeadlessPc::Screen, ScreenLog).
testing::AssertionResult TextAt(const std::string& screen, int row, int column, std::string_view text);

// The whole active screen against a golden, a raw string of at most 25
// lines whose first line break is dropped:
//   ExpectScreen(pc, R"(
//   ╔══════╗
//   ...)");
// Trailing blanks do not count, and rows below the golden's last must be
// blank. A difference reports the first differing cell and both rows.
void ExpectScreen(const HeadlessPc& pc, std::string_view golden,
                  std::source_location where = std::source_location::current());
void ExpectScreen(const std::string& screen, std::string_view golden,
                  std::source_location where = std::source_location::current());

// One row (1-based) of a kept screen, with its trailing blanks dropped.
std::string RowOf(const std::string& screen, int row);
// Text with its trailing blanks dropped (a row of HeadlessPc::GraphicsRow).
std::string Trimmed(std::string text);

// What a module showed at each flush point (a key or line wait, a beep, a
// pause, a hand-over), kept from the moment the log is made.
class ScreenLog {
 public:
  explicit ScreenLog(HeadlessPc& pc);

  // The index of the first screen at or after from that holds text, or -1.
  int Find(std::string_view text, int from = 0) const;
  // The beeps heard after the screen at index was kept (index -1: all).
  long BeepsSince(int index) const;
  // A row each time it changed, and the row at each flush that followed a
  // beep (trailing blanks dropped).
  std::vector<std::string> RowChanges(int row) const;
  std::vector<std::string> RowAtBeeps(int row) const;

  std::vector<std::string> screens;
  std::vector<uint32_t> beepsAt;  // the beep count when each screen was kept
  // Called at every flush after the screen is kept, e.g. to type once a
  // prompt is shown.
  std::function<void()> onFlush;

 private:
  HeadlessPc& pc_;
  uint32_t startBeeps_;
};

// A help file with one line, "Help about XY", for each topic code.
std::string HelpTopics(std::initializer_list<std::string_view> codes);

// A planting-dimensions chart of count vegetables V01, V02, ... (V100): each
// 10 row-feet per person, 2 LB per 100 feet, 1 inch deep, rows 24 inches
// apart, plants 3.
std::string NumberedDimensionChart(int count);

}  // namespace plot
