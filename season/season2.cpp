#include "season/season2.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/basic_text.h"
#include "platform/error_codes.h"
#include "season/dates_table.h"
#include "season/season_handover.h"
#include "shared/charts.h"
#include "shared/dates_file.h"
#include "shared/session.h"
#include "shared/table_editor.h"
#include "shared/typed_keys.h"

namespace plot {
namespace {

constexpr long kShortPauseSteps = 1000;
constexpr int kTopRowOffset = 8;  // table rows are screen rows 9 to 18
constexpr int kTableRows = 10;
constexpr int kTableColumns = 2;  // the plant date, the harvest date
constexpr int kPlantColumn = 45;
constexpr int kHarvestColumn = 55;
constexpr std::size_t kEntryLimit = 4;

// Error locations of SEASON2's guarded steps.
enum Location : int {
  kLocDatesLoad = 110,
  kLocChartOpen = 120,
  kLocChartRead = 121,
  kLocSave = 400,
  kLocPrint = 500,
};

const char* const kTableHead[] = {
    "             │    Suggested      │Suggested│    Your Dates",
    "Vegetable    │  Planting Dates   │ Days to │      (MMDD)   ",
    "  Name       │      (MMDD)       │ Harvest │  Plant  │ Harvest │",
    "             │  From   │  -To-   │         │  Date   │  Date   │",
    "─────────────┴─────────┴─────────┴─────────┴─────────┴─────────┘",
};

const char* const kPrintHead[] = {
    "             !    Suggested      !Suggested!YOUR DATES",
    "VEGTABLE     !  Planting Dates   ! Days to !  (MMDD)   ",
    "  NAME       !     (MMDD)        ! Harvest !  Plant  ! Harvest",
    "             !  From   !  -To-   !         !  Date   !  Date   !",
    "-------------+---------+---------+---------+---------+---------+",
};

class Season2 {
 public:
  explicit Season2(Pc& pc) : pc_(pc), con_(pc.console), s_(pc) {}
  void Run();

 private:
  void Start();
  void AskSeason();
  void AskRegion();
  void LoadDates();

  void Menu();
  // Returns only when the user typed MORE, to go on where ESC was pressed.
  void ClosingScreen();
  void SaveDates();

  // the editing screen
  void ChooseDates();
  void StartEditing();
  void DrawEditingScreen();
  void DrawTableRows();
  void DrawTableRow(int index, int screenRow);
  void HighlightCell();
  void ShowEntry();
  void Commit(int index, int screenRow);
  PastTheEnd EndOfVegetables();
  void Type(const std::string& key);

  // the printout
  void PrintDates();
  void PrintTable();

  // A message in the highlight colour with a beep and a pause, then blanked.
  void FlashMessage(int row, const std::string& text, long pauseSteps);

  Pc& pc_;
  Console& con_;
  Session s_;
  std::string gardenName_;
  float region_ = 0;
  std::string regionText_;
  Season season_ = Season::Spring;
  DatesTable table_;
  bool datesEdited_ = false;

