#include "plotgfx/plotgfx.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/basic_text.h"
#include "platform/error_codes.h"
#include "plotgfx/plot_geometry.h"
#include "shared/charts.h"
#include "shared/garden_description.h"
#include "shared/layout_file.h"
#include "shared/session.h"

namespace plot {
namespace {

constexpr int kLastColumn = 40;
constexpr int kBlankToColumn = 39;  // blanking a row overwrites columns 1 to 39
constexpr int kPromptRow = 6;
constexpr int kMessageRow = 23;
constexpr int kCapacity = kLayoutViewCapacity;
constexpr int kAddChartRecords = kChartCapacity;  // Add looks at no more records than a chart holds

// Graphics colours: background 1 with palette 1.
constexpr int kErase = 0;
constexpr int kFirstCross = 1;
constexpr int kDraw = 3;
constexpr int kCrossArm = 3;  // the cursor's cross reaches 3 pixels each way

// Error locations of PLOTGFX's guarded steps.
enum Location : int {
  kLocDescription = 110,
  kLocLayoutOpen = 120,
  kLocChartOpen = 130,
  kLocAddChart = 400,
  kLocSave = 900,
};

// The ways out of the module, and the hand-over each leads to.
enum class Exit { None, Main, PlotText, Finished };

enum class NamesState { Hidden = 0, Shown = 1, LegendRedraw = 2 };
enum class OptionState { Start = 0, Done = 1, List = 2, Names = 8 };

// How a dialogue goes on after the check for "?", "!" and ESC (the last
// two leave the module).
enum class Checked { Answer, AskAgain };

struct Piece {
  int column;
  std::string text;
};

// A row's text from the first piece's column: each piece at its column with
// blanks before it (a piece that would overwrite the one before follows it
// after one blank, the trailing blank of a number text being that blank),
// blanks up to padToColumn, and nothing past column 40, so that no text
// wraps into the next row.
std::string RowText(std::initializer_list<Piece> pieces, int padToColumn = 0) {
  const int first = pieces.begin()->column;
  std::string line;
  for (const Piece& piece : pieces) {
    const int at = first + static_cast<int>(line.size());
    if (piece.column > at) line.append(static_cast<std::size_t>(piece.column - at), ' ');
    else if (piece.column < at && !line.empty() && line.back() != ' ') line += ' ';
    line += piece.text;
  }
  const int end = first + static_cast<int>(line.size()) - 1;
  if (end < padToColumn) line.append(static_cast<std::size_t>(padToColumn - end), ' ');
  const std::size_t room = static_cast<std::size_t>(kLastColumn - first + 1);
  if (line.size() > room) line.resize(room);
  return line;
}

bool IsKey(const std::string& key, char upper) { return key.size() == 1 && (key[0] == upper || key[0] == upper + 32); }

// The spacings of a bed's vegetable, feet: between its rows and between
// the plants in a row.
struct Spacing {
  float rowFeet = 0;
  float plantFeet = 0;
};

// One edge of a bed as the corner editing leaves it, in feet: the value
// shown and worked with (cut to 5 characters), and the value written. An
// edge the user did not move keeps both of the bed's own.
struct Edge {
  float shown = 0;
  float exact = 0;
  bool moved = true;
};

Edge Placed(float feet) {
  const float cut = NumberCut(feet, 5);
  return {.shown = cut, .exact = cut, .moved = true};
}
Edge Kept(float shown, float exact) { return {.shown = shown, .exact = exact, .moved = false}; }

// The corners a corner editing ends with.
struct Corners {
  Edge ux, uy, lx, ly;
};

class PlotGfx {
 public:
  explicit PlotGfx(Pc& pc) : pc_(pc), s_(pc), con_(pc.console) {}
  void Run();

 private:
  // --- start ----------------------------------------------------------------------
  void DisplaySetUp();
  [[noreturn]] void MonochromeNotice();
  void Load();
  void FirstView();

  // --- the screen -------------------------------------------------------------------
  void BlankRows(int from, int to);
  void PrintRowAt(int row, std::initializer_list<Piece> pieces, int padToColumn = 0);
  void Header();
  void StatusLines();
  void FrameAndAxes();
  void Vegetables();
  // Plots entry i; false when the user suspends the plotting.
  bool PlotEntry(int i);
  bool SuspendAsked(std::string_view question);
  void Redraw(bool withHeader);
  void DrawLine(PixelPoint from, PixelPoint to, int colour);
  void DrawBox(PixelPoint upperLeft, PixelPoint lowerRight, int colour);
  void DrawPlantCross(PixelPoint at);
  void DrawCursorCross(PixelPoint at, int colour);
  Checked Check(const std::string& entry, std::string_view topic);
  void CursorHelp(const std::string& name, std::string_view move, int okColumn, std::string_view ok);
  // The cross cursor from point; gives the offset it was moved by.
  PixelPoint CrossCursor(const std::string& name, PixelPoint point);

