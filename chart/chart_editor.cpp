#include "chart/chart_editor.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/error_codes.h"
#include "shared/charts.h"
#include "shared/session.h"
#include "shared/table_editor.h"

namespace plot {
namespace {

constexpr int kFirstGridRow = kGridRowOffset + 1;
constexpr int kLastGridRow = kGridRowOffset + kGridRows;
constexpr int kMenuMessageRow = 17;
constexpr int kMessageRow = 18;
constexpr int kMessageBlankToColumn = 78;
constexpr int kFirstHintRow = 21;
constexpr int kScreenColumns = 80;
constexpr int kFirstMenuLineRow = 7;
constexpr int kMenuColumn = 25;

// Error locations of the editor's guarded steps.
enum Location : int {
  kLocSave = 200,
  kLocPrintHead = 300,
  kLocPrintRow = 310,
  kLocPrintClose = 320,
  kLocChartMenu = 400,
  kLocMainMenu = 410,
};

template <typename Record>
class ChartEditor {
 public:
  ChartEditor(Pc& pc, const ChartDesign<Record>& design)
      : pc_(pc), con_(pc.console), s_(pc), looks_(design.looks), columns_(design.columns) {}
  [[noreturn]] void Run();

 private:
  enum class Screen { RegionPrompt = 0, Menu = 1, Editing = 2, Print = 3, Closing = 4 };
  enum class Target { ChartMenu = 0, MainMenu = 1 };
  // The session's dispatch of "?", "!" and ESC; ESC also makes MAIN the
  // way out.
  Taken TakeSpecial(const std::string& entry, std::string_view helpTopic) {
    const Taken taken = s_.TakeSpecial(entry, helpTopic);
    if (taken == Taken::Closing) target_ = Target::MainMenu;
    return taken;
  }

  // start, regions and the menu
  void Start();
  void LoadTheChart();
  [[noreturn]] void CannotEdit(const char* text);
  Screen RegionPrompt();
  Screen Menu();
  void DrawMenu();

  // the editing screen
  Screen EditingScreen();
  void StartEditing();
  void ScreenHead();
  void ShowHints();
  void GridRedraw();
  void WriteRow(int entry, int screenRow);
  void ShowCurrentCell(int entry);
  void ShowTyping();
  void Typing(const std::string& key);
  PastTheEnd PastTheLastEntry();
  std::string NewVegetablePrompt();
  void Commit(int entry, int gridRow);
  void TableFull();

  // closing, saving and leaving
  Screen ClosingScreen();
  void SaveIfEdited();
  [[noreturn]] void Leave();
  void GuardedHandOver(std::string_view fileName, int location);

  // the printout
  Screen PrintScreen();
  void PrintChart();

  std::string ChartFile() const {
    return looks_.regions ? DatesChartFile(region_.empty() ? 0 : region_[0] - '0') : looks_.chartFile;
  }
  int LastColumn() const { return static_cast<int>(columns_.size()); }
  const GridColumn<Record>& Column(int column) const { return columns_[static_cast<std::size_t>(column - 1)]; }
  long PauseSteps() const { return s_.profile().pauseSteps; }

  Pc& pc_;
  Console& con_;
  Session s_;
  const ChartLooks& looks_;
  std::span<const GridColumn<Record>> columns_;
  std::unique_ptr<ChartTable<Record>> chart_ = std::make_unique<ChartTable<Record>>();
  std::string region_;  // "1" to "7", empty until the first choice
  Target target_ = Target::ChartMenu;
  bool chartEdited_ = false;  // the editing screen was entered since the last save

