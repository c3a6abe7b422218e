#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "shared/session.h"

// The editing screen of a table shown a page of rows at a time (WHAT's
// vegetables, SEASON2's dates, the chart editors' grids): the cursor, its
// moves with the scroll, and the keys. The module draws and takes entries;
// this moves the cursor and decides what each key does.
namespace plot {

struct TableCursor {
  int top = 1;     // the entry on the first table row
  int row = 1;     // the cursor's table row, 1 to the rows shown
  int column = 1;  // the cursor's column, 1 to the table's columns
  int Entry() const { return top + row - 1; }
};

// What a table does once the cursor has come below its last entry.
enum class PastTheEnd {
  GoOn = 0,     // the move goes on: the scroll below the last row, the highlight
  Stop = 1,     // the move ends there with nothing highlighted (a full chart)
  Closing = 2,  // ESC was typed on the way (at a chart editor's new-vegetable prompt)
};

// How the editing ended: "/" (back to the module's menu) or ESC.
enum class TableEnd { Done = 0, Closing = 1 };

// A table's editing screen: its size, its help topic, and what the module
// does at each step.
struct TableScreen {
  std::string_view helpTopic;
  int rows = 10;    // table rows on the screen
  int columns = 1;  // cursor columns
  // WHAT's table: a move up from the first entry beeps and goes on to the
  // check below the last entry, so that in an empty table it ends with the
  // message of the last entry. The other tables stop at the beep.
  bool upFromTheFirstGoesOn = false;
  std::function<int()> count;                    // the entries the table holds now
  std::function<void()> start;                   // the screen drawn, the first cell highlighted
  std::function<void()> drawRows;                // the table rows from the top entry down
  std::function<void()> highlightCell;           // the cell under the cursor
  std::function<void()> commit;                  // what was typed, into the cell the cursor leaves
  std::function<void(const std::string&)> type;  // a key that neither moves nor ends
  std::function<PastTheEnd()> pastTheEnd;
};

// Runs the editing screen: the cursor on the first cell (and again after a
// help, topic helpTopic); each cursor key and ENTER (a move of none) commits
// what was typed and moves the cursor:
//   a column beyond the table's beeps and stays at the edge;
//   above the first row the table scrolls down a row, or at the first entry
//   beeps and goes to the first column;
//   below the last entry pastTheEnd decides;
//   below the last row the table scrolls up a row;
//   then the cell under the cursor is highlighted.
// "/" ends the editing, ESC leads to the closing screen; "!" leaves for MAIN
// through the dispatch; any other key is typed.
TableEnd EditTable(Session& s, TableCursor& cursor, const TableScreen& screen);

// The message of a move below the last entry (WHAT, SEASON2): highlighted
// at its row and column with a beep, held for the pause and blanked over
// columns blankFrom to blankTo; the cursor goes back up a row, to the first
// column.
struct EndOfEntries {
  int row = 0;
  int column = 0;
  std::string_view text;
  long pauseSteps = 0;
  int blankFrom = 0;
  int blankTo = 0;
};
PastTheEnd ShowEndOfEntries(Session& s, TableCursor& cursor, const EndOfEntries& message);

}  // namespace plot