  // the editing screen
  TableCursor cursor_;  // column 1 the plant date, 2 the harvest date
  int entryColumn_ = kPlantColumn;
  std::string entry_;  // typed into the current cell and not yet committed
};

// --- start ---------------------------------------------------------------------------

void Season2::Run() {
  Start();
  AskSeason();
  AskRegion();
  LoadDates();
  Menu();
}

void Season2::Start() {
  // Only a block handed over by SEASON1 is taken; without one the garden
  // name stays empty.
  SeasonHandover block{};
  pc_.program.TakeHandover(pc_.program.Name(), &block);
  s_.DisplaySetup();
  s_.trap().Clear();
  gardenName_ = HandoverText(block.gardenName);
  if (gardenName_.empty()) {
    con_.PrintLine("INTERNAL ERROR 510 IN SEASON2");
    // Held for a pause, so that it can be read before MAIN comes back.
    s_.Pause(s_.PauseSteps());
    s_.LeaveForMain();
  }
  region_ = block.region;
  regionText_ = HandoverText(block.regionText);
  const float held = block.vegetableCount;
  const int count = held >= 1 ? static_cast<int>(std::min(held, static_cast<float>(kSeasonNameCapacity))) : 0;
  for (int i = 0; i < count; ++i) AddVegetable(HandoverText(block.vegetableNames[i]), &table_);
  con_.Clear();
  con_.PrintAt(7, 1, "Currently working on garden " + gardenName_);
}

void Season2::FlashMessage(int row, const std::string& text, long pauseSteps) {
  s_.Highlight(row, 1, text);
  con_.Beep();
  s_.Pause(pauseSteps);
  s_.Blank(row, 1, con_.Columns());
}

void Season2::AskSeason() {
  for (;;) {
    con_.Clear();
    con_.PrintAt(5, 20, "Enter an -S- if you are doing a spring");
    con_.PrintAt(6, 20, "planting, or an -F- if a fall planting:");
    for (;;) {
      const std::string key = Capitalised(s_.ReadKey());
      const Taken taken = s_.TakeSpecial(key, "SE");
      if (taken == Taken::AskAgain) break;
      if (taken == Taken::Closing) {
        // MORE comes back to this question: there is no table to go back to
        // yet, and saving one not loaded would lose the garden's dates.
        ClosingScreen();
        break;
      }
      if (key == "S" || key == "F") {
        season_ = key == "S" ? Season::Spring : Season::Fall;
        con_.Clear();
        return;
      }
      FlashMessage(23, "F or S please", s_.PauseSteps());
    }
  }
}

void Season2::AskRegion() {
  if (region_ >= 1 && region_ <= 7) return;
  for (;;) {
    s_.trap().Clear();
    con_.Clear();
    con_.PrintAt(3, 1, "YOU HAVE NOT SPECIFIED YOUR");
    con_.PrintAt(4, 1, "REGION YET (OPTION 1)");
    con_.PrintAt(5, 1, "PLEASE SPECIFY A REGION NOW(1-7):");
    for (;;) {
      const std::string key = s_.ReadKey();
      const Taken taken = s_.TakeSpecial(key, "RG");
      if (taken == Taken::AskAgain) break;
      if (taken == Taken::Closing) {  // MORE comes back here, as at the season
        ClosingScreen();
        break;
      }
      regionText_ = key;
      region_ = TextToNumber(key);
      if (region_ >= 1 && region_ <= 7) return;
      con_.Beep();
      con_.PrintAt(6, 1, "1 THRU 7 PLEASE");
      s_.Pause(kShortPauseSteps);
      // Kept as the original behaves: eleven blanks leave the end of the message.
      con_.PrintAt(6, 1, std::string(11, ' '));
    }
  }
}

void Season2::LoadDates() {
  std::vector<DatesFileRecord> saved;
  s_.trap().Check(LoadDatesFile(pc_.disk, gardenName_, &saved), kLocDatesLoad);
  s_.trap().Clear();
  TakeSavedDates(saved, &table_);
  if (table_.count == 0) s_.LeaveForMain();

  InputFile chart;
  if (!s_.trap().Check(pc_.disk.OpenInput(DatesChartFile(RegionDigit(regionText_)), &chart), kLocChartOpen)) {
    DatesRecord record;
    while (!s_.trap().Check(ReadRecord(chart, &record), kLocChartRead)) TakeChartRecord(record, season_, &table_);
  }
  chart.Close();
  s_.trap().Clear();
}

// --- the menu, the closing screen and saving -------------------------------------------

void Season2::Menu() {
  s_.RunThreeChoiceMenu({.gardenName = gardenName_,
                         .gardenRow = 5,
                         .firstRow = 7,
                         .firstChoice = "1 - Choose plant/harvest dates",
                         .secondChoice = "2 - Print dates",
                         .first = [this] { ChooseDates(); },
                         .second = [this] { PrintDates(); },
                         .closing = [this] { ClosingScreen(); }});
}

void Season2::ClosingScreen() {
  s_.ClosingScreenOrMore([this] {
    // The dates are written only when the editing screen was opened.
    if (datesEdited_) SaveDates();
  });
}

void Season2::SaveDates() {
  con_.Locate(23, 1);
  con_.PrintLine("SAVING PLANTING/HARVEST DATES");
  s_.trap().Clear();
  if (s_.trap().CheckSave(SaveDatesFile(pc_.disk, gardenName_, DatesFileRecords(table_)), kLocSave)) {
    // The old file stays as it was. The pause leaves the trap's words on
    // the screen long enough to be read before MAIN comes back.
    s_.trap().Clear();
    s_.Pause(s_.PauseSteps());
  }
}

// --- the editing screen ----------------------------------------------------------------------

void Season2::DrawEditingScreen() {
  s_.NormalColour();
  con_.Clear();
  con_.PrintAt(1, 1, "Working on garden:" + gardenName_);
  con_.PrintAt(2, 10, RegionSeasonLine(region_, season_));
  con_.PrintAt(3, 5, "   ");
  for (int i = 0; i < 5; ++i) con_.PrintAt(4 + i, 1, kTableHead[i]);
  con_.PrintAt(21, 20, "Use Cursor Keys and make entries");
  con_.PrintAt(22, 20, "Press    /    key when done with entries");
  for (int row = kTopRowOffset + 1; row <= kTopRowOffset + kTableRows; ++row) s_.Blank(row, 1, con_.Columns());
}

void Season2::DrawTableRows() {
  const int last = std::min(cursor_.top + kTableRows - 1, table_.count);
  for (int i = cursor_.top; i <= last; ++i) DrawTableRow(i, kTopRowOffset + (i - cursor_.top + 1));
}

void Season2::DrawTableRow(int index, int screenRow) { con_.PrintAt(screenRow, 1, DatesRowText(table_[index])); }

void Season2::HighlightCell() {
  const DatesEntry& entry = table_[cursor_.Entry()];
  const int row = kTopRowOffset + cursor_.row;
  if (cursor_.column == 1) s_.Highlight(row, kPlantColumn, entry.plantDate);
  else s_.Highlight(row, kHarvestColumn, entry.harvestDate);
}

void Season2::ShowEntry() {
  const int row = kTopRowOffset + cursor_.row;
  s_.Highlight(row, entryColumn_, std::string(10, ' '));
  s_.Highlight(row, entryColumn_, entry_);
}

// The screen with the cursor on the first cell, also after a help.
void Season2::StartEditing() {
  datesEdited_ = true;
  DrawEditingScreen();
  DrawTableRows();
  HighlightCell();
  entryColumn_ = kPlantColumn;
  entry_.clear();
}

void Season2::ChooseDates() {
  const TableEnd end = EditTable(s_, cursor_,
                                 {.helpTopic = "CH",
                                  .rows = kTableRows,
                                  .columns = kTableColumns,
                                  .count = [this] { return std::min(table_.count, kDatesCapacity); },
                                  .start = [this] { StartEditing(); },
                                  .drawRows = [this] { DrawTableRows(); },
                                  .highlightCell = [this] { HighlightCell(); },
                                  // What was typed belongs to the row being left.
                                  .commit = [this] { Commit(cursor_.Entry(), kTopRowOffset + cursor_.row); },
                                  .type = [this](const std::string& key) { Type(key); },
                                  .pastTheEnd = [this] { return EndOfVegetables(); }});
  if (end == TableEnd::Closing) ClosingScreen();
}

PastTheEnd Season2::EndOfVegetables() {
  return ShowEndOfEntries(s_, cursor_,
                          {.row = 20,
                           .column = 1,
                           .text = "End of vegetables",
                           .pauseSteps = kShortPauseSteps,
                           .blankFrom = 1,
                           .blankTo = con_.Columns()});
}

void Season2::Type(const std::string& key) {
  if (key.size() == 1 && key[0] == kBackspace) {
    if (entry_.size() < 2) entry_.clear();
    else entry_.pop_back();
    ShowEntry();
    return;
  }
  if (key.size() != 1 || key[0] < '0' || key[0] > '9') {
    con_.Beep();
    return;
  }
  entryColumn_ = cursor_.column == 1 ? kPlantColumn : kHarvestColumn;
  if (entry_.size() >= kEntryLimit) {
    con_.Beep();
    return;
  }
  entry_ += key;
  ShowEntry();
}

void Season2::Commit(int index, int screenRow) {
  if (!entry_.empty()) {
    EnterDate(entryColumn_ == kPlantColumn ? DateColumn::Plant : DateColumn::Harvest, entry_, &table_[index]);
    entry_.clear();
  }
  DrawTableRow(index, screenRow);
}

// --- the printout ------------------------------------------------------------------------------

void Season2::PrintDates() {
  switch (s_.PrintScreen()) {
    case PrintChoice::Skip: return;
    case PrintChoice::Closing: ClosingScreen(); return;
    case PrintChoice::Print:
      PrintTable();
      s_.trap().Clear();
      return;
  }
}

void Season2::PrintTable() {
  ErrorTrap& trap = s_.trap();
  Printer& printer = pc_.printer;
  // A guarded printer line: nothing more is printed once one has failed.
  auto print = [&](const std::string& line) {
    if (!trap.flag) trap.Check(printer.PrintLine(line), kLocPrint);
  };
  print("Working on garden:" + gardenName_);
  print(RegionSeasonLine(region_, season_));
  print("   ");
  for (const char* line : kPrintHead) print(line);
  for (int i = 1; i <= table_.count && !trap.flag; ++i) {
    print(DatesRowText(table_[i]));
    // Any key stops the print (F10 among them).
    if (!pc_.keyboard.Poll().empty()) break;
  }
  if (!trap.flag) trap.Check(printer.Close(), kLocPrint);
  else printer.Close();
}

}  // namespace

void Season2Module(Pc& pc) {
  Season2 season2(pc);
  season2.Run();
}

}  // namespace plot
