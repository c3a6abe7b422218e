#include "what/what.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "platform/basic_text.h"
#include "platform/error_codes.h"
#include "shared/charts.h"
#include "shared/chosen_vegetables.h"
#include "shared/garden_description.h"
#include "shared/row_text.h"
#include "shared/session.h"
#include "shared/table_editor.h"
#include "shared/typed_keys.h"
#include "what/quantities.h"

namespace plot {
namespace {

// "End of Vegetables" pauses this much less than the module's other messages.
constexpr long kEndOfVegetablesShorterSteps = 1500;
constexpr int kMessageRow = 19;
// The menu's refusal is blanked this far, the frame's bar on its row with it.
constexpr int kMenuRefusalBlankWidth = 38;
constexpr int kTopRowOffset = 8;  // table rows are screen rows 9 to 18
constexpr int kTableRows = 10;
constexpr int kTableColumns = 4;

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
  void Commit(int index, int column);
  // The entry's new values, or none when the entry is refused (its trap
  // message has been shown).
  std::optional<SelectionEntry> TakeEntry(const SelectionEntry& v, int column);
  PastTheEnd EndOfVegetables();
  void Type(const std::string& key);

  // the printout
  void PrintChosenVegetables();
  int PrintHeading();
  int PrintVegetableLine(const SelectionEntry& v);
  void PrinterNotReady();

