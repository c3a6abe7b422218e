#pragma once

#include <vector>

#include "chart/grid.h"
#include "platform/pc.h"
#include "shared/typed_keys.h"

// The one grid editor of the three chart modules: a menu, the editing
// screen with its grid, the new-vegetable prompt, the print screen and the
// printout, the closing screen that saves the chart, and the way back to
// CHART or MAIN. DIMTAB, LAYTAB and DAYTAB differ only by the data below.
namespace plot {

enum class MenuAction { Modify = 0, Print = 1, ChangeRegions = 2, ToChartMenu = 3, ToMainMenu = 4 };

struct MenuLine {
  const char* text;
  MenuAction action;  // chosen by the key of the line's number ("1" for the first)
};

// How "VEGETABLE TABLE FULL, CALL HOT LINE" is shown.
enum class TableFullColours {
  Highlight = 0,
  // Black on white, and from then on all text white on black.
  BlackOnWhiteThenWhiteOnBlack = 1,
};

// How the module leaves for CHART or MAIN.
enum class LeavingStyle {
  // CHART first when asked for; when it cannot be started, the message for
  // MAIN and (unless the error flag is set) MAIN; when that fails too, the
  // side-1 prompt and everything again.
  FallBackToMain = 0,
  // The error flag and the screen cleared first; the target asked for is
  // tried again after each side-1 prompt.
  RetryTheTarget = 1,
};

// Everything in which the chart editors differ, but their columns.
struct ChartLooks {
  const char* moduleName;
  const char* chartFile = "";  // "" for the region charts, one file per region
  bool regions = false;        // asks for a region and edits that region's chart
  bool bindF10 = false;        // F10 gives "X"
  // the menu: the title, the region line under it (regions only), the
  // choices from row 7 on every second row, then the prompt
  int titleRow = 5;
  const char* title = "";
  std::vector<MenuLine> menu;
  // the editing screen
  int headRow = 1;
  std::vector<const char*> screenHead;
  int gridBlankToColumn = 39;                // the screen head blanks grid rows 7 to 16 up to here
  int cellBlankWidth = 10;                   // blanks under a cell being typed
  LowerCase lowerCase = LowerCase::Refused;  // or typed lower-case letters become capitals
  long cantChangePauseSteps = 2500;
  TableFullColours tableFull = TableFullColours::Highlight;
  // the printout
  std::vector<const char*> printerHead;
  bool printHelpReturnsToMenu = false;  // else help "SL" shows the print screen again
  bool padPrintedRow = false;           // else a printed row ends after its last field
  LeavingStyle leaving = LeavingStyle::FallBackToMain;
};

template <typename Record>
struct ChartDesign {
  ChartLooks looks;
  std::vector<GridColumn<Record>> columns;  // grid column 1 first: the name
};

// Runs the editor as a module: from its start to its hand-over.
template <typename Record>
[[noreturn]] void RunChartEditor(Pc& pc, const ChartDesign<Record>& design);

}  // namespace plot