  // --- the option loop --------------------------------------------------------------
  void OptionLoop();
  void OptionsList();

  // --- editing ------------------------------------------------------------------------
  std::optional<std::string> NameQuestion(char letter);
  int FindInLayout(const std::string& name) const;
  void Removal(int i);
  void Delete();
  void Modify();
  void Add();
  bool FindInChart(const std::string& name, Spacing* spacing);
  bool ReviseAsked();
  Corners CornerEditing(int i, bool modify);
  bool Store(int i, const Corners& corners, bool adding);
  void NotFound(int row, std::string_view text);

  // --- scale and names ------------------------------------------------------------------
  void ScaleDialogue();
  bool AskSize(std::string_view prompt, float* size);
  void NamesDialogue();
  void NamesInBoxes();
  void NamesLegend();

  // --- leaving ----------------------------------------------------------------------------
  [[noreturn]] void Leave(Exit exit, bool saveTest);
  void SaveTest();
  [[noreturn]] void HandOver();
  bool Failed(int code, int location) { return s_.trap().Check(code, location); }
  // A garden that cannot be shown: the message stays up for the module's
  // pause before the module leaves (without the save test), so it can be
  // read.
  [[noreturn]] void LeaveAfterMessage(std::initializer_list<const char*> lines, Exit exit = Exit::None);


  Pc& pc_;
  Session s_;
  Console& con_;