  int VegetableUnderCursor() const { return cursor_.Entry(); }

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
  TableCursor cursor_;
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
  TakeEarlierChoices(records, table_.get());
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

void What::WhatMenu() {
  s_.RunThreeChoiceMenu({.gardenName = s_.gardenName,
                         .gardenRow = 2,
                         .firstRow = 5,
                         .firstChoice = "1 - Choose Vegetables",
                         .secondChoice = "2 - Print chosen vegetables",
                         .first = [this] { ChooseVegetables(); },
                         .second = [this] { PrintChosenVegetables(); },
                         .closing = [this] { ClosingScreen(); },
                         .refusalBlankWidth = kMenuRefusalBlankWidth});
}

void What::ClosingScreen() {
  s_.ClosingScreenOrMore([this] {
    // The choices are written only when the table was opened in this run.
    if (selectionEntered_) SaveChosenVegetables();
  });
}

void What::SaveChosenVegetables() {
  con_.PrintAt(20, 1, PaddedTo("Saving Vegetables chosen", 80));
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

// The screen with the cursor on the first cell, also after a help.
void What::DrawSelectionScreen() {
  selectionEntered_ = true;
  s_.NormalColour();
  con_.Clear();
  s_.DrawFrame();
  con_.PrintAt(2, 2, "WORKING ON GARDEN:" + s_.gardenName);
  s_.Highlight(4, 24, "│Choose Vegetables by Filling in One of these Columns ");
  for (int i = 0; i < 4; ++i) con_.PrintAt(5 + i, 5, kTableHeading[i]);
  con_.PrintAt(21, 2, "Use Cursor Keys to move around table, and make entries for desired Vegetables");
  con_.PrintAt(22, 20, "Press    /    Key when done with entries");
  DrawPercentageLine();
  // Rows 9 to 17 only, not the tenth table row, kept as the original does.
  for (int row = 9; row <= 17; ++row) s_.Blank(row, 2, 78);
  DrawTableRows();
  HighlightCell();
  entry_.clear();
}

void What::DrawTableRows() {
  const int last = std::min(cursor_.top + kTableRows - 1, table_->count);
  for (int i = cursor_.top; i <= last; ++i) DrawTableRow(i);
}

void What::DrawTableRow(int index) {
  const SelectionEntry& v = (*table_)[index];
  // The row starts at the name's column: each field at its column from there.
  std::string line(static_cast<std::size_t>(kRowEndColumn - kNameColumn + 1), ' ');
  auto place = [&](int column, const std::string& text) { PlaceText(&line, column - kNameColumn + 1, text); };
  place(kNameColumn, v.name);
  place(kPerPersonColumn, NumberString(v.rowfeetPerPerson));
  place(kPeopleColumn, NumberString(v.peopleToFeed));
  place(kFamilyColumn, std::string(1, v.feedFamily));
  place(kRowfeetColumn, NumberString(v.rowfeetToPlant));
  place(kUnitsColumn, NumberString(v.unitsToPlant));
  place(kUnitsTextColumn, v.units);
  con_.PrintAt(kTopRowOffset + (index - cursor_.top + 1), kNameColumn, line);
}

void What::DrawPercentageLine() {
  int16_t percent = 0;
  if (!s_.trap().Check(PercentageLeft(usedAreaSqFt_, gardenAreaSqFt_, &percent), kLocPercentage))
    percentLeft_ = percent;
  s_.trap().Clear();
  s_.Highlight(3, 2, "Approximate % of Garden Left:" + NumberText(percentLeft_) + "%   ");
}

void What::HighlightCell() {
  const int row = kTopRowOffset + cursor_.row;
  const SelectionEntry& v = (*table_)[VegetableUnderCursor()];
  std::string text;
  switch (static_cast<EntryColumn>(cursor_.column)) {
    case EntryColumn::People: text = NumberText(v.peopleToFeed); break;
    case EntryColumn::FeedFamily: text = std::string(1, v.feedFamily == '\0' ? ' ' : v.feedFamily); break;
    case EntryColumn::Rowfeet: text = NumberText(v.rowfeetToPlant); break;
    case EntryColumn::Units: text = NumberText(v.unitsToPlant); break;
  }
  s_.Highlight(row, kCellColumn[cursor_.column], text);
}

void What::ShowEntry() {
  const int row = kTopRowOffset + cursor_.row;
  const int column = kCellColumn[cursor_.column];
  s_.Highlight(row, column, std::string(static_cast<std::size_t>(kCellBlankWidth[cursor_.column]), ' '));
  s_.Highlight(row, column, entry_);
}

void What::ChooseVegetables() {
  // Only the cursor keys and ENTER commit what was typed; the keys that
  // leave the table drop it, as the original does.
  const TableEnd end = EditTable(s_, cursor_,
                                 {.helpTopic = "CH",
                                  .rows = kTableRows,
                                  .columns = kTableColumns,
                                  .upFromTheFirstGoesOn = true,
                                  .count = [this] { return table_->count; },
                                  .start = [this] { DrawSelectionScreen(); },
                                  .drawRows = [this] { DrawTableRows(); },
                                  .highlightCell = [this] { HighlightCell(); },
                                  .commit = [this] { Commit(cursor_.Entry(), cursor_.column); },
                                  .type = [this](const std::string& key) { Type(key); },
                                  .pastTheEnd = [this] { return EndOfVegetables(); }});
  entry_.clear();  // an entry not committed is dropped
  if (end == TableEnd::Closing) ClosingScreen();
}

PastTheEnd What::EndOfVegetables() {
  return ShowEndOfEntries(s_, cursor_,
                          {.row = 20,
                           .column = 5,
                           .text = "End of Vegetables",
                           .pauseSteps = s_.PauseSteps() - kEndOfVegetablesShorterSteps,
                           .blankFrom = 2,
                           .blankTo = 79});
}

// Commits the entry typed into the vegetable's column, then shows the row
// and the share of the garden left.
void What::Commit(int index, int column) {
  if (index < 1 || index > table_->count) {  // an empty chart has no row to take it
    entry_.clear();
    return;
  }
  SelectionEntry& v = (*table_)[index];
  const float oldRowfeet = v.rowfeetToPlant;
  if (!entry_.empty()) {
    if (const std::optional<SelectionEntry> taken = TakeEntry(v, column)) v = *taken;
    entry_.clear();
  }
  DrawTableRow(index);
  usedAreaSqFt_ += UsedAreaChange(oldRowfeet, v.rowfeetToPlant);
  DrawPercentageLine();
}

std::optional<SelectionEntry> What::TakeEntry(const SelectionEntry& v, int column) {
  s_.trap().Clear();
  const EntryResult result = ApplyEntry(v, static_cast<EntryColumn>(column), entry_, familySize_);
  if (result.error != kOk) {
    // "BAD DATA, RE-ENTER" with the step; the vegetable keeps its values.
    s_.trap().Check(result.error, kLocEntry + static_cast<int>(result.failedStep));
    s_.trap().Clear();
    return std::nullopt;
  }
  // A share of the garden left too large to show refuses the entry the
  // same way, so that the row, the percentage and what is saved agree.
  const float usedAfter = usedAreaSqFt_ + UsedAreaChange(v.rowfeetToPlant, result.vegetable.rowfeetToPlant);
  int16_t percent = 0;
  const int percentError = PercentageLeft(usedAfter, gardenAreaSqFt_, &percent);
  if (s_.trap().Check(percentError, kLocPercentage)) {
    s_.trap().Clear();
    return std::nullopt;
  }
  if (result.rowfeetCut) con_.Beep();
  return result.vegetable;
}

void What::Type(const std::string& key) {
  if (key.size() == 1 && key[0] == kBackspace) {
    if (entry_.empty()) return;
    entry_.pop_back();
    // Shown at once, so that the cell holds what ENTER will take.
    ShowEntry();
    return;
  }
  const std::optional<char> ch = TypedCharacter(key, LowerCase::Capitalised);
  if (!ch || entry_.size() >= kEntryLimit[cursor_.column]) {
    con_.Beep();
    return;
  }
  entry_ += *ch;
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
      case PrintChoice::Skip: return;
      case PrintChoice::Closing: ClosingScreen(); return;
      case PrintChoice::Print: break;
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