  // the grid
  TableCursor cursor_;
  int entryColumn_ = 1;  // screen column of the cell being typed
  std::string buffer_;   // typed into the cell and not yet taken
};

// --- start, regions and the menu -----------------------------------------------------

template <typename Record>
void ChartEditor<Record>::Run() {
  Start();
  Screen next = looks_.regions ? Screen::RegionPrompt : Screen::Menu;
  for (;;) {
    switch (next) {
      case Screen::RegionPrompt: next = RegionPrompt(); break;
      case Screen::Menu: next = Menu(); break;
      case Screen::Editing: next = EditingScreen(); break;
      case Screen::Print: next = PrintScreen(); break;
      case Screen::Closing: next = ClosingScreen(); break;
    }
  }
}

template <typename Record>
void ChartEditor<Record>::Start() {
  con_.FunctionKeyLine(false);
  if (looks_.bindF10) pc_.keyboard.BindF10("X");
  s_.DisplaySetup();
  s_.trap().Clear();
  if (!looks_.regions) LoadTheChart();
}

template <typename Record>
void ChartEditor<Record>::LoadTheChart() {
  const ChartLoad load = LoadChart(pc_.disk, ChartFile(), chart_.get());
  // A region's chart must be there. A missing chart of the others starts
  // empty and saving creates it; one that is there but cannot be read (no
  // permission, too large, a read error) is not edited, as saving the
  // empty table would replace it.
  if (load.openError != kOk && (looks_.regions || load.openError != kErrFileNotFound))
    CannotEdit(looks_.regions ? "REGION NOT FOUND" : "CHART CANNOT BE READ, LEFT AS IT IS");
  // Saving a chart cut to 100 entries would drop the rest of the file.
  if (load.overflow) CannotEdit("CHART HOLDS MORE THAN 100 VEGETABLES");
}

template <typename Record>
void ChartEditor<Record>::CannotEdit(const char* text) {
  con_.PrintLine(text);
  s_.Pause(PauseSteps());
  Leave();
}

template <typename Record>
typename ChartEditor<Record>::Screen ChartEditor<Record>::RegionPrompt() {
  for (;;) {
    con_.Clear();
    s_.DrawFrame();
    con_.PrintAt(5, kMenuColumn, looks_.title);
    con_.PrintAt(7, kMenuColumn, "Please enter the region (1-7)");
    con_.Locate(8, kMenuColumn);
    con_.PrintLine("you wish to modify");
    const std::string key = s_.ReadKey();
    const Taken taken = TakeSpecial(key, "RG");
    if (taken == Taken::Closing) return Screen::Closing;
    if (taken == Taken::AskAgain) continue;
    if (key < "1" || key > "7") {
      s_.Message(kMessageRow, 1, "Region must be 1 thru 7", PauseSteps(), kMessageBlankToColumn);
      continue;
    }
    // The region already loaded keeps its table, edits included.
    if (key != region_) {
      region_ = key;
      LoadTheChart();
    }
    return Screen::Menu;
  }
}

template <typename Record>
void ChartEditor<Record>::DrawMenu() {
  con_.Clear();
  s_.DrawFrame();
  con_.PrintAt(looks_.titleRow, kMenuColumn, looks_.title);
  if (looks_.regions) con_.PrintAt(looks_.titleRow + 1, 13, "Region " + region_);
  int row = kFirstMenuLineRow;
  for (const MenuLine& line : looks_.menu) {
    con_.PrintAt(row, kMenuColumn, line.text);
    row += 2;
  }
  con_.PrintAt(row, kMenuColumn, "Press the number of your choice");
}

template <typename Record>
typename ChartEditor<Record>::Screen ChartEditor<Record>::Menu() {
  DrawMenu();
  for (;;) {
    const std::string key = s_.ReadKey();
    const Taken taken = TakeSpecial(key, "MN");
    if (taken == Taken::Closing) return Screen::Closing;
    if (taken == Taken::AskAgain) return Screen::Menu;
    const std::size_t choice = key.size() == 1 ? static_cast<std::size_t>(key[0] - '1') : looks_.menu.size();
    if (choice < looks_.menu.size()) {
      switch (looks_.menu[choice].action) {
        case MenuAction::Modify: return Screen::Editing;
        case MenuAction::Print: return Screen::Print;
        case MenuAction::ChangeRegions:
          SaveIfEdited();
          s_.trap().Clear();
          target_ = Target::ChartMenu;
          return Screen::RegionPrompt;
        case MenuAction::ToChartMenu: target_ = Target::ChartMenu; return Screen::Closing;
        case MenuAction::ToMainMenu: target_ = Target::MainMenu; return Screen::Closing;
      }
    }
    // Kept as the original behaves: the message names four choices in every
    // editor, its blanking takes the frame's bar, and the prompt comes back
    // on the next row.
    s_.RefuseMenuKey(kMenuMessageRow, "Please enter 1 or 2 or 3 or 4", kMessageBlankToColumn);
  }
}

// --- the editing screen ------------------------------------------------------------------

template <typename Record>
typename ChartEditor<Record>::Screen ChartEditor<Record>::EditingScreen() {
  const TableEnd end = EditTable(s_, cursor_,
                                 {.helpTopic = "CH",
                                  .rows = kGridRows,
                                  .columns = LastColumn(),
                                  .count = [this] { return chart_->count; },
                                  .start = [this] { StartEditing(); },
                                  .drawRows = [this] { GridRedraw(); },
                                  .highlightCell = [this] { ShowCurrentCell(cursor_.Entry()); },
                                  .commit = [this] { Commit(cursor_.Entry(), cursor_.row); },
                                  .type = [this](const std::string& key) { Typing(key); },
                                  .pastTheEnd = [this] { return PastTheLastEntry(); }});
  // "/" goes back to the menu; what was typed into the cell and not yet
  // taken is dropped. ESC makes MAIN the way out.
  if (end == TableEnd::Done) return Screen::Menu;
  target_ = Target::MainMenu;
  return Screen::Closing;
}

// The screen with the cursor on the first cell, also after a help.
template <typename Record>
void ChartEditor<Record>::StartEditing() {
  chartEdited_ = true;
  ScreenHead();
  GridRedraw();
  ShowCurrentCell(cursor_.Entry());
  entryColumn_ = 1;
  buffer_.clear();
}

template <typename Record>
void ChartEditor<Record>::ScreenHead() {
  con_.Clear();
  int row = looks_.headRow;
  for (const char* line : looks_.screenHead) con_.PrintAt(row++, 1, line);
  ShowHints();
  for (int r = kFirstGridRow; r <= kLastGridRow; ++r) s_.Blank(r, 1, looks_.gridBlankToColumn);
}

template <typename Record>
void ChartEditor<Record>::ShowHints() {
  con_.PrintAt(kFirstHintRow, 20, "Use Cursor Keys and make entries");
  con_.PrintAt(kFirstHintRow + 1, 20, "Press    /    key when done with entries");
}

template <typename Record>
void ChartEditor<Record>::GridRedraw() {
  const int last = std::min(cursor_.top + kGridRows - 1, chart_->count);
  for (int i = cursor_.top; i <= last; ++i) WriteRow(i, kGridRowOffset + i - cursor_.top + 1);
}

template <typename Record>
void ChartEditor<Record>::WriteRow(int entry, int screenRow) {
  con_.PrintAt(screenRow, 1, RowText<Record>((*chart_)[entry], columns_));
}

template <typename Record>
void ChartEditor<Record>::ShowCurrentCell(int entry) {
  const GridColumn<Record>& column = Column(cursor_.column);
  s_.Highlight(kGridRowOffset + cursor_.row, column.entryColumn,
               CutAtRowEnd(column.entryColumn, CellText((*chart_)[entry], column)));
}

template <typename Record>
void ChartEditor<Record>::ShowTyping() {
  const int row = kGridRowOffset + cursor_.row;
  s_.Highlight(row, entryColumn_, std::string(static_cast<std::size_t>(looks_.cellBlankWidth), ' '));
  s_.Highlight(row, entryColumn_, buffer_);
}

template <typename Record>
void ChartEditor<Record>::Typing(const std::string& key) {
  const bool backspace = key.size() == 1 && key[0] == kBackspace;
  char typed = 0;
  if (backspace) {
    if (buffer_.size() < 2) {
      buffer_.clear();
      ShowTyping();
      return;
    }
    buffer_.pop_back();
  } else {
    const std::optional<char> ch = TypedCharacter(key, looks_.lowerCase);
    if (!ch) {
      con_.Beep();
      return;
    }
    typed = *ch;
  }
  if (cursor_.column == 1) {
    s_.Message(kMessageRow, 1, "Can't change vegetable name", looks_.cantChangePauseSteps, kMessageBlankToColumn);
    return;
  }
  const GridColumn<Record>& column = Column(cursor_.column);
  entryColumn_ = column.entryColumn;
  if (!backspace) {
    if (buffer_.size() >= column.longestEntry) {
      con_.Beep();
      return;
    }
    buffer_ += typed;
  }
  ShowTyping();
}

// Below the last entry: the full table, or a new vegetable asked for; in an
// empty chart the cursor rests on the first grid row, where the first
// vegetable will stand.
template <typename Record>
PastTheEnd ChartEditor<Record>::PastTheLastEntry() {
  int i = cursor_.Entry();
  if (i > kChartCapacity) {
    TableFull();
    cursor_.row = kGridRows;
    return PastTheEnd::Stop;
  }
  if (i > chart_->count + 1) {
    cursor_.row -= i - (chart_->count + 1);
    i = chart_->count + 1;
  }
  while (i > chart_->count) {
    const std::string answer = NewVegetablePrompt();
    const Taken taken = TakeSpecial(answer, "NV");
    if (taken == Taken::Closing) return PastTheEnd::Closing;
    if (taken == Taken::AskAgain) continue;  // the prompt comes back
    if (answer.empty()) {
      // The cursor stays on the last entry; in an empty chart, on the
      // first grid row.
      --i;
      --cursor_.row;
      if (i < 1) {
        i = 1;
        cursor_.row = 1;
        cursor_.column = 1;
      }
      break;
    }
    if (answer.find('"') != std::string::npos) {
      // The chart file could not give such a name back as typed.
      s_.Message(kMessageRow, 1, "Name cannot hold \"...", PauseSteps(), kMessageBlankToColumn);
      continue;  // the prompt comes back
    }
    ++chart_->count;
    (*chart_)[chart_->count] = Record{.name = answer};
    cursor_.column = 1;
    i = chart_->count;
  }
  return PastTheEnd::GoOn;
}

template <typename Record>
std::string ChartEditor<Record>::NewVegetablePrompt() {
  constexpr std::string_view kPrompt = "Enter its name (8 char):";
  constexpr int kPromptBlanks = 34;  // the prompt, "? " and 8 characters
  const int promptRow = kMessageRow + 1;
  con_.PrintAt(kMessageRow, 1, "New vegetable");
  con_.Locate(promptRow, 1);
  std::string answer = s_.ReadLine(kPrompt);
  s_.Blank(kMessageRow, 1, 14);
  s_.Blank(promptRow, 1, kPromptBlanks);
  // A longer name ran on past those blanks, over the rows below and the
  // hints: what it covered is blanked and the hints are drawn again.
  const int typedEnd = static_cast<int>(kPrompt.size() + 2 + answer.size());  // cells from the prompt's start
  const int lastRow = promptRow + (typedEnd - 1) / kScreenColumns;
  for (int row = promptRow; row <= lastRow && typedEnd > kPromptBlanks; ++row) {
    const int from = row == promptRow ? kPromptBlanks + 1 : 1;
    const int to = row == lastRow ? (typedEnd - 1) % kScreenColumns + 1 : kScreenColumns;
    s_.Blank(row, from, to);
  }
  if (lastRow >= kFirstHintRow) ShowHints();
  return answer;
}

template <typename Record>
void ChartEditor<Record>::Commit(int entry, int gridRow) {
  // Only the entries of the chart have a row (an empty chart has none).
  if (entry < 1 || entry > chart_->count) {
    buffer_.clear();
    return;
  }
  if (!buffer_.empty()) {
    const auto column = std::find_if(columns_.begin(), columns_.end(),
                                     [&](const GridColumn<Record>& c) { return c.entryColumn == entryColumn_; });
    // A number the field cannot hold is refused; the field keeps its value.
    if (column != columns_.end() && TakeEntry(&(*chart_)[entry], *column, buffer_) == EntryTaken::Refused) con_.Beep();
    buffer_.clear();
  }
  WriteRow(entry, kGridRowOffset + gridRow);
}

template <typename Record>
void ChartEditor<Record>::TableFull() {
  constexpr std::string_view kText = "VEGETABLE TABLE FULL, CALL HOT LINE";
  if (looks_.tableFull == TableFullColours::Highlight) {
    s_.Highlight(kMessageRow, 1, kText);
  } else {
    // Kept as the original behaves: the text colour stays white on black.
    con_.PrintAt(kMessageRow, 1, kText, kBlack, kWhite);
    con_.Colour(kWhite, kBlack);
  }
  con_.Beep();
}

// --- closing, saving and leaving ---------------------------------------------------------------

template <typename Record>
typename ChartEditor<Record>::Screen ChartEditor<Record>::ClosingScreen() {
  bool escapeTyped = false;
  const ClosingAnswer answer = s_.ClosingScreen(&escapeTyped);
  if (escapeTyped) target_ = Target::MainMenu;
  switch (answer) {
    case ClosingAnswer::More: return looks_.regions ? Screen::RegionPrompt : Screen::Menu;
    case ClosingAnswer::LeaveWithoutSaving: target_ = Target::MainMenu; Leave();
    case ClosingAnswer::Save: break;
  }
  SaveIfEdited();
  Leave();
}

template <typename Record>
void ChartEditor<Record>::SaveIfEdited() {
  if (!chartEdited_) return;
  chartEdited_ = false;
  con_.Locate(kMessageRow, 1);
  con_.PrintLine("SAVING VEGETABLE CHART");
  s_.trap().Clear();
  // The old chart stays whole when the save fails; the pause leaves the
  // trap's words on the screen long enough to be read.
  s_.trap().CheckSaveAndPause(SaveChart(pc_.disk, ChartFile(), *chart_), kLocSave, PauseSteps());
}

template <typename Record>
void ChartEditor<Record>::GuardedHandOver(std::string_view fileName, int location) {
  if (!s_.trap().flag) s_.trap().Check(pc_.program.Chain(fileName), location);
}

template <typename Record>
void ChartEditor<Record>::Leave() {
  const bool retry = looks_.leaving == LeavingStyle::RetryTheTarget;
  if (retry) s_.trap().Clear();
  for (;;) {
    if (target_ == Target::ChartMenu) {
      if (retry) con_.Clear();
      con_.PrintLine("RETURNING TO CHART OPTIONS MENU");
      GuardedHandOver("CHART.GT", kLocChartMenu);
      if (retry) {
        s_.Side1Prompt();
        s_.trap().Clear();
        continue;
      }
    }
    s_.ShowLeavingMessage();
    GuardedHandOver("MAIN.GT", kLocMainMenu);
    s_.Side1Prompt();
    s_.trap().Clear();
  }
}

// --- the printout -------------------------------------------------------------------------------

template <typename Record>
typename ChartEditor<Record>::Screen ChartEditor<Record>::PrintScreen() {
  switch (s_.PrintScreen(looks_.printHelpReturnsToMenu)) {
    case PrintChoice::Closing: target_ = Target::MainMenu; return Screen::Closing;
    case PrintChoice::Skip: return Screen::Menu;
    case PrintChoice::Print: break;
  }
  PrintChart();
  return Screen::Menu;
}

template <typename Record>
void ChartEditor<Record>::PrintChart() {
  Printer& printer = pc_.printer;
  ErrorTrap& trap = s_.trap();
  for (const char* line : looks_.printerHead)
    if (!trap.flag) trap.Check(printer.PrintLine(line), kLocPrintHead);
  // Any key (F10 included) or a failed line stops the printout.
  for (int i = 1; i <= chart_->count && !trap.flag; ++i) {
    trap.Check(printer.PrintLine(PrintedRow<Record>((*chart_)[i], columns_, looks_.padPrintedRow)), kLocPrintRow);
    if (!pc_.keyboard.Poll().empty()) break;
  }
  if (trap.flag) printer.Close();
  else trap.Check(printer.Close(), kLocPrintClose);
  trap.Clear();
}

}  // namespace

template <typename Record>
void RunChartEditor(Pc& pc, const ChartDesign<Record>& design) {
  ChartEditor<Record> editor(pc, design);
  editor.Run();
}

template void RunChartEditor(Pc&, const ChartDesign<DimensionRecord>&);
template void RunChartEditor(Pc&, const ChartDesign<LayoutRecord>&);
template void RunChartEditor(Pc&, const ChartDesign<DatesRecord>&);

}  // namespace plot
