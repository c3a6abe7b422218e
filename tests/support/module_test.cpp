/*
 * Checks text screens by splitting a screen string into rows at line breaks and rows into cells of
 * whole UTF-8 characters, so that columns count characters and not bytes. The overloads that take
 * a HeadlessPc fetch its Screen() and pass it to the string versions, which also serve screens
 * kept earlier. ScreenLog hooks the flush callback of the PC's link and appends to two parallel
 * vectors, screens and beepsAt, so an index from Find is valid in both. A log must be made before
 * the run it is to record.
 */
#include "tests/support/module_test.h"

#include <algorithm>
#include <sstream>

namespace plot {

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

namespace {

// The characters of UTF-8 text, one string per screen cell.
std::vector<std::string> Cells(std::string_view text) {
  std::vector<std::string> cells;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // A byte of the form 10xxxxxx continues a character and joins the cell before it, so the three
    // bytes of a box character become one cell. At the very start there is no cell to join, and
    // such a byte gets its own.
    if ((byte & 0xC0) == 0x80 && !cells.empty()) cells.back() += text[i];
    else cells.emplace_back(1, text[i]);
  }
  return cells;
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A start equal to the size still gets a pass, which adds an empty last row: "a\n" gives "a" and
  // "", and empty text gives one empty row.
  while (start <= text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::string RowOf(const std::string& screen, int row) {
  const std::vector<std::string> rows = Lines(screen);
  // A row off the screen gives the same empty string as a blank row.
  if (row < 1 || row > static_cast<int>(rows.size())) return {};
  return Trimmed(rows[static_cast<std::size_t>(row - 1)]);
}

testing::AssertionResult TextAt(const std::string& screen, int row, int column, std::string_view text) {
  const std::vector<std::string> rows = Lines(screen);
  if (row < 1 || row > static_cast<int>(rows.size()))
    return testing::AssertionFailure() << "the screen has no row " << row;
  const std::vector<std::string> cells = Cells(rows[static_cast<std::size_t>(row - 1)]);
  const std::vector<std::string> wanted = Cells(text);
  std::string shown;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    const std::size_t at = static_cast<std::size_t>(column - 1) + i;
    // Cells past the end of the row add nothing, so wanting "AB " from a row that ends at "AB"
    // fails.
    shown += at < cells.size() ? cells[at] : "";
  }
  if (shown == text) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "row " << row << ", column " << column << ": expected \"" << text
                                     << "\", the screen has \"" << shown << "\"\nrow " << row << ": \""
                                     << Trimmed(rows[static_cast<std::size_t>(row - 1)]) << "\"";
}

testing::AssertionResult TextAt(const HeadlessPc& pc, int row, int column, std::string_view text) {
  return TextAt(pc.Screen(), row, column, text);
}

void ExpectScreen(const std::string& screen, std::string_view golden, std::source_location where) {
  if (!golden.empty() && golden.front() == '\n') golden.remove_prefix(1);
  std::vector<std::string> expected = Lines(golden);
  // This drops the row left by the line break before the raw string's closing bracket. Just one
  // goes; further blank rows still count as rows of the golden.
  if (!expected.empty() && Trimmed(expected.back()).empty()) expected.pop_back();
  std::vector<std::string> shown = Lines(screen);
  if (!shown.empty() && shown.back().empty()) shown.pop_back();
  auto fail = [&](const std::string& what) {
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << what << "\nThe screen:\n" << screen;
  };
  // The loop below runs over the screen's rows, so golden rows beyond them would go unnoticed
  // without this check.
  if (expected.size() > shown.size()) {
    fail("the golden has " + std::to_string(expected.size()) + " rows, the screen " + std::to_string(shown.size()));
    return;
  }
  for (std::size_t r = 0; r < shown.size(); ++r) {
    const std::vector<std::string> want = Cells(r < expected.size() ? expected[r] : "");
    const std::vector<std::string> have = Cells(shown[r]);
    const std::size_t width = std::max(want.size(), have.size());
    for (std::size_t c = 0; c < width; ++c) {
      const std::string a = c < want.size() ? want[c] : " ";
      const std::string b = c < have.size() ? have[c] : " ";
      if (a == b) continue;
      std::ostringstream why;
      why << "first difference at row " << r + 1 << ", column " << c + 1 << ": the golden has \"" << a
          << "\", the screen \"" << b << "\"\n  golden: \"" << Trimmed(r < expected.size() ? expected[r] : "")
          << "\"\n  screen: \"" << Trimmed(shown[r]) << "\"";
      fail(why.str());
      return;
    }
  }
}

void ExpectScreen(const HeadlessPc& pc, std::string_view golden, std::source_location where) {
  ExpectScreen(pc.Screen(), golden, where);
}

ScreenLog::ScreenLog(HeadlessPc& pc) : pc_(pc), startBeeps_(pc.machine().beepCount) {
  // The callback holds this, so the log has to stay in place for as long as the PC can flush. A
  // second log on the same PC takes the callback over from the first.
  pc.link().onFlush = [this] {
    screens.push_back(pc_.Screen());
    beepsAt.push_back(pc_.machine().beepCount);
    // Called last, so the callback finds the newest screen in screens.back().
    if (onFlush) onFlush();
  };
}

int ScreenLog::Find(std::string_view text, int from) const {
  for (int i = std::max(from, 0); i < static_cast<int>(screens.size()); ++i)
    if (screens[static_cast<std::size_t>(i)].find(text) != std::string::npos) return i;
  return -1;
}

long ScreenLog::BeepsSince(int index) const {
  // A negative index, such as Find's -1 for no match, counts from the making of the log. Other
  // indexes must belong to a kept screen. The end of the span is the live count, not that of the
  // last kept screen.
  const uint32_t from = index < 0 ? startBeeps_ : beepsAt[static_cast<std::size_t>(index)];
  return static_cast<long>(pc_.machine().beepCount) - static_cast<long>(from);
}

std::vector<std::string> ScreenLog::RowChanges(int row) const {
  std::vector<std::string> changes;
  for (const std::string& screen : screens) {
    std::string text = RowOf(screen, row);
    if (changes.empty() || changes.back() != text) changes.push_back(std::move(text));
  }
  return changes;
}

std::vector<std::string> ScreenLog::RowAtBeeps(int row) const {
  std::vector<std::string> rows;
  uint32_t heard = startBeeps_;
  for (std::size_t i = 0; i < screens.size(); ++i) {
    // Several beeps between two flushes give one row, as only a change of the count is looked at.
    if (beepsAt[i] == heard) continue;
    heard = beepsAt[i];
    rows.push_back(RowOf(screens[i], row));
  }
  return rows;
}

std::string HelpTopics(std::initializer_list<std::string_view> codes) {
  std::string text;
  for (std::string_view code : codes) text += "=" + std::string(code) + "\r\nHelp about " + std::string(code) + "\r\n";
  return text;
}

std::string NumberedDimensionChart(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    // Numbers below 10 get a leading zero: 7 is V07, 100 is V100.
    text += (i < 10 ? "V0" : "V") + std::to_string(i) + ", 10 , 2 ,LB, 1 , 24 , 3 \r\n";
  }
  return text;
}

}  // namespace plot
