#include "what/what.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/basic_text.h"
#include "platform/error_codes.h"
#include "shared/charts.h"
#include "shared/session.h"
#include "shared/chosen_vegetables.h"
#include "what/quantities.h"
#include "shared/garden_description.h"

namespace plot {
namespace {

// "End of Vegetables" pauses this much less than the module's other messages.
constexpr long kEndOfVegetablesShorterSteps = 1500;
constexpr int kMessageRow = 19;
constexpr int kTopRowOffset = 8;  // table rows are screen rows 9 to 18
constexpr int kTableRows = 10;

// Per cursor column 1 to 4 (index 0 unused): where the highlighted cell is
// written, how wide it is blanked while typing, and how long an entry may be.
// Kept as the original behaves: the number cells start one column right of
// the table's columns.
constexpr int kCellColumn[] = {0, 26, 35, 46, 56};
constexpr int kCellBlankWidth[] = {0, 9, 3, 9, 8};
constexpr std::size_t kEntryLimit[] = {0, 9, 1, 9, 9};

// Where each field of a table row (and of a printed line) starts.
constexpr int kNameColumn = 5;
constexpr int kPerPersonColumn = 15;
constexpr int kPeopleColumn = 25;
constexpr int kFamilyColumn = 35;
constexpr int kRowfeetColumn = 45;
constexpr int kUnitsColumn = 55;
constexpr int kUnitsTextColumn = 65;
constexpr int kRowEndColumn = 78;  // the frame is at column 80

// Error locations of WHAT's guarded steps.
enum Location : int {
  kLocChoicesLoad = 110,
  kLocDescription = 120,
  kLocPercentage = 200,
  kLocEntry = 300,  // + the quantity step that failed
  kLocSave = 400,
  kLocPrintHeading = 500,
  kLocPrintLine = 510,
  kLocPrintClose = 520,
};

const char* const kTableHeading[] = {
    "         │Suggested│ Number  │ Enter Y  │Number of│Number of│",
    "Vegetable│Rowfeet/ │of People│ to Feed  │ Rowfeet │  (Units)│    Units",
    "  Name   │ Person  │ to Feed │ Family   │ to Plant│ to Plant│",
    "─────────┴─────────┴─────────┴──────────┴─────────┴─────────┴─────────┘",
};

const char* const kPrintHeading[] = {
    "         !Suggested! Number  ! Enter Y  !Number of!Number of!",
    "Vegetable!Rowfeet/ !of People! to Feed  ! Rowfeet !  (Units)!    Units",
    "  Name   ! Person  ! to Feed ! Family   ! to Plant! to Plant!",
    "---------+---------+---------+----------+---------+-------------------+",
};

// Places text into a line of blanks that starts at screen column
// firstColumn; later fields overwrite what runs into them.
void Place(std::string* line, int firstColumn, int column, const std::string& text) {
  const std::size_t at = static_cast<std::size_t>(column - firstColumn);
  if (at >= line->size()) return;
  line->replace(at, std::min(text.size(), line->size() - at), text.substr(0, line->size() - at));
}

class What {
 public:
  explicit What(Pc& pc) : pc_(pc), con_(pc.console), s_(pc) {}
  void Run();

 private:
  // start and loading
  void Start();
  void LoadChart();
  void LoadEarlierChoices();
  void LoadGardenDescription();

  // the menu, the closing screen and saving
  void WhatMenu();
  void DrawWhatMenu();
  void ClosingScreen();
  void SaveChosenVegetables();

  // the selection table
  void ChooseVegetables();
  void DrawSelectionScreen();
  void DrawTableRows();
  void DrawTableRow(int index);
  void DrawPercentageLine();
  void HighlightCell();
  void ShowEntry();
  void CommitAndMove(int rowStep, int columnStep);
  void Commit(int index, int column);
  void Type(const std::string& key);

  // the printout
  void PrintChosenVegetables();
  int PrintHeading();
  int PrintVegetableLine(const SelectionEntry& v);
  void PrinterNotReady();

  int VegetableUnderCursor() const { return top_ + cursorRow_ - 1; }
  void Highlight(int row, int column, const std::string& text) {
    con_.PrintAt(row, column, text, s_.HighlightForeground(), 7);
  }

