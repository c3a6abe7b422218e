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

namespace plot {
namespace {

constexpr long kShortPauseSteps = 1000;
constexpr int kTopRowOffset = 8;  // table rows are screen rows 9 to 18
constexpr int kTableRows = 10;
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
  void DrawMenu();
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
  void Move(int rowStep, int columnStep);
  void Commit(int index, int screenRow);
  void Type(const std::string& key);

  // the printout
  void PrintDates();
  void PrintTable();

  void Highlight(int row, int column, const std::string& text) {
    con_.PrintAt(row, column, text, s_.HighlightForeground(), 7);
  }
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
  int top_ = 1;
  int cursorRow_ = 1;     // 1 to 10
  int cursorColumn_ = 1;  // 1 plant date, 2 harvest date
  int entryColumn_ = kPlantColumn;
  std::string entry_;     // typed into the current cell and not yet committed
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
  Highlight(row, 1, text);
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
      std::string key = s_.ReadKey();
      // A key above "Z" is taken 32 codes lower: lower case becomes upper case.
      if (key.size() == 1 && static_cast<unsigned char>(key[0]) > 'Z') key[0] = static_cast<char>(key[0] - 32);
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

void Season2::DrawMenu() {
  con_.Clear();
  s_.DrawFrame();
  con_.PrintAt(5, 5, "Working on garden " + gardenName_);
  con_.PrintAt(7, 25, "1 - Choose plant/harvest dates");
  con_.PrintAt(9, 25, "2 - Print dates");
  con_.PrintAt(11, 25, "3 - Return to MAIN MENU");
  con_.PrintAt(13, 25, "Press the number of your choice");
}

void Season2::Menu() {
  for (;;) {
    DrawMenu();
    for (;;) {
      const std::string key = s_.ReadKey();
      const Taken taken = s_.TakeSpecial(key, "MN");
      if (taken == Taken::AskAgain) break;
      if (taken == Taken::Closing || key == "3") {
        ClosingScreen();
      } else if (key == "1") {
        ChooseDates();
      } else if (key == "2") {
        PrintDates();
      } else {
        // Kept as the original behaves: the prompt comes back on row 20.
        s_.Message(19, 1, "Please enter 1 or 2 or 3", s_.PauseSteps());
        con_.PrintAt(20, 25, "Press the number of your choice");
        continue;
      }
      break;
    }
  }
}

void Season2::ClosingScreen() {
  switch (s_.ClosingScreen()) {
    case ClosingAnswer::More:
      return;
    case ClosingAnswer::LeaveWithoutSaving:
      s_.LeaveForMain();
    case ClosingAnswer::Save:
      // The dates are written only when the editing screen was opened.
      if (datesEdited_) SaveDates();
      s_.LeaveForMain();
  }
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
  const int last = std::min(top_ + kTableRows - 1, table_.count);
  for (int i = top_; i <= last; ++i) DrawTableRow(i, kTopRowOffset + (i - top_ + 1));
}

void Season2::DrawTableRow(int index, int screenRow) { con_.PrintAt(screenRow, 1, DatesRowText(table_[index])); }

void Season2::HighlightCell() {
  const DatesEntry& entry = table_[top_ + cursorRow_ - 1];
  const int row = kTopRowOffset + cursorRow_;
  if (cursorColumn_ == 1) Highlight(row, kPlantColumn, entry.plantDate);
  else Highlight(row, kHarvestColumn, entry.harvestDate);
}

void Season2::ShowEntry() {
  const int row = kTopRowOffset + cursorRow_;
  Highlight(row, entryColumn_, std::string(10, ' '));
  Highlight(row, entryColumn_, entry_);
}

void Season2::StartEditing() {
  datesEdited_ = true;
  DrawEditingScreen();
  top_ = 1;
  DrawTableRows();
  Highlight(kTopRowOffset + 1, kPlantColumn, table_[1].plantDate);
  cursorRow_ = 1;
  cursorColumn_ = 1;
  entryColumn_ = kPlantColumn;
  entry_.clear();
}

void Season2::ChooseDates() {
  StartEditing();
  for (;;) {
    const std::string key = s_.ReadKey();
    const Taken taken = s_.TakeSpecial(key, "CH");
    if (taken == Taken::AskAgain) {
      StartEditing();
    } else if (taken == Taken::Closing) {
      ClosingScreen();
      return;
    } else if (key == "/") {
      return;
    } else if (key == kKeyUp) {
      Move(-1, 0);
    } else if (key == kKeyDown) {
      Move(1, 0);
    } else if (key == kKeyLeft) {
      Move(0, -1);
    } else if (key == kKeyRight) {
      Move(0, 1);
    } else if (key.size() == 1 && key[0] == kEnter) {
      Move(0, 0);
    } else {
      Type(key);
    }
  }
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
  entryColumn_ = cursorColumn_ == 1 ? kPlantColumn : kHarvestColumn;
  if (entry_.size() >= kEntryLimit) {
    con_.Beep();
    return;
  }
  entry_ += key;
  ShowEntry();
}

void Season2::Move(int rowStep, int columnStep) {
  // What was typed belongs to the row being left.
  const int leftRow = cursorRow_;
  Commit(top_ + leftRow - 1, kTopRowOffset + leftRow);
  cursorRow_ += rowStep;
  cursorColumn_ += columnStep;

  if (cursorColumn_ < 1 || cursorColumn_ > 2) {
    con_.Beep();
    cursorColumn_ = std::clamp(cursorColumn_, 1, 2);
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
      HighlightCell();
      return;
    }
  }
  const int entry = top_ + cursorRow_ - 1;
  if (entry > table_.count || entry > kDatesCapacity) {
    Highlight(20, 1, "End of vegetables");
    con_.Beep();
    --cursorRow_;
    cursorColumn_ = 1;
    s_.Pause(kShortPauseSteps);
    s_.Blank(20, 1, con_.Columns());
  }
  if (cursorRow_ > kTableRows) {
    cursorRow_ = kTableRows;
    ++top_;
    DrawTableRows();
  }
  HighlightCell();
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
    case PrintChoice::Skip:
      return;
    case PrintChoice::Closing:
      ClosingScreen();
      return;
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
