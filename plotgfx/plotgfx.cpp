#include "plotgfx/plotgfx.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/basic_text.h"
#include "platform/error_codes.h"
#include "plotgfx/plot_geometry.h"
#include "plotgfx/plotgfx_module.h"
#include "shared/charts.h"
#include "shared/garden_description.h"
#include "shared/layout_file.h"
#include "shared/row_text.h"
#include "shared/session.h"
#include "shared/typed_keys.h"

namespace plot::gfx {
namespace {

Edge Placed(float feet) {
  const float cut = NumberCut(feet, 5);
  return {.shown = cut, .exact = cut, .moved = true};
}
Edge Kept(float shown, float exact) { return {.shown = shown, .exact = exact, .moved = false}; }

}  // namespace

std::string RowText(std::initializer_list<Piece> pieces, int padToColumn) {
  const int first = pieces.begin()->column;
  std::string line;
  for (const Piece& piece : pieces) {
    const int at = first + static_cast<int>(line.size());
    if (piece.column > at) line.append(static_cast<std::size_t>(piece.column - at), ' ');
    else if (piece.column < at && !line.empty() && line.back() != ' ') line += ' ';
    line += piece.text;
  }
  line = PaddedTo(line, padToColumn - first + 1);
  const std::size_t room = static_cast<std::size_t>(kLastColumn - first + 1);
  if (line.size() > room) line.resize(room);
  return line;
}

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
  s_.SwitchToColourWhenBoth({.line = "SWITCHING TO GRAPHICS SCREEN", .beep = false});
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
      if (layout_[i].name == record.name)
        spacing_[i] = {record.rowSpacing / kInchesPerFoot, record.plantSpacing / kInchesPerFoot};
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
  return IsLetterKey(s_.ReadKey(), 'Y');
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
Checked PlotGfx::TakeSpecial(const std::string& entry, std::string_view topic) {
  switch (s_.TakeSpecial(entry, topic)) {
    case Taken::AskAgain: Redraw(false); return Checked::AskAgain;
    case Taken::Closing: Leave(Exit::None, true);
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
      const std::string typed = s_.ReadKey();
      // ESC leads to the save test here too, as in the dialogues, so no
      // edit is lost without a word.
      if (TakeSpecial(typed, "OP") == Checked::AskAgain) break;
      if (IsLetterKey(typed, 'O')) {
        option_ = OptionState::List;
        OptionsList();
        continue;
      }
      const std::string key = Capitalised(typed);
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
  for (const char* line : {"Press  S  to change Scale",
                           "",
                           "Press  N  to show Vegs Names",
                           "",
                           "Press  D  to Delete Vegs",
                           "",
                           "Press  M  to Modify Vegs size or",
                           "          location",
                           "",
                           "Press  A  to Add Vegs",
                           "",
                           "Press  P  Planting data/Printer layout",
                           "",
                           "Press  R  to Reshow garden",
                           "",
                           "Press  F  if Finished (saves new",
                           "          layout)",
                           "",
                           "Press  !  to quit (old layout",
                           "          unchanged)"})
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
    if (TakeSpecial(answer, topic) == Checked::AskAgain) continue;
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
    const std::string line = bed.name + " ULC=" + NumberText(bed.x1) + "," + NumberText(bed.y1) +
                             " LRC=" + NumberText(bed.x2) + "," + NumberText(bed.y2);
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
  return IsLetterKey(s_.ReadKey(), 'Y');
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
      *spacing = {std::max(record.rowSpacing / kInchesPerFoot, kLeastSpacingFeet),
                  std::max(record.plantSpacing / kInchesPerFoot, kLeastSpacingFeet)};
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
  const bool squeezed = lower.y > kPlotBottom;  // stopped at the frame's bottom: shallower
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
  c.depthKept = modify && (lowerOff || (lowerMoved.y == 0 && !squeezed));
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
// overflow). A bed whose depth the user did not change (moved or made
// longer, not deeper) keeps its rows.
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
  const int16_t rows = c.depthKept ? bed.rows : RowsFromDepth(bed.y1, bed.y2, spacing_[i].rowFeet, &overflow);
  if (!overflow) {
    bed.rows = rows;
    PlotEntry(i);
    if (bed.rows < 0) bed.rows = 0;
    exact.rows = bed.rows;
  }
  BlankRows(3, 6);
  return !overflow;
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

}  // namespace plot::gfx

namespace plot {

void PlotGfxModule(Pc& pc) { gfx::PlotGfx(pc).Run(); }

}  // namespace plot
