/*
 * Turns feet in the garden into screen columns and rows and back, relative to a page origin, and
 * steps a block in screen units. Values stay unrounded, so a block keeps its fraction of a cell as
 * it moves.
 */
#include "plottext/page_mapping.h"

namespace plot {
namespace {

constexpr float kFirstColumn = 7;  // 5 margin columns, then the always blank first plot column
constexpr float kRowToScreen = 4.6f;
constexpr float kRowFromScreen = 4;

}  // namespace

PageOrigin OriginOf(const PlotScale& scale, int section, int page) {
  return {.left = SectionFeet(scale, section) * scale.colsPerFoot,
          .top = static_cast<float>((page - 1) * kPageLines + 1),
          .colsPerFoot = scale.colsPerFoot,
          .linesPerFoot = scale.linesPerFoot};
}

ScreenSpot ToScreen(const PageOrigin& origin, float xFeet, float yFeet) {
  // 10 feet at 2 columns a foot with left 0 is column 27; ColumnToFeet takes it back as (0 + 27 -
  // 7) / 2 = 10.
  return {.column = xFeet * origin.colsPerFoot - origin.left + kFirstColumn,
          .row = yFeet * origin.linesPerFoot - origin.top + kRowToScreen};
}

float ColumnToFeet(const PageOrigin& origin, float column) {
  return (origin.left + column - kFirstColumn) / origin.colsPerFoot;
}

float RowToFeet(const PageOrigin& origin, float row) {
  return (origin.top + row - kRowFromScreen) / origin.linesPerFoot;
}

bool CornerOnPage(const ScreenSpot& corner, int plotColumns) {
  return !(corner.column < kFirstColumn || corner.column > static_cast<float>(plotColumns) + kFirstColumn ||
           corner.row < 3 || corner.row > 24);
}

// Only the upper-left corner is tested, at the place it would go and in the key's direction: row
// 5.6 moves up to 4.6, but 4.6 stays, as 3.6 is not above 4.
bool StepBlock(CursorKey key, int plotColumns, ScreenSpot* corner, ScreenSpot* farCorner) {
  float columnStep = 0;
  float rowStep = 0;
  switch (key) {
    case CursorKey::Up:
      if (!(corner->row - 1 > 4)) return false;
      rowStep = -1;
      break;
    case CursorKey::Down:
      if (!(corner->row + 1 < 24)) return false;
      rowStep = 1;
      break;
    case CursorKey::Left:
      if (!(corner->column - 1 > kFirstColumn)) return false;
      columnStep = -1;
      break;
    case CursorKey::Right:
      // With 60 plot columns the limit is 66: column 64 steps to 65, and 65 is refused.
      if (!(corner->column + 1 < static_cast<float>(plotColumns) + 6)) return false;
      columnStep = 1;
      break;
  }
  corner->column += columnStep;
  farCorner->column += columnStep;
  corner->row += rowStep;
  farCorner->row += rowStep;
  return true;
}

FeetCorner AddedBlockStart(const PageOrigin& origin) {
  // On page 1 with left 0 and one column and line a foot this gives 3, 7, which ToScreen puts at
  // 10, 10.6.
  return {.x = (origin.left + 3) / origin.colsPerFoot, .y = (origin.top + 6) / origin.linesPerFoot};
}

}  // namespace plot