  GardenDescription description_;
  GardenFrame garden_;
  Window window_;
  LayoutTable layout_;  // the corners cut to 5 characters: shown and worked with
  // The beds as they are written: as loaded (their lines kept) until the
  // user moves an edge, which then takes the value placed.
  LayoutTable exact_;
  std::vector<Bed> beyond_;  // beds of the file past the 40 shown: saved back as they were
  std::array<Spacing, kLayoutCapacity + 1> spacing_{};
  NamesState names_ = NamesState::Hidden;
  OptionState option_ = OptionState::Start;
  bool changeMark_ = false;
  bool saved_ = false;
  Exit exit_ = Exit::None;
};

// --- start ---------------------------------------------------------------------------------

void PlotGfx::Run() {
  con_.FunctionKeyLine(false);
  DisplaySetUp();
  if (s_.monoActive == 1) MonochromeNotice();
  s_.ReadCurrentName();
  Header();
  if (s_.gardenName.size() < 2) LeaveAfterMessage({"Need at least 2 char name"}, Exit::Main);
  Load();
  FirstView();
  OptionLoop();
}

// Its own display detection: no internal-error line, no beep, and the
// graphics screen instead of a text one.
void PlotGfx::DisplaySetUp() {
  s_.ProbeDisplays();
  if (s_.monoActive == 1 && s_.adapterCode == 3) {
    con_.PrintLine("SWITCHING TO GRAPHICS SCREEN");
    const uint8_t equipment = con_.Peek(kBiosDataSegment, kEquipmentOffset);
    con_.Poke(kBiosDataSegment, kEquipmentOffset,
              static_cast<uint8_t>((equipment & ~kEquipmentVideoMask) | kEquipmentVideo40x25Colour));
    con_.GraphicsMode(true);
    con_.TextMode(true);
    con_.Width(40);
    con_.CursorShape(true, 6, 7);
    s_.monoActive = 0;
  }
  // On a monochrome display these change nothing but clearing it.
  con_.Width(40);
  con_.GraphicsMode(false);
  con_.GraphicsColours(1, 1);
  con_.Clear();
}

void PlotGfx::MonochromeNotice() {
  con_.PrintLine("This will not work on monochrome");
  con_.PrintLine("only system, use Option 3 of");
  con_.PrintLine("HOW Menu.");
  con_.PrintLine();
  con_.PrintLine("Returning to HOW Menu");
  s_.Pause(s_.PauseSteps());
  s_.HandOver("PLOTMENU.GT");
  s_.StopSystem();  // not reached: this module's hand-overs are tried until they succeed
}

void PlotGfx::LeaveAfterMessage(std::initializer_list<const char*> lines, Exit exit) {
  for (const char* line : lines) con_.PrintLine(line);
  s_.Pause(s_.PauseSteps());
  Leave(exit, false);
}

void PlotGfx::Load() {
  ErrorTrap& trap = s_.trap();
  description_ = GardenDescription{};
  const bool unread = Failed(LoadGardenDescription(pc_.disk, s_.gardenName, &description_), kLocDescription);
  trap.Clear();
  if (unread || description_.length == 0 || description_.width == 0)
    LeaveAfterMessage({"YOU HAVE NOT SPECIFIED YOUR", "GARDEN DIMENSIONS YET (OPTION 1)"});
  garden_ = FrameOf(description_);

  // A missing layout file is an empty layout; a line that cannot be read
  // ends it.
  LayoutLoad load = LoadLayout(pc_.disk, s_.gardenName, kCapacity, &layout_);
  exact_ = layout_;
  beyond_ = std::move(load.beyond);
  Failed(load.openError, kLocLayoutOpen);
  trap.Clear();
  if (load.overflow) {
    ShowLayoutOverflow(con_, kCapacity);
    s_.Pause(s_.PauseSteps());
  }

  InputFile chart;
  if (Failed(pc_.disk.OpenInput(kDimensionChartFile, &chart), kLocChartOpen)) {
    trap.Clear();
    LeaveAfterMessage({"SYSTEM ERROR, NO VEGCHART", "CALL HOTLINE"});
  }
  // Every record of the chart; a later record of the same name wins.
  DimensionRecord record;
  while (ReadRecord(chart, &record) == kOk) {
    for (int i = 1; i <= layout_.count; ++i)
      if (layout_[i].name == record.name) spacing_[i] = {record.rowSpacing / 12, record.plantSpacing / 12};
  }
  chart.Close();
  trap.Clear();

  for (int i = 1; i <= layout_.count; ++i) {
    Bed& bed = layout_[i];
    bed.x1 = NumberCut(bed.x1, 5);
    bed.y1 = NumberCut(bed.y1, 5);
    bed.x2 = NumberCut(bed.x2, 5);
    bed.y2 = NumberCut(bed.y2, 5);
    spacing_[i].rowFeet = std::max(spacing_[i].rowFeet, kLeastSpacingFeet);
    spacing_[i].plantFeet = std::max(spacing_[i].plantFeet, kLeastSpacingFeet);
  }
}

void PlotGfx::FirstView() {
  Header();
  window_ = WholeGarden(garden_);
  FrameAndAxes();
  Vegetables();
  StatusLines();
}

// --- the screen ------------------------------------------------------------------------------

void PlotGfx::BlankRows(int from, int to) {
  const std::string blanks(kBlankToColumn, ' ');
  for (int row = from; row <= to; ++row) con_.PrintAt(row, 1, blanks);
}

void PlotGfx::PrintRowAt(int row, std::initializer_list<Piece> pieces, int padToColumn) {
  con_.PrintAt(row, pieces.begin()->column, RowText(pieces, padToColumn));
}

// A length and width too long for one 40-column row with three blanks
// between them (the width's trailing blank aside) get one, and the row is
// cut at its end, so that nothing spills into the status row below.
void PlotGfx::Header() {
  con_.Clear();
  con_.PrintLine("Working on garden:" + s_.gardenName);
  const std::string length = "Garden Length:" + NumberText(description_.length);
  const std::string width = "Garden Width:" + NumberText(description_.width);
  std::string row = length + "   " + width;
  if (row.size() > kLastColumn + 1) row = RowText({{1, length}, {1, width}});
  else if (row.size() > kLastColumn) row.pop_back();
  con_.PrintLine(row);
}

void PlotGfx::StatusLines() {
  BlankRows(3, 6);
  PrintRowAt(3, {{15, "Xstart:" + NumberText(window_.xStart)}, {26, "Ystart:" + NumberText(window_.yStart) + "   "}});
  PrintRowAt(4, {{15, "Xsize:" + NumberText(window_.xSize)}, {26, "Ysize:" + NumberText(window_.ySize) + "   "}});
  con_.PrintAt(5, 15, "(ft/screen)");
}

void PlotGfx::DrawLine(PixelPoint from, PixelPoint to, int colour) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // A point beyond what the screen can address is left out, as the old
  // machine's overflow was.
  if (!Pixel(from.x, &x1) || !Pixel(from.y, &y1) || !Pixel(to.x, &x2) || !Pixel(to.y, &y2)) return;
  con_.Line(x1, y1, x2, y2, colour);
}

void PlotGfx::DrawBox(PixelPoint upperLeft, PixelPoint lowerRight, int colour) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (!Pixel(upperLeft.x, &x1) || !Pixel(upperLeft.y, &y1) || !Pixel(lowerRight.x, &x2) || !Pixel(lowerRight.y, &y2))
    return;
  con_.BoxOutline(x1, y1, x2, y2, colour);
}

void PlotGfx::DrawPlantCross(PixelPoint at) {
  int x = 0, y = 0;
  if (!Pixel(at.x, &x) || !Pixel(at.y, &y)) return;
  con_.Pset(x, y, kDraw);
  con_.Pset(x, y - 1, kDraw);
  con_.Pset(x, y + 1, kDraw);
  con_.Pset(x - 1, y, kDraw);
  con_.Pset(x + 1, y, kDraw);
}

