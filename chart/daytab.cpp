/*
 * Supplies the region dates chart to the shared chart editor as one constant table and starts the
 * editor on it. The looks part holds texts, layout and behaviour switches; the columns part ties
 * each grid column to one field of the record. The bars in the heads stand just before the tab
 * columns, at 14, 24, 34, 44 and 54, so heads and columns must be changed together.
 */
#include "chart/chart_modules.h"

namespace plot {

const ChartDesign<DatesRecord>& DaytabDesign() {
  using R = DatesRecord;
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. A menu line is chosen by its place, so the number in its text must match that place.
  // The dates are texts and start at the same column in row and cell. Days to harvest is a number
  // with a sign position: 24 is " 24" from column 55 in the row and " 24 " from column 56 in the
  // cell.
  static const ChartDesign<R> design{
      .looks =
          {
              .moduleName = "DAYTAB",
              .regions = true,
              .bindF10 = true,
              .titleRow = 4,
              .title = "Plant/Harvest Dates Chart",
              .menu = {{"1 - Modify chart", MenuAction::Modify},
                       {"2 - Print chart", MenuAction::Print},
                       {"3 - Change regions", MenuAction::ChangeRegions},
                       {"4 - Return to Chart Menu", MenuAction::ToChartMenu},
                       {"5 - Return to MAIN MENU", MenuAction::ToMainMenu}},
              .headRow = 2,
              .screenHead = {"             │  Spring Planting  │   Fall Planting   │     ",
                             "Vegetable    │      Dates        │      Dates        │ Days to",
                             "  Name       │      (MMDD)       │      (MMDD)       │ Harvest",
                             "             │  FROM   │  -TO-   │  FROM   │  -TO-   │    ",
                             "─────────────┴─────────┴─────────┴─────────┴─────────┴──────────"},
              .gridBlankToColumn = 39,
              .cellBlankWidth = 9,
              .cantChangePauseSteps = 1500,
              .tableFull = TableFullColours::BlackOnWhiteThenWhiteOnBlack,
              .printerHead = {"             !  Spring Planting  !   Fall Planting   !     ",
                              "Vegetable    !      Dates        !      Dates        ! Days to",
                              "  Name       !      (MMDD)       !      (MMDD)       ! Harvest",
                              "             !  FROM   !  -TO-   !  FROM   !  -TO-   !    ",
                              "-------------+---------+---------+---------+---------+----------"},
              .printHelpReturnsToMenu = true,
              .padPrintedRow = true,
              .leaving = LeavingStyle::RetryTheTarget,
          },
      // The dates are taken as typed: no check that they are dates, no padding.
      .columns = {
          {.tabColumn = 1, .entryColumn = 1, .text = &R::name},
          {.tabColumn = 15, .entryColumn = 15, .longestEntry = 4, .text = &R::springFrom},
          {.tabColumn = 25, .entryColumn = 25, .longestEntry = 4, .text = &R::springTo},
          {.tabColumn = 35, .entryColumn = 35, .longestEntry = 4, .text = &R::fallFrom},
          {.tabColumn = 45, .entryColumn = 45, .longestEntry = 4, .text = &R::fallTo},
          {.tabColumn = 55, .entryColumn = 56, .longestEntry = 6, .real = &R::daysToHarvest},
      }};
  return design;
}

void DaytabModule(Pc& pc) { RunChartEditor(pc, DaytabDesign()); }

}  // namespace plot
