#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/basic_text.h"
#include "shared/row_text.h"

// The grid of a chart editor without the screen: which field each grid
// column shows and where, the text of a row and of the current cell, which
// keys can be typed into a cell, and how a typed entry is taken into its
// field. The three chart editors differ here only by their column tables.
namespace plot {

// Screen rows and columns of the grid.
inline constexpr int kGridRows = 10;      // grid rows 7 to 16
inline constexpr int kGridRowOffset = 6;  // grid row r is screen row 6 + r
inline constexpr int kRowEndColumn = 79;  // a row is written up to column 79

// One column of the grid: the field it shows, the column at which the row
// display writes it (tab column), the column at which its cell is typed and
// highlighted (entry column), and the longest text that can be typed into it
// (0 for the name, which cannot be changed). Exactly one field is named.
template <typename Record>
struct GridColumn {
  int tabColumn = 1;
  int entryColumn = 1;
  std::size_t longestEntry = 0;
  std::string Record::*text = nullptr;
  int16_t Record::*integer = nullptr;
  float Record::*real = nullptr;
};

// A number as the row display writes it: sign position and digits (" 24").
// The current cell shows it in the printed form, with one trailing blank.
template <typename Record>
std::string FieldText(const Record& record, const GridColumn<Record>& column) {
  if (column.text) return record.*column.text;
  if (column.integer) return NumberString(static_cast<float>(record.*column.integer));
  return NumberString(record.*column.real);
}

// The current cell as it is highlighted at its entry column: a text as held,
// a number with its trailing blank (" 24 "), so that it stands one column to
// the right of its place in the row when the entry column is one past the tab
// column.
template <typename Record>
std::string CellText(const Record& record, const GridColumn<Record>& column) {
  if (column.text) return record.*column.text;
  return FieldText(record, column) + " ";
}

// The part of a cell's text written from the column that stays on its row,
// up to column 79: a long name (the chart does not limit it) never runs on
// over the rows below.
inline std::string CutAtRowEnd(int column, std::string text) {
  const int room = std::max(kRowEndColumn - column + 1, 0);
  if (static_cast<int>(text.size()) > room) text.resize(static_cast<std::size_t>(room));
  return text;
}

// One chart entry as a screen row of columns 1 to 79: each field from its tab
// column, blanks between and after. A field longer than its place is cut
// where the next field starts (the last one at column 79).
template <typename Record>
std::string RowText(const Record& record, std::span<const GridColumn<Record>> columns) {
  std::string line(kRowEndColumn, ' ');
  for (std::size_t k = 0; k < columns.size(); ++k) {
    const int from = columns[k].tabColumn;
    const int next = k + 1 < columns.size() ? columns[k + 1].tabColumn : kRowEndColumn + 1;
    if (from > kRowEndColumn || next <= from) continue;
    PlaceText(&line, from, FieldText(record, columns[k]).substr(0, static_cast<std::size_t>(next - from)));
  }
  return line;
}

// The printed line of an entry: laid out as the row display, either padded
// with blanks to column 79 or ended after the last field.
template <typename Record>
std::string PrintedRow(const Record& record, std::span<const GridColumn<Record>> columns, bool padToRowEnd) {
  std::string line = RowText(record, columns);
  if (padToRowEnd || columns.empty()) return line;
  const GridColumn<Record>& last = columns.back();
  const std::size_t end = static_cast<std::size_t>(last.tabColumn - 1) + FieldText(record, last).size();
  if (end < line.size()) line.resize(end);
  return line;
}

enum class EntryTaken {
  Stored,   // the field holds the entry
  Refused,  // a number the field cannot hold; the field keeps its value
};

// Takes a typed entry into the field of a column: a text field as typed, an
// integer field the entry's leading number rounded (halves away from zero),
// a real field the leading number; an entry that is not a number gives 0.
// A number beyond the field (an integer outside -32768 to 32767, a real
// beyond single precision, both possible with an exponent: 9E99) is refused.
template <typename Record>
EntryTaken TakeEntry(Record* record, const GridColumn<Record>& column, std::string_view entry) {
  if (column.text) {
    record->*column.text = std::string(entry);
    return EntryTaken::Stored;
  }
  bool overflow = false;
  const float value = TextToNumber(entry, &overflow);
  if (overflow) return EntryTaken::Refused;
  if (column.real) {
    record->*column.real = value;
    return EntryTaken::Stored;
  }
  const int16_t whole = RoundToInt16(value, &overflow);
  if (overflow) return EntryTaken::Refused;
  record->*column.integer = whole;
  return EntryTaken::Stored;
}

}  // namespace plot