void PlotGfx::DrawCursorCross(PixelPoint at, int colour) {
  DrawLine({at.x - kCrossArm, at.y}, {at.x + kCrossArm, at.y}, colour);
  DrawLine({at.x, at.y - kCrossArm}, {at.x, at.y + kCrossArm}, colour);
}

void PlotGfx::FrameAndAxes() {
  BlankRows(7, 23);
  DrawBox({kPlotLeft, kPlotTop}, FrameCorner(window_, garden_), kDraw);
  for (const std::vector<AxisMark>& axis : {HorizontalAxis(window_, garden_), VerticalAxis(window_, garden_)}) {
    for (const AxisMark& mark : axis) {
      con_.PrintAt(mark.row, mark.column, NumberText(mark.value));
      DrawLine(mark.tickFrom, mark.tickTo, kDraw);
    }
  }
}

void PlotGfx::Vegetables() {
  window_.xSize = NumberCut(window_.xSize, 5);
  window_.ySize = NumberCut(window_.ySize, 5);
  if (names_ != NamesState::LegendRedraw) StatusLines();
  PrintRowAt(kPromptRow, {{1, "(Use F10 to suspend plotting"}}, kBlankToColumn);
  for (int i = 1; i <= layout_.count; ++i)
    if (!PlotEntry(i)) break;
  if (names_ == NamesState::Shown) NamesInBoxes();
  BlankRows(kPromptRow, kPromptRow);
}

// Any key pressed while plotting asks whether to stop.
bool PlotGfx::SuspendAsked(std::string_view question) {
  if (pc_.keyboard.Poll().empty()) return false;
  con_.PrintAt(kPromptRow, 1, question);
  return IsKey(s_.ReadKey(), 'Y');
}

bool PlotGfx::PlotEntry(int i) {
  if (SuspendAsked("Press Y to suspend, ENTER to continue")) return false;
  const Bed& bed = layout_[i];
  if (!InWindow(window_, bed)) return true;
  const PixelBox box = ClipToPixels(window_, bed);
  DrawBox({box.x1, box.y1}, {box.x2, box.y2}, kDraw);
  const float dx = CrossStep(spacing_[i].plantFeet, window_.xScale);
  const float dy = CrossStep(spacing_[i].rowFeet, window_.yScale);
  for (const PixelPoint& cross : CrossPositions(box, dx, dy)) {
    if (SuspendAsked("Press  Y  to suspend, ENTER to continue")) return false;
    DrawPlantCross(cross);
  }
  return true;
}

void PlotGfx::Redraw(bool withHeader) {
  if (withHeader) Header();
  FrameAndAxes();
  Vegetables();
}

// The one dispatch of "?", "!" and ESC for the dialogues. The help ends on
// a cleared screen: the plot is drawn again, without its header, and the
// dialogue asks again. "!" has left for MAIN; ESC leaves after the save
// test.
Checked PlotGfx::Check(const std::string& entry, std::string_view topic) {
  switch (s_.TakeSpecial(entry, topic)) {
    case Taken::AskAgain:
      Redraw(false);
      return Checked::AskAgain;
    case Taken::Closing:
      Leave(Exit::None, true);
    case Taken::Answer:
    case Taken::NotLeft:  // given only where a failed hand-over goes back (PLOTEDIT)
      break;
  }
  return Checked::Answer;
}

// Rows 4 to 6 while a corner moves, each written whole, so that nothing of
// the question before stays between the texts.
void PlotGfx::CursorHelp(const std::string& name, std::string_view move, int okColumn, std::string_view ok) {
  PrintRowAt(4, {{1, name}, {12, std::string(move)}}, kLastColumn);
  PrintRowAt(5, {{1, ""}, {8, "(Shift+Cursor Key for Big Move)"}}, kLastColumn);
  PrintRowAt(6, {{1, ""}, {okColumn, std::string(ok)}}, kLastColumn);
}

PixelPoint PlotGfx::CrossCursor(const std::string& name, PixelPoint point) {
  PixelPoint offset;
  for (;;) {
    CursorHelp(name, "Move ULC with Cursor Keys ", 14, "or  /  when ULC is OK");
    const std::string key = s_.ReadKey();
    if (key == "/") return offset;
    DrawCursorCross({point.x + offset.x, point.y + offset.y}, kErase);
    MoveCursor(key, point, &offset);
    DrawCursorCross({point.x + offset.x, point.y + offset.y}, kDraw);
  }
}

// --- the option loop ----------------------------------------------------------------------------