  Pc& pc_;
  Console& con_;
  Session s_;
  std::unique_ptr<SelectionTable> table_ = std::make_unique<SelectionTable>();
  float familySize_ = 0;
  float gardenAreaSqFt_ = 0;
  float usedAreaSqFt_ = 0;
  int16_t percentLeft_ = 100;
  bool selectionEntered_ = false;

  // the table screen
  int top_ = 1;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  std::string entry_;  // typed into the current cell and not yet committed
};

// --- start and loading ------------------------------------------------------------

void What::Run() {
  Start();
  WhatMenu();
}

void What::Start() {
  con_.FunctionKeyLine(false);
  pc_.keyboard.BindF10("X");
  s_.DisplaySetup();
  s_.trap().Clear();
  s_.ReadCurrentName();
  if (s_.GardenNameDialog() == NameResult::Leave) s_.LeaveForMain();
  usedAreaSqFt_ = 0;
  LoadChart();
  LoadEarlierChoices();
  LoadGardenDescription();
}

void What::LoadChart() {
  auto chart = std::make_unique<ChartTable<DimensionRecord>>();
  const ChartLoad load = plot::LoadChart(pc_.disk, kDimensionChartFile, chart.get());
  // Without its chart, or with more of it than the table holds, WHAT cannot
  // work: the system stops.
  if (load.openError != kOk)
    s_.StopSystemOnError(std::string(kDimensionChartFile) + " cannot be read: " + RuntimeErrorText(load.openError));
  if (load.overflow) s_.StopSystemOnError(std::string(kDimensionChartFile) + " holds more than 100 vegetables");
  FillFromChart(*chart, table_.get());
}

void What::LoadEarlierChoices() {
  std::vector<ChosenVegetableRecord> records;
  s_.trap().Check(LoadChosenVegetables(pc_.disk, s_.gardenName, &records), kLocChoicesLoad);
  s_.trap().Clear();
  for (const ChosenVegetableRecord& record : records) TakeEarlierChoice(record, table_.get());
  usedAreaSqFt_ = UsedArea(*table_);
}

void What::LoadGardenDescription() {
  GardenDescription garden;
  s_.trap().Check(plot::LoadGardenDescription(pc_.disk, s_.gardenName, &garden), kLocDescription);
  s_.trap().Clear();
  // A garden without a length or a width has no area to share out.
  if (garden.length == 0 || garden.width == 0) {
    // "Gardem" kept as the original spells it.
    con_.PrintAt(20, 1, "Gardem size of 40 x 40, and family size of 3 assumed since not specified");
    con_.Locate(21, 1);
    con_.PrintLine("(assumed only temporarily, you must do OPTION 1 of MAIN MENU eventually)");
    garden.length = kAssumedLengthFeet;
    garden.width = kAssumedWidthFeet;
    garden.familySize = kAssumedFamilySize;
    s_.ReadLine("Press ENTER to continue:");
  }
  familySize_ = garden.familySize;
  gardenAreaSqFt_ = garden.width * garden.length;
}

// --- the menu, the closing screen and saving -------------------------------------

void What::DrawWhatMenu() {
  con_.Clear();
  s_.DrawFrame();
  con_.PrintAt(2, 5, "Working on garden " + s_.gardenName);
  con_.PrintAt(5, 25, "1 - Choose Vegetables");
  con_.PrintAt(7, 25, "2 - Print chosen vegetables");
  con_.PrintAt(9, 25, "3 - Return to MAIN MENU");
  con_.PrintAt(11, 25, "Press the number of your choice");
}

void What::WhatMenu() {
  for (;;) {
    DrawWhatMenu();
    for (;;) {
      const std::string key = s_.ReadKey();
      const Taken taken = s_.TakeSpecial(key, "MN");
      if (taken == Taken::AskAgain) break;
      if (taken == Taken::Closing || key == "3") {
        ClosingScreen();
      } else if (key == "1") {
        ChooseVegetables();
      } else if (key == "2") {
        PrintChosenVegetables();
      } else {
        // Kept as the original behaves: the prompt comes back on row 20, and
        // the blanking takes the frame's bar on row 19 with it.
        s_.Message(kMessageRow, 1, "Please enter 1 or 2 or 3", s_.PauseSteps(), 38);
        con_.PrintAt(20, 25, "Press the number of your choice");
        continue;
      }
      break;
    }
  }
}

void What::ClosingScreen() {
  switch (s_.ClosingScreen()) {
    case ClosingAnswer::More:
      return;
    case ClosingAnswer::LeaveWithoutSaving:
      s_.LeaveForMain();
    case ClosingAnswer::Save:
      // The choices are written only when the table was opened in this run.
      if (selectionEntered_) SaveChosenVegetables();
      s_.LeaveForMain();
  }
}

void What::SaveChosenVegetables() {
  std::string line = "Saving Vegetables chosen";
  line.resize(80, ' ');
  con_.PrintAt(20, 1, line);
  s_.trap().Clear();
  bool tooMany = false;
  const std::vector<ChosenVegetableRecord> records = RecordsToSave(*table_, &tooMany);
  if (s_.trap().CheckSave(plot::SaveChosenVegetables(pc_.disk, s_.gardenName, records), kLocSave)) {
    // The old file stays as it was. The pause leaves the trap's words on
    // the screen long enough to be read before MAIN comes back.
    s_.trap().Clear();
    s_.Pause(s_.PauseSteps());
    return;
  }
  if (tooMany) {
    // Held for a pause: the leaving message comes on row 20 next.
    con_.PrintAt(20, 1, "CAN ONLY HAVE 50 VEGS/GARDEN");
    con_.PrintAt(21, 1, "FIRST 50 ACCEPTED");
    s_.Pause(s_.PauseSteps());
  }
}

// --- the selection table -----------------------------------------------------------------

void What::DrawSelectionScreen() {
  selectionEntered_ = true;
  s_.NormalColour();
  con_.Clear();
  s_.DrawFrame();
  con_.PrintAt(2, 2, "WORKING ON GARDEN:" + s_.gardenName);
  Highlight(4, 24, "│Choose Vegetables by Filling in One of these Columns ");
  for (int i = 0; i < 4; ++i) con_.PrintAt(5 + i, 5, kTableHeading[i]);
  con_.PrintAt(21, 2, "Use Cursor Keys to move around table, and make entries for desired Vegetables");
  con_.PrintAt(22, 20, "Press    /    Key when done with entries");
  DrawPercentageLine();
  // Rows 9 to 17 only, not the tenth table row, kept as the original does.
  for (int row = 9; row <= 17; ++row) s_.Blank(row, 2, 78);
  top_ = 1;
  DrawTableRows();
  cursorRow_ = 1;
  cursorColumn_ = 1;
  HighlightCell();
  entry_.clear();
}

void What::DrawTableRows() {
  const int last = std::min(top_ + kTableRows - 1, table_->count);
  for (int i = top_; i <= last; ++i) DrawTableRow(i);
}

void What::DrawTableRow(int index) {
  const SelectionEntry& v = (*table_)[index];
  std::string line(static_cast<std::size_t>(kRowEndColumn - kNameColumn + 1), ' ');
  Place(&line, kNameColumn, kNameColumn, v.name);
  Place(&line, kNameColumn, kPerPersonColumn, NumberString(v.rowfeetPerPerson));
  Place(&line, kNameColumn, kPeopleColumn, NumberString(v.peopleToFeed));
  Place(&line, kNameColumn, kFamilyColumn, std::string(1, v.feedFamily));
  Place(&line, kNameColumn, kRowfeetColumn, NumberString(v.rowfeetToPlant));
  Place(&line, kNameColumn, kUnitsColumn, NumberString(v.unitsToPlant));
  Place(&line, kNameColumn, kUnitsTextColumn, v.units);
  con_.PrintAt(kTopRowOffset + (index - top_ + 1), kNameColumn, line);
}

void What::DrawPercentageLine() {
  int16_t percent = 0;
  if (!s_.trap().Check(PercentageLeft(usedAreaSqFt_, gardenAreaSqFt_, &percent), kLocPercentage))
    percentLeft_ = percent;
  s_.trap().Clear();
  Highlight(3, 2, "Approximate % of Garden Left:" + NumberText(percentLeft_) + "%   ");
}

void What::HighlightCell() {
  const int row = kTopRowOffset + cursorRow_;
  const SelectionEntry& v = (*table_)[VegetableUnderCursor()];
  std::string text;
  switch (static_cast<EntryColumn>(cursorColumn_)) {
    case EntryColumn::People: text = NumberText(v.peopleToFeed); break;
    case EntryColumn::FeedFamily: text = std::string(1, v.feedFamily == '\0' ? ' ' : v.feedFamily); break;
    case EntryColumn::Rowfeet: text = NumberText(v.rowfeetToPlant); break;
    case EntryColumn::Units: text = NumberText(v.unitsToPlant); break;
  }
  Highlight(row, kCellColumn[cursorColumn_], text);
}

void What::ShowEntry() {
  const int row = kTopRowOffset + cursorRow_;
  Highlight(row, kCellColumn[cursorColumn_], std::string(static_cast<std::size_t>(kCellBlankWidth[cursorColumn_]), ' '));
  Highlight(row, kCellColumn[cursorColumn_], entry_);
}

void What::ChooseVegetables() {
  DrawSelectionScreen();
  for (;;) {
    const std::string key = s_.ReadKey();
    // Only the cursor keys and ENTER commit what was typed; the keys that
    // leave the table drop it, as the original does.
    const Taken taken = s_.TakeSpecial(key, "CH");
    if (taken == Taken::AskAgain) {
      DrawSelectionScreen();
    } else if (taken == Taken::Closing) {
      ClosingScreen();
      return;
    } else if (key == "/") {
      entry_.clear();  // an entry not committed is dropped
      return;
    } else if (key == kKeyUp) {
      CommitAndMove(-1, 0);
    } else if (key == kKeyDown) {
      CommitAndMove(1, 0);
    } else if (key == kKeyLeft) {
      CommitAndMove(0, -1);
    } else if (key == kKeyRight) {
      CommitAndMove(0, 1);
    } else if (key.size() == 1 && key[0] == kEnter) {
      CommitAndMove(0, 0);
    } else {
      Type(key);
    }
  }
}

void What::CommitAndMove(int rowStep, int columnStep) {
  // The entry belongs to the cell it was typed in, before the move.
  const int typedIndex = VegetableUnderCursor();
  const int typedColumn = cursorColumn_;
  cursorRow_ += rowStep;
  cursorColumn_ += columnStep;
  Commit(typedIndex, typedColumn);

  if (cursorColumn_ < 1 || cursorColumn_ > 4) {
    con_.Beep();
    cursorColumn_ = std::clamp(cursorColumn_, 1, 4);
    HighlightCell();
    return;
  }
  if (cursorRow_ < 1) {
    cursorRow_ = 1;
    if (top_ > 1) {
      --top_;
      DrawTableRows();
    } else {
      con_.Beep();
      cursorColumn_ = 1;
    }
  }
  if (VegetableUnderCursor() > table_->count) {
    Highlight(20, 5, "End of Vegetables");
    con_.Beep();
    cursorRow_ = std::max(1, cursorRow_ - 1);
    cursorColumn_ = 1;
    s_.Pause(s_.PauseSteps() - kEndOfVegetablesShorterSteps);
    s_.Blank(20, 2, 79);
  }
  if (cursorRow_ > kTableRows) {
    cursorRow_ = kTableRows;
    ++top_;
    DrawTableRows();
  }
  HighlightCell();
}

void What::Commit(int index, int column) {
  if (index < 1 || index > table_->count) {  // an empty chart has no row to take it
    entry_.clear();
    return;
  }
  SelectionEntry& v = (*table_)[index];
  const float oldRowfeet = v.rowfeetToPlant;
  if (!entry_.empty()) {
    s_.trap().Clear();
    const EntryResult result = ApplyEntry(v, static_cast<EntryColumn>(column), entry_, familySize_);
    int16_t percent = 0;
    if (result.error != kOk) {
      // "BAD DATA, RE-ENTER" with the step; the vegetable keeps its values.
      s_.trap().Check(result.error, kLocEntry + static_cast<int>(result.failedStep));
      s_.trap().Clear();
    } else if (s_.trap().Check(PercentageLeft(usedAreaSqFt_ + UsedAreaChange(oldRowfeet, result.vegetable.rowfeetToPlant),
                                              gardenAreaSqFt_, &percent),
                               kLocPercentage)) {
      // A share of the garden left too large to show refuses the entry the
      // same way, so that the row, the percentage and what is saved agree.
      s_.trap().Clear();
    } else {
      v = result.vegetable;
      if (result.rowfeetCut) con_.Beep();
    }
    entry_.clear();
  }
  DrawTableRow(index);
  usedAreaSqFt_ += UsedAreaChange(oldRowfeet, v.rowfeetToPlant);
  DrawPercentageLine();
}

void What::Type(const std::string& key) {
  if (key.size() == 1 && key[0] == kBackspace) {
    if (entry_.empty()) return;
    entry_.pop_back();
    // Shown at once, so that the cell holds what ENTER will take.
    ShowEntry();
    return;
  }
  // Cursor and function keys (two characters) are refused like any other key.
  unsigned char ch = key.size() == 1 ? static_cast<unsigned char>(key[0]) : 0;
  if (ch > 'Z') ch = static_cast<unsigned char>(ch - 32);  // lower-case letters become capitals
  const bool allowed = (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || ch == '.';
  if (!allowed || entry_.size() >= kEntryLimit[cursorColumn_]) {
    con_.Beep();
    return;
  }
  entry_ += static_cast<char>(ch);
  ShowEntry();
}

// --- the printout ---------------------------------------------------------------------------

int What::PrintHeading() {
  for (const char* line : kPrintHeading) {
    if (int err = pc_.printer.Tab(kNameColumn)) return err;
    if (int err = pc_.printer.PrintLine(line)) return err;
  }
  return kOk;
}

int What::PrintVegetableLine(const SelectionEntry& v) {
  Printer& p = pc_.printer;
  const struct {
    int column;
    std::string text;
  } fields[] = {
      {kNameColumn, v.name},
      {kPerPersonColumn, NumberString(v.rowfeetPerPerson)},
      {kPeopleColumn, NumberString(v.peopleToFeed)},
      {kFamilyColumn, std::string(1, v.feedFamily)},
      {kRowfeetColumn, NumberString(v.rowfeetToPlant)},
      {kUnitsColumn, NumberString(v.unitsToPlant)},
      {kUnitsTextColumn, v.units},
  };
  for (const auto& field : fields) {
    if (int err = p.Tab(field.column)) return err;
    if (int err = p.Print(field.text)) return err;
  }
  return p.PrintLine();
}

void What::PrinterNotReady() {
  s_.trap().Clear();
  s_.Message(kMessageRow, 1, "Printer not ready", s_.PauseSteps(), 78);
}

void What::PrintChosenVegetables() {
  for (;;) {
    switch (s_.PrintScreen()) {
      case PrintChoice::Skip:
        return;
      case PrintChoice::Closing:
        ClosingScreen();
        return;
      case PrintChoice::Print:
        break;
    }
    con_.PrintAt(2, 2, "Working on Garden:" + s_.gardenName);
    // A printer that fails on the heading is not ready: say so and offer
    // the print again.
    if (s_.trap().Check(PrintHeading(), kLocPrintHeading)) {
      pc_.printer.Close();
      PrinterNotReady();
      continue;
    }
    bool failed = false;
    for (int i = 1; i <= table_->count; ++i) {
      const SelectionEntry& v = (*table_)[i];
      if (v.rowfeetToPlant < 1 && v.peopleToFeed < 1 && v.unitsToPlant < 1) continue;
      if (s_.trap().Check(PrintVegetableLine(v), kLocPrintLine)) {
        failed = true;
        break;
      }
      // Any key stops the print (F10 gives "X"); the key has no other effect.
      if (!pc_.keyboard.Poll().empty()) break;
    }
    if (s_.trap().Check(pc_.printer.Close(), kLocPrintClose)) failed = true;
    if (failed) PrinterNotReady();
    s_.trap().Clear();
    return;
  }
}

}  // namespace

void WhatModule(Pc& pc) {
  What what(pc);
  what.Run();
}

}  // namespace plot
