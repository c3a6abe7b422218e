/*
 * Supplies the planting dimensions chart to the shared chart editor as one constant table and
 * starts the editor on it. A single chart file is named and no region is asked for. Settings not
 * given here keep the defaults of the looks structure, so a change to a default there also changes
 * this editor.
 */
#include "chart/chart_modules.h"

namespace plot {

const ChartDesign<DimensionRecord>& DimtabDesign() {
  using R = DimensionRecord;
  // The row feet column is the only integer: an entry of 2.5 is stored as 3, and 9E4 is refused
  // because 90000 is above 32767, while the real columns keep 2.5 as it is. In the units cell
  // small letters are refused, since capitalise stays false. Printed rows end after the last
  // field: a plant spacing of 6 is written " 6" from column 65, which gives a line of 66
  // characters.
  static const ChartDesign<R> design{
      .looks =
          {
              .moduleName = "DIMTAB",
              .chartFile = "VGDIMTAB.GT",
              .bindF10 = true,
              .title = "Planting Dimensions Chart",
              .menu = {{"1 - Modify chart", MenuAction::Modify},
                       {"2 - Print chart", MenuAction::Print},
                       {"3 - Return to CHART MENU", MenuAction::ToChartMenu},
                       {"4 - Return to MAIN MENU", MenuAction::ToMainMenu}},
              .headRow = 1,
              .screenHead = {"             │ Rowfeet │Quantity │         │         │     Planting      │",
                             "Vegetable    │   per   │   per   │         │  Depth  │     Distance      │",
                             "  Name       │ person  │100 feet │         │   to    │ Between │  Within │",
                             "             │         │ of row  │ Units   │  Plant  │  Rows   │  Rows   │",
                             "             │         │         │         │  (IN)   │  (IN)   │  (IN)   │",
                             "─────────────┴─────────┴─────────┴─────────┴─────────┴─────────┴─────────┘"},
              .gridBlankToColumn = 39,
              .cellBlankWidth = 10,
              .cantChangePauseSteps = 2500,
              .printerHead = {"             ! Rowfeet !Quantity !         !         !     Planting      !",
                              "Vegetable    !   per   !   per   !         !  Depth  !     Distance      !",
                              "  Name       ! person  !100 feet !         !   to    ! Between ! Within  !",
                              "             !         ! of row  ! Units   !  Plant  !  Rows   !  Rows   !",
                              "             !         !         !         !  (IN)   !  (IN)   !  (IN)   !",
                              "-------------+---------+---------+---------+---------+---------+---------+"},
          },
      .columns = {
          {.tabColumn = 1, .entryColumn = 1, .text = &R::name},
          {.tabColumn = 15, .entryColumn = 16, .longestEntry = 4, .integer = &R::rowfeetPerPerson},
          {.tabColumn = 25, .entryColumn = 26, .longestEntry = 4, .real = &R::quantityPer100Feet},
          {.tabColumn = 35, .entryColumn = 35, .longestEntry = 6, .text = &R::units},
          {.tabColumn = 45, .entryColumn = 46, .longestEntry = 4, .real = &R::plantingDepth},
          {.tabColumn = 55, .entryColumn = 56, .longestEntry = 4, .real = &R::rowSpacing},
          {.tabColumn = 65, .entryColumn = 66, .longestEntry = 3, .real = &R::plantSpacing},
      }};
  return design;
}

// The design outlives the editor's run because it is a static object, not a temporary.
void DimtabModule(Pc& pc) { RunChartEditor(pc, DimtabDesign()); }

}  // namespace plot