void PlotGfx::OptionLoop() {
  for (;;) {
    option_ = OptionState::Start;
    con_.PrintAt(kPromptRow, 1, "Do an option (Press  O  to see options)");
    for (;;) {
      std::string key = s_.ReadKey();
      const Taken taken = s_.TakeSpecial(key, "OP");
      if (taken == Taken::AskAgain) {
        Redraw(false);
        break;
      }
      // ESC leads to the save test here too, as in the dialogues, so no
      // edit is lost without a word.
      if (taken == Taken::Closing) Leave(Exit::None, true);
      if (IsKey(key, 'O')) {
        option_ = OptionState::List;
        OptionsList();
        continue;
      }
      if (key.size() == 1 && key[0] > 'Z') key[0] = static_cast<char>(key[0] - 32);
      if (key == "S") ScaleDialogue();
      if (key == "N" && option_ == OptionState::List) {
        con_.PrintAt(kMessageRow, 1, "USE  R  TO RESHOW GARDEN FIRST");
        con_.Beep();
        s_.Pause(s_.PauseSteps());
        BlankRows(kMessageRow, kMessageRow);
      } else {
        option_ = OptionState::Done;
        if (key == "N") {
          option_ = OptionState::Names;
          NamesDialogue();
        }
        if (key == "D" || key == "M" || key == "A") changeMark_ = true;
        if (key == "D") Delete();
        if (key == "M") Modify();
        if (key == "A") Add();
        if (key == "P") Leave(Exit::PlotText, true);
        if (key == "F") Leave(Exit::Finished, true);
        if (key == "R") Redraw(true);
      }
      if (option_ != OptionState::List && option_ != OptionState::Names) StatusLines();
      option_ = OptionState::Done;
    }
  }
}

// Twenty lines from row 7: the last ones scroll the screen up.
void PlotGfx::OptionsList() {
  BlankRows(2, 24);
  con_.Locate(7, 1);
  for (const char* line : {"Press  S  to change Scale", "", "Press  N  to show Vegs Names", "",
                           "Press  D  to Delete Vegs", "", "Press  M  to Modify Vegs size or", "          location", "",
                           "Press  A  to Add Vegs", "", "Press  P  Planting data/Printer layout", "",
                           "Press  R  to Reshow garden", "", "Press  F  if Finished (saves new", "          layout)", "",
                           "Press  !  to quit (old layout", "          unchanged)"})
    con_.PrintLine(line);
}

// --- editing ----------------------------------------------------------------------------------------

// The common start of Delete, Modify and Add: the name, or none for "X".
std::optional<std::string> PlotGfx::NameQuestion(char letter) {
  const std::string topic = std::string("H") + letter;
  for (;;) {
    BlankRows(3, 6);
    con_.PrintAt(3, 1, std::string("OPTION:") + letter);
    con_.Locate(4, 1);
    std::string answer = s_.ReadLine("Enter Veg name (or X to exit):");
    if (answer == "x") answer = "X";
    if (Check(answer, topic) == Checked::AskAgain) continue;
    if (answer == "X") {
      BlankRows(3, 6);
      return std::nullopt;
    }
    return answer;
  }
}

int PlotGfx::FindInLayout(const std::string& name) const {
  for (int i = 1; i <= layout_.count; ++i)
    if (!BedIsDeleted(layout_[i]) && layout_[i].name == name) return i;
  return 0;
}

void PlotGfx::NotFound(int row, std::string_view text) {
  con_.PrintAt(row, 1, text);
  con_.Beep();
  s_.Pause(s_.PauseSteps());
}

// Blanks the bed's area line by line from its top, but never the frame's
// left edge (x 32) nor its top line (y 64); then marks it deleted.
void PlotGfx::Removal(int i) {
  Bed& bed = layout_[i];
  if (InWindow(window_, bed)) {
    const PixelBox box = ClipToPixels(window_, bed);
    const float left = std::max(box.x1, kPlotLeft + 1);
    for (float y = box.y1; y <= box.y2; ++y)
      if (std::floor(y) >= kPlotTop + 1) DrawLine({left, y}, {box.x2, y}, kErase);
  }
  MarkDeleted(&bed);
  MarkDeleted(&exact_[i]);
}

void PlotGfx::Delete() {
  for (;;) {
    const std::optional<std::string> name = NameQuestion('D');
    if (!name) return;
    BlankRows(3, 6);
    const int i = FindInLayout(*name);
    if (i == 0) {
      NotFound(5, "Veg not in garden:");
      continue;
    }
    const Bed& bed = layout_[i];
    // A line longer than the row runs on into row 4, so that no corner is
    // shown cut.
    const std::string line = bed.name + " ULC=" + NumberText(bed.x1) + "," + NumberText(bed.y1) + " LRC=" +
                             NumberText(bed.x2) + "," + NumberText(bed.y2);
    con_.PrintAt(3, 1, line.size() < kLastColumn ? RowText({{1, line}}, kLastColumn) : line);
    // Held for the module's pause before the bed goes, as the old
    // machine's slow removal left it up long enough to read.
    s_.Pause(s_.PauseSteps());
    Removal(i);
    BlankRows(3, 6);
    return;
  }
}

