#include "plottext/plotedit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/basic_text.h"
#include "platform/error_codes.h"
#include "plottext/page_mapping.h"
#include "plottext/plot_files.h"
#include "plottext/plot_questions.h"
#include "plottext/text_plot.h"
#include "shared/charts.h"
#include "shared/layout_file.h"
#include "shared/row_text.h"
#include "shared/session.h"
#include "shared/typed_keys.h"

namespace plot {
namespace {

constexpr long kNotOnScreenSteps = 300;
constexpr int kDialogueLastColumn = 39;
constexpr int kMenuWidth = 40;
constexpr float kDefaultRowLengthFeet = 5;
constexpr float kAddedBlockFeet = 5;

// Error locations of PLOTEDIT's guarded steps.
enum Location : int {
  kLocScale = 2000,
  kLocEntryNumber = 5100,
  kLocRows = 7500,
  kLocSave = 8000,
  kLocHandOver = 8400,
};

// A block of the layout with the spacings of its vegetable (inches). The
// block is shown and worked with at its trimmed corners; it is written as
// `exact`: as loaded (its line kept) until the user moves it, and then only
// the edges moved take the new values.
struct Entry {
  Bed bed;
  Bed exact;
  float rowSpacing = 0;
  float plantSpacing = 0;
};

// The blocks of the layout, entries 1 to count: an entry's number is the
// block's number on the plot.
struct EntryTable {
  std::array<Entry, kLayoutViewCapacity + 1> entry{};  // entry[0] unused
  int count = 0;
  Entry& operator[](int i) { return entry[static_cast<std::size_t>(i)]; }
  const Entry& operator[](int i) const { return entry[static_cast<std::size_t>(i)]; }
};

int Nearest(float value) { return static_cast<int>(std::lround(value)); }

class PlotEdit {
 public:
  explicit PlotEdit(Pc& pc) : pc_(pc), con_(pc.console), s_(pc), questions_(s_) {}
  void Run();

 private:
  // start and loading
  void StartUp();
  void LoadData();
  void WorkingOnGarden();

  // the first menu and the screen questions
  void FirstMenu();
  void Edit();

  // the page
  std::vector<PlotBed> PlotBeds() const;
  bool ChoosePage();
  bool DrawPage(int section, int page, float* labelFeet, bool interruptible);
  void RedrawChosenPage();
  bool KeyPressed() { return !pc_.keyboard.Poll().empty(); }

  // the edit menu and its dialogues
  void EditMenu();
  void BlankDialogue();
  bool AskEntryNumber(const char* prompt, int* number);
  bool CornerShown(const Entry& entry, ScreenSpot* corner, ScreenSpot* farCorner);
  // The cursor steps the block was moved by, across and down.
  struct Steps {
    int columns = 0;
    int rows = 0;
  };
  Steps MoveBlock(int number, ScreenSpot* corner, ScreenSpot* farCorner);
  void Move();
  void Delete();
  void Add();
  bool FindInChart(const std::string& name, DimensionRecord* record);

  // leaving; without saving, through the session's return to MAIN, which
  // comes back here when MAIN cannot be started
  [[noreturn]] void LeaveWithSaving();

  Pc& pc_;
  Console& con_;
  Session s_;
  PlotQuestions questions_;
  GardenExtent garden_;
  EntryTable entries_;
  std::vector<Bed> beyond_;  // beds of the file past the 40 loaded: saved back as they were

