#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc.h"
#include "plotgfx/plot_geometry.h"
#include "shared/charts.h"
#include "shared/garden_description.h"
#include "shared/layout_file.h"
#include "shared/session.h"

// PLOTGFX's screens and their state, in two files: plotgfx.cpp holds the
// start, the garden view, the option loop, the editing of the beds and the
// way out; scale_names.cpp the scale and names options.
namespace plot::gfx {

inline constexpr int kLastColumn = 40;
inline constexpr int kBlankToColumn = 39;  // blanking a row overwrites columns 1 to 39
inline constexpr int kPromptRow = 6;
inline constexpr int kMessageRow = 23;
inline constexpr int kCapacity = kLayoutViewCapacity;
inline constexpr int kAddChartRecords = kChartCapacity;  // Add looks at no more records than a chart holds

// Graphics colours: background 1 with palette 1.
inline constexpr int kErase = 0;
inline constexpr int kFirstCross = 1;
inline constexpr int kDraw = 3;
inline constexpr int kCrossArm = 3;  // the cursor's cross reaches 3 pixels each way

// Error locations of PLOTGFX's guarded steps.
enum Location : int {
  kLocDescription = 110,
  kLocLayoutOpen = 120,
  kLocChartOpen = 130,
  kLocAddChart = 400,
  kLocSave = 900,
};

// The ways out of the module, and the hand-over each leads to.
enum class Exit { None = 0, Main = 1, PlotText = 2, Finished = 3 };

enum class NamesState { Hidden = 0, Shown = 1, LegendRedraw = 2 };
enum class OptionState { Start = 0, Done = 1, List = 2, Names = 8 };

// How a dialogue goes on after the dispatch of "?", "!" and ESC (the last
// two leave the module).
enum class Checked { Answer = 0, AskAgain = 1 };

struct Piece {
  int column;
  std::string text;
};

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

// The corners a corner editing ends with, and whether the bed's depth is
// as it was (its top and bottom unmoved, or moved together by the same
// offset): such a bed keeps its rows.
struct Corners {
  Edge ux, uy, lx, ly;
  bool depthKept = false;
};

// A row's text from the first piece's column: each piece at its column with
// blanks before it (a piece that would overwrite the one before follows it
// after one blank, the trailing blank of a number text being that blank),
// blanks up to padToColumn, and nothing past column 40, so that no text
// wraps into the next row.
std::string RowText(std::initializer_list<Piece> pieces, int padToColumn = 0);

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
  Checked TakeSpecial(const std::string& entry, std::string_view topic);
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

}  // namespace plot::gfx
