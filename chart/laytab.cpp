/*
 * Describes the garden layout chart as data, its wording, editing options and columns bound to the
 * fields of LayoutRecord, and runs the shared chart editor on that description.
 */
#include "chart/chart_modules.h"

namespace plot {

// Built on the first call and kept from then on, so the reference stays valid for as long as the
// editor runs.
const ChartDesign<LayoutRecord>& LaytabDesign() {
  using R = LayoutRecord;
  // Columns must stay in rising tabColumn order, since RowText cuts each field where the next one
  // starts: a name shows at most 14 characters. Number cells are entered one past their tab column
  // because the sign position comes first: group 24 stands in 25 to 27 as " 24", so typing from 26
  // meets its digits. Nine blanks from there reach 34, just short of the next field at 35.
  static const ChartDesign<R> design{
      .looks =
          {
              .moduleName = "LAYTAB",
              .chartFile = "VGLAYTAB.GT",
              .title = "Garden Layout Parameters ",
              .menu = {{"1 - Modify chart", MenuAction::Modify},
                       {"2 - Print chart", MenuAction::Print},
                       {"3 - Return to chart menu", MenuAction::ToChartMenu},
                       {"4 - Return to MAIN MENU", MenuAction::ToMainMenu}},
              .headRow = 2,
              .screenHead = {"             │ Enter Y │         │ Enter Y │Minimum  │Maximum",
                             "Vegetable    │if plant │Vegetable│   if    │Number of│  Row",
                             "  Name       │   in    │ Group   │Perennial│  Rows   │ Length ",
                             "             │  North  │         │         │         │  (FT) ",
                             "─────────────┴─────────┴─────────┴─────────┴─────────┴──────────"},
              .gridBlankToColumn = 79,
              .cellBlankWidth = 9,
              .lowerCase = LowerCase::Capitalised,
              .cantChangePauseSteps = 2000,
              .printerHead = {"             ! Enter Y !         ! Enter Y !Minimum  !Maximum",
                              "Vegetable    !if plant !Vegetable!   if    !Number of!  Row",
                              "  Name       !   in    ! Group   !Perennial!  Rows   ! Length ",
                              "             !  North  !         !         !         !  (FT) ",
                              "-------------+---------+---------+---------+---------+----------"},
              .printHelpReturnsToMenu = true,
              .padPrintedRow = true,
          },
      .columns = {
          {.tabColumn = 1, .entryColumn = 1, .text = &R::name},
          {.tabColumn = 15, .entryColumn = 15, .longestEntry = 1, .text = &R::plantInNorth},
          {.tabColumn = 25, .entryColumn = 26, .longestEntry = 4, .integer = &R::vegetableGroup},
          {.tabColumn = 35, .entryColumn = 35, .longestEntry = 1, .text = &R::perennial},
          {.tabColumn = 45, .entryColumn = 46, .longestEntry = 4, .integer = &R::minRows},
          {.tabColumn = 55, .entryColumn = 56, .longestEntry = 6, .real = &R::maxRowLength},
      }};
  return design;
}

// Never comes back to its caller, as the editor ends by handing over to another module.
void LaytabModule(Pc& pc) { RunChartEditor(pc, LaytabDesign()); }

}  // namespace plot