  // the plot of the current editing run
  int outputWidth_ = 0;
  int totalColumns_ = 0;
  int totalLines_ = kPageLines;
  PlotScale scale_;
  int section_ = 0;
  int page_ = 0;
  PageOrigin origin_;
};

// --- start and loading -------------------------------------------------------------------

void PlotEdit::Run() {
  StartUp();
  LoadData();
  WorkingOnGarden();
  FirstMenu();
}

void PlotEdit::StartUp() {
  con_.TextMode(true);
  con_.Width(40);
  con_.FunctionKeyLine(false);
  pc_.keyboard.BindF10("X");
  s_.SwitchToMono();
  s_.trap().Clear();
  s_.ReadCurrentName();
  con_.Clear();
  con_.PrintLine("Currently working on garden " + s_.gardenName);
  if (s_.gardenName.size() < 2) {
    con_.PrintLine("Need at least 2 char name");
    con_.Beep();
    s_.Pause(s_.PauseSteps());
    con_.Clear();
    LeaveWithSaving();
  }
}

void PlotEdit::LoadData() {
  con_.Clear();
  con_.PrintAt(5, 5, "LOADING DATA...");
  con_.NewLine();
  garden_ = LoadGardenExtentWithNotice(s_);
  // At most 40 blocks, silently; the rest of the file is kept aside and
  // written back after them. No file is an empty layout.
  auto layout = std::make_unique<LayoutTable>();
  beyond_ = LoadLayout(pc_.disk, s_.gardenName, kLayoutViewCapacity, layout.get()).beyond;
  for (int i = 1; i <= layout->count; ++i) entries_[++entries_.count] = {.bed = (*layout)[i], .exact = (*layout)[i]};

  con_.Clear();
  con_.PrintAt(5, 5, "LOADING DATA...");
  con_.NewLine();
  // Every block of a vegetable is drawn with its spacings.
  std::vector<DimensionRecord> records;
  ReadChartRecords(pc_.disk, kDimensionChartFile, &records);
  for (const DimensionRecord& record : records) {
    for (int i = 1; i <= entries_.count; ++i) {
      Entry& e = entries_[i];
      if (e.bed.name != record.name) continue;
      e.rowSpacing = record.rowSpacing;
      e.plantSpacing = record.plantSpacing;
    }
  }
  for (int i = 1; i <= entries_.count; ++i) {
    Bed& bed = entries_[i].bed;
    for (float* corner : {&bed.x1, &bed.x2, &bed.y1, &bed.y2}) *corner = TrimForDisplay(*corner);
  }
}

void PlotEdit::WorkingOnGarden() {
  con_.Clear();
  con_.PrintLine("WORKING ON GARDEN:" + s_.gardenName);
  con_.PrintLine();
}

// --- the first menu and the screen questions --------------------------------------------------

void PlotEdit::FirstMenu() {
  for (;;) {
    con_.Clear();
    con_.PrintAt(1, 1, "Enter  M  to modify layout");
    con_.Locate(2, 1);
    const std::string answer = s_.ReadLine("       F  to return to HOW MENU");
    if (IsLetterKey(answer, 'F')) LeaveWithSaving();
    if (IsLetterKey(answer, 'M')) {
      Edit();
      WorkingOnGarden();
    } else if (answer == "!") {
      s_.ReturnToMain();  // back here when MAIN cannot be started
    } else {
      con_.Beep();
    }
  }
}

void PlotEdit::Edit() {
  // When MAIN cannot be started from a question, the question refuses the
  // entry and asks again.
  outputWidth_ = questions_.AskWidth("Enter your screen width (Columns):");
  con_.Width(outputWidth_ < 41 ? 40 : 80);
  const int plotColumns = outputWidth_ - kMarginColumns;
  totalColumns_ = plotColumns;
  totalLines_ = kPageLines;
  questions_.AskSpread("Enter feet per screen width", "WF", garden_.gardenX, plotColumns, &totalColumns_);
  questions_.AskSpread("Enter feet per " + NumberText(kPageLines) + " lines", "LF", garden_.gardenY, kPageLines,
                       &totalLines_);
  const std::vector<PlotBed> beds = PlotBeds();
  if (s_.trap().Check(
          ComputeScale(beds, garden_.gardenX, garden_.gardenY, outputWidth_, totalColumns_, totalLines_, &scale_),
          kLocScale)) {
    s_.trap().Clear();
    s_.Pause(s_.PauseSteps());
    return;
  }
  if (ChoosePage()) EditMenu();
}

// --- the page ------------------------------------------------------------------------------------

std::vector<PlotBed> PlotEdit::PlotBeds() const {
  std::vector<PlotBed> beds;
  for (int i = 1; i <= entries_.count; ++i) {
    const Entry& e = entries_[i];
    beds.push_back({.x1 = e.bed.x1,
                    .x2 = e.bed.x2,
                    .y1 = e.bed.y1,
                    .y2 = e.bed.y2,
                    .rows = e.bed.rows,
                    .rowSpacing = e.rowSpacing,
                    .plantSpacing = e.plantSpacing});
  }
  return beds;
}

bool PlotEdit::DrawPage(int section, int page, float* labelFeet, bool interruptible) {
  const std::vector<PlotBed> beds = PlotBeds();
  PageLines lines = BlankPage(scale_, labelFeet);
  auto keyPressed = [&] { return interruptible && KeyPressed(); };
  if (!DrawBeds(beds, scale_, SectionFeet(scale_, section), page, &lines, keyPressed)) return false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    con_.PrintAt(3 + static_cast<int>(i), 1, lines[i]);
    if (keyPressed()) return false;
  }
  return true;
}

bool PlotEdit::ChoosePage() {
  for (int section = 1; section <= scale_.sectionCount; ++section) {
    con_.Clear();
    const auto header = SectionHeader(scale_, SectionFeet(scale_, section));
    con_.PrintAt(1, 1, header[0]);
    con_.PrintAt(2, 1, header[1]);
    if (KeyPressed()) return false;
    float labelFeet = 0;
    for (int page = 1; page <= scale_.pageCount; ++page) {
      // A key while the page is drawn ends the section.
      if (!DrawPage(section, page, &labelFeet, true)) break;
      con_.Locate(23, 1);
      const std::string answer = s_.ReadLine("Enter Y to edit, N to continue:");
      if (IsLetterKey(answer, 'Y')) {
        section_ = section;
        page_ = page;
        origin_ = OriginOf(scale_, section, page);
        return true;
      }
    }
  }
  return false;
}

void PlotEdit::RedrawChosenPage() {
  float labelFeet = static_cast<float>((page_ - 1) * kPageLines) / scale_.linesPerFoot;
  DrawPage(section_, page_, &labelFeet, false);
}

// --- the edit menu and its dialogues --------------------------------------------------------------

void PlotEdit::EditMenu() {
  for (;;) {
    con_.PrintAt(21, 1, PaddedTo("Enter M to Move     A  to Add", kMenuWidth));
    con_.PrintAt(22, 1, PaddedTo("      D to Delete   F  if Finished", kMenuWidth));
    s_.Blank(23, 1, kDialogueLastColumn);
    con_.Locate(22, 38);
    const std::string answer = s_.ReadLine();
    if (IsLetterKey(answer, 'M')) {
      Move();
    } else if (IsLetterKey(answer, 'D')) {
      Delete();
    } else if (IsLetterKey(answer, 'A')) {
      Add();
    } else if (IsLetterKey(answer, 'F')) {
      return;  // the changes stay in the table
    } else if (answer == "!") {
      s_.ReturnToMain();  // back to the menu when MAIN cannot be started
    }
  }
}

void PlotEdit::BlankDialogue() {
  for (int row = 21; row <= 23; ++row) s_.Blank(row, 1, kDialogueLastColumn);
  con_.Locate(21, 1);
}

bool PlotEdit::AskEntryNumber(const char* prompt, int* number) {
  BlankDialogue();
  bool overflow = false;
  const int16_t typed = RoundToInt16(TextToNumber(s_.ReadLine(prompt)), &overflow);
  if (overflow) {
    s_.trap().Check(kErrOverflow, kLocEntryNumber);
    s_.trap().Clear();
    return false;
  }
  if (typed < 1 || typed > entries_.count) {
    con_.Beep();
    return false;
  }
  *number = typed;
  return true;
}

// The block's corners on the screen; a block whose upper-left corner is not
// on the chosen page cannot be taken, nor can a deleted one, whose corners
// at 999 feet lie on the last page of a garden that wide.
bool PlotEdit::CornerShown(const Entry& entry, ScreenSpot* corner, ScreenSpot* farCorner) {
  *corner = ToScreen(origin_, entry.bed.x1, entry.bed.y1);
  *farCorner = ToScreen(origin_, entry.bed.x2, entry.bed.y2);
  if (!BedIsDeleted(entry.bed) && CornerOnPage(*corner, scale_.plotColumns)) return true;
  con_.Beep();
  con_.PrintAt(22, 1, PaddedTo("ULC of Veg not on screen", kMenuWidth));
  s_.Pause(kNotOnScreenSteps);
  return false;
}

PlotEdit::Steps PlotEdit::MoveBlock(int number, ScreenSpot* corner, ScreenSpot* farCorner) {
  auto instructions = [this] {
    BlankDialogue();
    con_.PrintAt(21, 1, "Use Cursor Keys to move Veg");
    con_.PrintAt(22, 1, "Use  /  when moved");
  };
  instructions();
  Steps steps;
  for (;;) {
    const int row = Nearest(corner->row);
    const int column = Nearest(corner->column);
    con_.Colour(kBlack, kWhite);
    con_.PrintAt(row, column, NumberText(static_cast<float>(number)));
    con_.Colour(kWhite, kBlack);
    const std::string key = s_.ReadKey();
    if (key == "/") return steps;
    CursorKey step = CursorKey::Up;
    const bool cursorKey = key == kKeyUp || key == kKeyDown || key == kKeyLeft || key == kKeyRight;
    if (key == kKeyDown) step = CursorKey::Down;
    if (key == kKeyLeft) step = CursorKey::Left;
    if (key == kKeyRight) step = CursorKey::Right;
    if (cursorKey && StepBlock(step, scale_.plotColumns, corner, farCorner)) {
      con_.PrintAt(row, column, "   ");
      steps.columns += step == CursorKey::Right ? 1 : step == CursorKey::Left ? -1 : 0;
      steps.rows += step == CursorKey::Down ? 1 : step == CursorKey::Up ? -1 : 0;
      continue;
    }
    con_.Beep();
    instructions();
  }
}

void PlotEdit::Move() {
  int number = 0;
  if (!AskEntryNumber("Enter Veg # to move:", &number)) return;
  Entry& e = entries_[number];
  ScreenSpot corner, farCorner;
  if (!CornerShown(e, &corner, &farCorner)) return;
  const Steps steps = MoveBlock(number, &corner, &farCorner);
  // The edges moved take their place as computed, neither rounded nor
  // trimmed; a block moved only across keeps its top and bottom, one moved
  // only down or up its west and east edges, one put down where it was all
  // four.
  if (steps.columns != 0) {
    e.bed.x1 = e.exact.x1 = ColumnToFeet(origin_, corner.column);
    e.bed.x2 = e.exact.x2 = ColumnToFeet(origin_, farCorner.column);
  }
  if (steps.rows != 0) {
    e.bed.y1 = e.exact.y1 = RowToFeet(origin_, corner.row);
    e.bed.y2 = e.exact.y2 = RowToFeet(origin_, farCorner.row);
  }
  RedrawChosenPage();
}

void PlotEdit::Delete() {
  int number = 0;
  if (!AskEntryNumber("Enter Veg # to delete:", &number)) return;
  Entry& e = entries_[number];
  ScreenSpot corner, farCorner;
  if (!CornerShown(e, &corner, &farCorner)) return;
  // The entry keeps its number and its name; it is left out when saving.
  MarkDeleted(&e.bed);
  MarkDeleted(&e.exact);
  RedrawChosenPage();
}

bool PlotEdit::FindInChart(const std::string& name, DimensionRecord* record) {
  InputFile file;
  if (pc_.disk.OpenInput(kDimensionChartFile, &file) != kOk) return false;
  for (int read = 0; read < kChartCapacity && ReadRecord(file, record) == kOk; ++read) {
    if (record->name == name) return true;
  }
  return false;
}

void PlotEdit::Add() {
  BlankDialogue();
  const std::string name = s_.ReadLine("Enter Veg name to add:");
  DimensionRecord record;
  if (!FindInChart(name, &record)) {
    con_.PrintAt(21, 1, "Veg not in chart");
    con_.Beep();
    s_.Pause(s_.PauseSteps());
    return;
  }
  const int number = entries_.count + 1;
  if (number > kLayoutViewCapacity) {
    con_.PrintAt(21, 1, "More than " + NumberText(kLayoutViewCapacity) + " Vegs add ignored");
    con_.Beep();
    s_.Pause(s_.PauseSteps());
    return;
  }
  const float rowSpacingFeet = std::max(record.rowSpacing / kInchesPerFoot, kLeastSpacingFeet);
  const FeetCorner start = AddedBlockStart(origin_);
  ScreenSpot corner = ToScreen(origin_, start.x, start.y);
  ScreenSpot farCorner = ToScreen(origin_, start.x + kAddedBlockFeet, start.y + kAddedBlockFeet);
  MoveBlock(number, &corner, &farCorner);

  BlankDialogue();
  float rowLength = TextToNumber(s_.ReadLine("Length of rows in feet:"));
  if (rowLength < 0.1f) rowLength = kDefaultRowLengthFeet;
  BlankDialogue();
  float rows = TextToNumber(s_.ReadLine("Number of rows:"));
  if (rows < 1) rows = 1;
  bool overflow = false;
  const int16_t wholeRows = RoundToInt16(rows, &overflow);
  if (overflow) {
    s_.trap().Check(kErrOverflow, kLocRows);
    s_.trap().Clear();
    return;
  }
  Entry e{
      .bed = {.name = name, .rows = wholeRows}, .rowSpacing = record.rowSpacing, .plantSpacing = record.plantSpacing};
  e.bed.x1 = ColumnToFeet(origin_, corner.column);
  e.bed.x2 = e.bed.x1 + rowLength;
  e.bed.y1 = RowToFeet(origin_, corner.row);
  e.bed.y2 = e.bed.y1 + rowSpacingFeet * rows;
  e.exact = e.bed;
  entries_[number] = e;
  entries_.count = number;
  RedrawChosenPage();
  BlankDialogue();
}

// --- leaving ---------------------------------------------------------------------------------------

void PlotEdit::LeaveWithSaving() {
  for (;;) {
    con_.Clear();
    // A garden name too short to name files: nothing is written, and
    // PLOTSYNC reports the name.
    if (s_.gardenName.size() >= 2) {
      con_.PrintLine("SAVING REVISED LAYOUT");
      auto kept = std::make_unique<LayoutTable>();
      for (int i = 1; i <= entries_.count; ++i)
        (*kept)[++kept->count] = entries_[i].exact;  // the deleted ones are left out
      const int row = con_.CursorRow();
      const int err = SaveLayout(pc_.disk, s_.gardenName, *kept, beyond_);
      if (s_.trap().Check(err, kLocSave)) {
        // The old layout file stays as it was. The line comes below the
        // saving line, whatever the trap wrote at its message row, or below
        // a full disk's lines, which the trap writes at the cursor.
        if (err != kErrDiskFull) con_.Locate(row, 1);
        con_.PrintLine("ERROR SAVING LAYOUT");
        s_.trap().Clear();
        s_.Pause(s_.PauseSteps());
      }
    }
    con_.PrintLine("RETURNING TO HOW MENU");
    s_.trap().Clear();
    s_.trap().Raise(pc_.program.Chain("PLOTSYNC.GT"), kLocHandOver);
    // "!" or ESC there stops the system; anything else leaves again, saving included.
    s_.Side1Prompt();
    s_.trap().Clear();
  }
}

}  // namespace

void PlotEditModule(Pc& pc) {
  PlotEdit plotEdit(pc);
  plotEdit.Run();
}

}  // namespace plot
