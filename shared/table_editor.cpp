/*
 * Runs the key loop of a paged table: the session sees a key first, then "/" ends the loop, a
 * cursor key or ENTER commits and moves, and what is left goes to the type callback. The caller
 * owns the cursor. The drawing callbacks are given no position, so the cursor is updated before
 * they run.
 */
#include "shared/table_editor.h"

#include <algorithm>
#include <optional>

#include "platform/keyboard.h"

namespace plot {
namespace {

struct CursorStep {
  int rows = 0;
  int columns = 0;
};

// The move a key makes: the cursor keys one cell, ENTER none.
std::optional<CursorStep> CursorStepOf(std::string_view key) {
  if (key == kKeyUp) return CursorStep{.rows = -1};
  if (key == kKeyDown) return CursorStep{.rows = 1};
  if (key == kKeyLeft) return CursorStep{.columns = -1};
  if (key == kKeyRight) return CursorStep{.columns = 1};
  if (key.size() == 1 && key[0] == kEnter) return CursorStep{};
  return std::nullopt;
}

void Start(TableCursor& cursor, const TableScreen& screen) {
  cursor = TableCursor{};
  screen.start();
}

PastTheEnd Move(Console& con, TableCursor& cursor, CursorStep step, const TableScreen& screen) {
  cursor.row += step.rows;
  cursor.column += step.columns;
  if (cursor.column < 1 || cursor.column > screen.columns) {
    con.Beep();
    cursor.column = std::clamp(cursor.column, 1, screen.columns);
    screen.highlightCell();
    return PastTheEnd::GoOn;
  }
  // Going up from row 1 with top 5 gives row 0, which becomes row 1 with top 4: entry 5 to entry
  // 4.
  if (cursor.row < 1) {
    cursor.row = 1;
    if (cursor.top > 1) {
      --cursor.top;
      screen.drawRows();
    } else {
      con.Beep();
      cursor.column = 1;
      if (!screen.upFromTheFirstGoesOn) {
        screen.highlightCell();
        return PastTheEnd::GoOn;
      }
    }
  }
  // Tested before the scroll, while row may still be one too large: with 10 rows and 10 entries,
  // row 11 is entry 11, and pastTheEnd can put the cursor back so that nothing scrolls.
  if (cursor.Entry() > screen.count()) {
    const PastTheEnd past = screen.pastTheEnd();
    if (past != PastTheEnd::GoOn) return past;
  }
  // Row 11 with top 1 becomes row 10 with top 2, still entry 11.
  if (cursor.row > screen.rows) {
    cursor.row = screen.rows;
    ++cursor.top;
    screen.drawRows();
  }
  screen.highlightCell();
  return PastTheEnd::GoOn;
}

}  // namespace

TableEnd EditTable(Session& s, TableCursor& cursor, const TableScreen& screen) {
  Start(cursor, screen);
  for (;;) {
    const std::string key = s.ReadKey();
    const Taken taken = s.TakeSpecial(key, screen.helpTopic);
    if (taken == Taken::AskAgain) {
      Start(cursor, screen);
      continue;
    }
    if (taken == Taken::Closing) return TableEnd::Closing;
    if (key == "/") return TableEnd::Done;
    const std::optional<CursorStep> step = CursorStepOf(key);
    if (!step) {
      screen.type(key);
      continue;
    }
    // Must come before Move, while the cursor is still on the cell that was typed into.
    screen.commit();
    if (Move(s.console(), cursor, *step, screen) == PastTheEnd::Closing) return TableEnd::Closing;
  }
}

PastTheEnd ShowEndOfEntries(Session& s, TableCursor& cursor, const EndOfEntries& message) {
  s.Highlight(message.row, message.column, message.text);
  s.console().Beep();
  cursor.row = std::max(1, cursor.row - 1);
  cursor.column = 1;
  s.Pause(message.pauseSteps);
  s.Blank(message.row, message.blankFrom, message.blankTo);
  return PastTheEnd::GoOn;
}

}  // namespace plot