bool PlotGfx::ReviseAsked() {
  PrintRowAt(kPromptRow, {{1, "Press a Y to revise, ENTER if OK"}}, kLastColumn);
  return IsKey(s_.ReadKey(), 'Y');
}

void PlotGfx::Modify() {
  for (;;) {
    const std::optional<std::string> name = NameQuestion('M');
    if (!name) return;
    const int i = FindInLayout(*name);
    if (i == 0) {
      NotFound(5, "Veg not in garden");
      continue;
    }
    const Corners corners = CornerEditing(i, true);
    if (ReviseAsked()) continue;
    Removal(i);
    Store(i, corners, false);
  }
}

// The chart searched from its start, at most 100 records; a chart that
// cannot be opened or read holds no such vegetable.
bool PlotGfx::FindInChart(const std::string& name, Spacing* spacing) {
  InputFile chart;
  bool found = false;
  if (!Failed(pc_.disk.OpenInput(kDimensionChartFile, &chart), kLocAddChart)) {
    DimensionRecord record;
    for (int n = 0; n < kAddChartRecords && !found && ReadRecord(chart, &record) == kOk; ++n) {
      if (record.name != name) continue;
      found = true;
      *spacing = {std::max(record.rowSpacing / 12, kLeastSpacingFeet),
                  std::max(record.plantSpacing / 12, kLeastSpacingFeet)};
    }
    chart.Close();
  }
  s_.trap().Clear();
  return found;
}

void PlotGfx::Add() {
  for (;;) {
    const std::optional<std::string> name = NameQuestion('A');
    if (!name) return;
    Spacing spacing;
    if (!FindInChart(*name, &spacing)) {
      NotFound(5, "Veg not in chart");
      continue;
    }
    const int i = layout_.count + 1;
    if (i > kCapacity) {
      NotFound(kPromptRow, "More than " + NumberText(kCapacity) + " Vegs Add ignored");
      continue;
    }
    spacing_[i] = spacing;
    // The new bed starts as a point in the middle of the window.
    const float x = window_.xStart + window_.xSize / 2;
    const float y = window_.yStart + window_.ySize / 2;
    layout_[i] = {.name = *name, .x1 = x, .x2 = x, .y1 = y, .y2 = y, .rows = 0};
    const Corners corners = CornerEditing(i, false);
    if (ReviseAsked()) continue;
    if (Store(i, corners, true)) layout_.count = exact_.count = i;
  }
}

// Moves the upper left corner with the cross cursor (the lower right one
// moving with it), then the lower right one by itself. Modify leaves a
// corner that lies outside the window where it is: an upper left one
// stays, a lower right one keeps the bed's size.
Corners PlotGfx::CornerEditing(int i, bool modify) {
  const Bed& bed = layout_[i];
  const PixelBox box = ClipToPixels(window_, bed);
  PixelPoint upper{box.x1, box.y1};
  PixelPoint lower{box.x2, box.y2};
  const bool upperOff = modify && (bed.y1 < window_.yStart || bed.x1 < window_.xStart);
  PixelPoint moved;  // by the cross cursor
  if (upperOff) {
    PrintRowAt(3, {{1, "ULC off screen, unchangeable"}}, kLastColumn);
  } else {
    DrawCursorCross(upper, kFirstCross);
    moved = CrossCursor(bed.name, upper);
    upper = {upper.x + moved.x, upper.y + moved.y};
    lower = {lower.x + moved.x, lower.y + moved.y};
  }
  lower = {std::min(lower.x, kPlotRight), std::min(lower.y, kPlotBottom)};

  const bool lowerOff = modify && (bed.y2 > window_.yStart + window_.ySize || bed.x2 > window_.xStart + window_.xSize);
  PixelPoint lowerMoved;  // by the cursor keys, after the upper left corner
  if (lowerOff) {
    PrintRowAt(3, {{1, "LRC off screen, unchanged relatively"}}, kLastColumn);
  } else {
    for (;;) {
      DrawBox(upper, {lower.x + lowerMoved.x, lower.y + lowerMoved.y}, kDraw);
      CursorHelp(bed.name, "Move LRC with Cursor Keys", 18, "or  /  if LRC is OK");
      const std::string key = s_.ReadKey();
      if (key == "/") break;
      DrawBox(upper, {lower.x + lowerMoved.x, lower.y + lowerMoved.y}, kErase);
      MoveCursor(key, lower, &lowerMoved);
    }
    lower = {lower.x + lowerMoved.x, lower.y + lowerMoved.y};
  }
  // An edge the user did not move keeps its value; a moved one is worked
  // out from its pixel and cut to 5 characters.
  const Bed& exact = exact_[i];
  const bool xMoved = !modify || moved.x != 0;
  const bool yMoved = !modify || moved.y != 0;
  const FeetPoint upperFeet = PixelToFeet(window_, upper.x, upper.y);
  Corners c;
  c.ux = xMoved ? Placed(upperFeet.x) : Kept(bed.x1, exact.x1);
  c.uy = yMoved ? Placed(upperFeet.y) : Kept(bed.y1, exact.y1);
  if (lowerOff) {
    // The bed keeps its size: its far edges move with the near ones.
    c.lx = xMoved ? Placed(c.ux.shown + (bed.x2 - bed.x1)) : Kept(bed.x2, exact.x2);
    c.ly = yMoved ? Placed(c.uy.shown + (bed.y2 - bed.y1)) : Kept(bed.y2, exact.y2);
  } else {
    const FeetPoint lowerFeet = PixelToFeet(window_, lower.x, lower.y);
    c.lx = xMoved || lowerMoved.x != 0 ? Placed(lowerFeet.x) : Kept(bed.x2, exact.x2);
    c.ly = yMoved || lowerMoved.y != 0 ? Placed(lowerFeet.y) : Kept(bed.y2, exact.y2);
  }
  PrintRowAt(4, {{1, "Placed"}}, kLastColumn);
  BlankRows(5, 5);
  // Moved corners are put in order; a pair the user left alone stays as it
  // was, even the other way round (a perennial placed by hand).
  if ((c.ux.moved || c.lx.moved) && c.ux.shown > c.lx.shown) std::swap(c.ux, c.lx);
  if ((c.uy.moved || c.ly.moved) && c.uy.shown > c.ly.shown) std::swap(c.uy, c.ly);
  return c;
}

