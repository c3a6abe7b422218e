#pragma once

#include "plottext/text_plot.h"

// Between feet in the garden and places on the screen, for the one page of
// the text plot that the layout editor shows: the page is drawn from screen
// row 3, each line with its 5-character margin first. Nothing here touches
// the screen.
namespace plot {

// The chosen page: its section's first plot column L (the section's left
// edge in feet x colsPerFoot) and its first plot line T ((page - 1) x 20 + 1).
struct PageOrigin {
  float left = 0;
  float top = 1;
  float colsPerFoot = 1;
  float linesPerFoot = 1;
};

PageOrigin OriginOf(const PlotScale& scale, int section, int page);

// A column value and a row value on the screen, not rounded; a value is
// shown at the nearest whole column and row.
struct ScreenSpot {
  float column = 0;
  float row = 0;
};

// Going to the screen:   column = x colsPerFoot - L + 7,  row = y linesPerFoot - T + 4.6
// Coming back:           x = (L + column - 7) / colsPerFoot,  y = (T + row - 4) / linesPerFoot
// The offsets 4.6 and 4 are not the same: a corner taken to the screen and
// back comes back 0.6 / linesPerFoot feet further south. With one column
// and one line a foot on the first page, a corner at 0, 0 feet is at
// column 7 and row 3.6 (shown on row 4), and comes back as 0, 0.6.
ScreenSpot ToScreen(const PageOrigin& origin, float xFeet, float yFeet);
float ColumnToFeet(const PageOrigin& origin, float column);
float RowToFeet(const PageOrigin& origin, float row);

// Whether an upper-left corner lies on the page: columns 7 to
// plotColumns + 7, rows 3 to 24.
bool CornerOnPage(const ScreenSpot& corner, int plotColumns);

enum class CursorKey { Up, Down, Left, Right };

// One cursor step of a block: both corners move together. Refused (false,
// nothing moved) when the upper-left corner would reach row 4 or less, row
// 24 or more, column 7 or less, or column plotColumns + 6 or more.
bool StepBlock(CursorKey key, int plotColumns, ScreenSpot* corner, ScreenSpot* farCorner);

// Where a block being added starts: 5 by 5 feet whose corner shows at
// column 10 and row value 10.6 of the page.
struct FeetCorner {
  float x = 0;
  float y = 0;
};
FeetCorner AddedBlockStart(const PageOrigin& origin);

}  // namespace plot