// The new corners, the rows from the depth, and the bed drawn. A depth too
// great for the row count leaves the bed unstored (the old machine's
// overflow). A bed whose top and bottom the user did not move keeps its
// rows: its depth has not changed.
bool PlotGfx::Store(int i, const Corners& c, bool adding) {
  Bed& bed = layout_[i];
  Bed& exact = exact_[i];
  if (adding) exact = Bed{.name = bed.name};
  bed.x1 = c.ux.shown;
  bed.x2 = c.lx.shown;
  bed.y1 = c.uy.shown;
  bed.y2 = c.ly.shown;
  exact.x1 = c.ux.exact;
  exact.x2 = c.lx.exact;
  exact.y1 = c.uy.exact;
  exact.y2 = c.ly.exact;
  bool overflow = false;
  const bool depthChanged = c.uy.moved || c.ly.moved;
  const int16_t rows = depthChanged ? RowsFromDepth(bed.y1, bed.y2, spacing_[i].rowFeet, &overflow) : bed.rows;
  if (!overflow) {
    bed.rows = rows;
    PlotEntry(i);
    if (bed.rows < 0) bed.rows = 0;
    exact.rows = bed.rows;
  }
  BlankRows(3, 6);
  return !overflow;
}

// --- scale and names -----------------------------------------------------------------------------------

void PlotGfx::ScaleDialogue() {
  bool firstBlanking = true;
  for (;;) {
    if (firstBlanking) {
      BlankRows(3, 6);
      con_.PrintAt(3, 1, "OPTION: Scale");
    }
    firstBlanking = true;
    StatusLines();
    PrintRowAt(4, {{1, "Press  W  to show Whole garden"}}, kLastColumn);
    PrintRowAt(5, {{1, "       S  to set new scale"}}, kLastColumn);
    const std::string key = s_.ReadKey();
    if (IsKey(key, 'W')) {
      window_ = WholeGarden(garden_);
    } else {
      if (Check(key, "RS") == Checked::AskAgain) continue;
      if (!IsKey(key, 'S')) {
        con_.Beep();
        firstBlanking = false;
        continue;
      }
      const PixelPoint moved = CrossCursor(" ", {kPlotLeft, kPlotTop});
      const FeetPoint start = PixelToFeet(window_, kPlotLeft + moved.x, kPlotTop + moved.y);
      window_.xStart = NumberCut(start.x, 5);
      window_.yStart = NumberCut(start.y, 5);
      float size = window_.xSize;
      if (!AskSize("Enter new Xsize (or ENTER):", &size)) return;
      SetXSize(&window_, size);
      StatusLines();
      size = window_.ySize;
      if (!AskSize("Enter new Ysize (or ENTER):", &size)) return;
      SetYSize(&window_, size);
      StatusLines();
    }
    std::string answer;
    do {
      con_.PrintAt(kPromptRow, 1, "Press a Y if more, ENTER if all done");
      answer = s_.ReadKey();
    } while (Check(answer, "RS") == Checked::AskAgain);
    if (IsKey(answer, 'Y')) continue;
    BlankRows(kPromptRow, kPromptRow);
    Redraw(true);
    return;
  }
}

// False for a size beyond single precision: the dialogue ends there, as
// the old machine's overflow ended it.
bool PlotGfx::AskSize(std::string_view prompt, float* size) {
  for (;;) {
    BlankRows(kPromptRow, kPromptRow);
    con_.Locate(kPromptRow, 1);
    const std::string line = s_.ReadLine(prompt);
    if (Check(line, "RS") == Checked::AskAgain) continue;
    bool overflow = false;
    TextToNumber(line, &overflow);
    if (overflow) return false;
    *size = TypedWindowSize(line, *size);
    return true;
  }
}

void PlotGfx::NamesDialogue() {
  std::string key;
  do {
    BlankRows(3, 6);
    con_.PrintAt(3, 1, "OPTION: Names");
    names_ = NamesState::Shown;
    con_.PrintAt(4, 1, "Press a  S  to Show names");
    con_.PrintAt(5, 1, "         R to remove names:");
    key = s_.ReadKey();
  } while (Check(key, "NM") == Checked::AskAgain);
  BlankRows(3, 6);
  if (IsKey(key, 'R')) {
    names_ = NamesState::Hidden;
    FrameAndAxes();
    Vegetables();
    return;
  }
  NamesInBoxes();
  NamesLegend();
}

void PlotGfx::NamesInBoxes() {
  for (int i = 1; i <= layout_.count; ++i) {
    const Bed& bed = layout_[i];
    if (!InWindow(window_, bed)) continue;
    const NamePlace place = NameInBox(ClipToPixels(window_, bed), bed.name.size());
    if (place.fits) con_.PrintAt(place.row, place.column, bed.name);
  }
}

void PlotGfx::NamesLegend() {
  int k = 0;
  BlankRows(3, 6);
  for (int i = 1; i <= layout_.count; ++i) {
    const Bed& bed = layout_[i];
    if (!InWindow(window_, bed)) continue;
    const PixelBox box = ClipToPixels(window_, bed);
    if (NameInBox(box, bed.name.size()).fits) continue;
    if (++k > kLegendFields) {
      std::string key;
      do {
        con_.PrintAt(3, 1, "MORE: ENTER, or R to Redraw, X to stop");
        key = s_.ReadKey();
        BlankRows(3, 3);
      } while (Check(key, "NM") == Checked::AskAgain);
      if (IsKey(key, 'X')) return;
      if (IsKey(key, 'R')) {
        names_ = NamesState::LegendRedraw;
        FrameAndAxes();
        Vegetables();
        names_ = NamesState::Shown;
      }
      BlankRows(3, 6);
      k = 1;
    }
    const LegendField field = LegendPlace(k, box);
    con_.PrintAt(field.row, field.column, bed.name);
    DrawLine(field.markFrom, field.markTo, kDraw);
    DrawLine(field.leaderFrom, field.leaderTo, kDraw);
  }
}

// --- leaving -------------------------------------------------------------------------------------------------

void PlotGfx::Leave(Exit exit, bool saveTest) {
  exit_ = exit;
  if (saveTest) SaveTest();
  HandOver();
}

void PlotGfx::SaveTest() {
  con_.Clear();
  if (!changeMark_) return;
  saved_ = true;
  PrintRowAt(kMessageRow, {{1, "Saving new values"}}, kLastColumn);
  // The rewrite keeps the old file whole when it fails; the trap's message
  // (for a failure it passes quietly, "DISK ERROR, NOT SAVED") is held for
  // the module's pause before the hand-over.
  if (s_.trap().CheckSave(SaveLayout(pc_.disk, s_.gardenName, exact_, beyond_), kLocSave)) s_.Pause(s_.PauseSteps());
  s_.trap().Clear();
}

// Tried until it succeeds: this module's side-1 prompt cannot stop the
// system. The way to MAIN writes its blank and line end itself.
void PlotGfx::HandOver() {
  if (exit_ == Exit::Main || (!saved_ && exit_ == Exit::Finished)) s_.LeaveForMain();
  con_.Print(" ");
  con_.NewLine();
  s_.HandOver(saved_ || exit_ != Exit::PlotText ? "PLOTSYNC.GT" : "PLOTTEXT.GT");
  s_.StopSystem();  // not reached: the hand-over is tried until it succeeds
}

}  // namespace

void PlotGfxModule(Pc& pc) { PlotGfx(pc).Run(); }

}  // namespace plot
