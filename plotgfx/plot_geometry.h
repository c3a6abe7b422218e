#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shared/garden_description.h"
#include "shared/layout_file.h"

// The arithmetic of the graphics garden view: the window on the garden and
// its scale, feet and pixels, the frame and the axis labels, each bed
// clipped to the window with its plant crosses, the rows of a bed from its
// depth, where names go, and the moves of the cross cursor. No screen here:
// the module draws what these functions lay out. All of it in single
// precision, as the old machine computed it; pixel positions stay real
// numbers until they are drawn (Pixel rounds them).
namespace plot {

// The plot area: upper left corner (32, 64), 250 pixels across and 127 down.
// The 64 is six text rows kept above the axis labels (6 x 8) plus 16.
inline constexpr float kPlotLeft = 32;
inline constexpr float kPlotTop = 64;
inline constexpr float kPlotWidth = 250;
inline constexpr float kPlotHeight = 127;
inline constexpr float kPlotRight = kPlotLeft + kPlotWidth;   // 282
inline constexpr float kPlotBottom = kPlotTop + kPlotHeight;  // 191

// The least size of a window side that can be typed, feet.
inline constexpr float kLeastWindowFeet = 2;
// Plant crosses are at least this many pixels apart; a box narrower or
// lower than this gets none.
inline constexpr float kLeastCrossStep = 4;

// The number cut: when the number text of a value (its sign position and
// digits, no trailing blank) is longer than n characters, the value becomes
// that of its first n characters.
//   12.3456 cut to 5 -> 12.3    1234.5 cut to 4 -> 123    3 cut to 5 -> 3
float NumberCut(float value, int characters);

// The window on the garden: feet at the left and top edge of the plot area,
// feet shown across and down, and pixels per foot.
struct Window {
  float xStart = 0;
  float yStart = 0;
  float xSize = 0;
  float ySize = 0;
  float xScale = 0;  // 250 / xSize
  float yScale = 0;  // 127 / ySize
};

// Xstart = Ystart = 0 and the sizes of the whole garden.
Window WholeGarden(const GardenFrame& garden);
// A new size across (down) and the scale that goes with it.
void SetXSize(Window* window, float xSize);
void SetYSize(Window* window, float ySize);
// A size typed in the scale dialogue: an empty line keeps the old size;
// anything below 2 feet, text that is no number included, gives 2.
float TypedWindowSize(const std::string& line, float oldSize);

struct PixelPoint {
  float x = 0;
  float y = 0;
  bool operator==(const PixelPoint&) const = default;
};
struct FeetPoint {
  float x = 0;
  float y = 0;
  bool operator==(const FeetPoint&) const = default;
};

// ((x - Xstart) * xscale + 32, (y - Ystart) * yscale + 64) and back.
PixelPoint FeetToPixel(const Window& window, float x, float y);
FeetPoint PixelToFeet(const Window& window, float px, float py);

// A pixel coordinate taken to the nearest whole pixel (halves away from
// zero). False when it lies beyond what a screen coordinate can hold (the
// old machine's overflow): that part of the drawing is left out.
bool Pixel(float value, int* pixel);

// The corner of the frame opposite (32, 64): the part of the garden that
// lies in the window.
PixelPoint FrameCorner(const Window& window, const GardenFrame& garden);

// One label of an axis: its value (cut), text cell and tick.
struct AxisMark {
  float value = 0;
  int row = 0;
  int column = 0;
  PixelPoint tickFrom, tickTo;
  bool operator==(const AxisMark&) const = default;
};
// The labels along the top, every 40 pixels (five text columns) from the
// plot's left edge, at most seven, each cut to 4 characters; they stop at
// the first whose value exceeds the garden's extent.
std::vector<AxisMark> HorizontalAxis(const Window& window, const GardenFrame& garden);
// The labels down the left side, every 40 pixels (five text rows), at most
// four, in column 1.
std::vector<AxisMark> VerticalAxis(const Window& window, const GardenFrame& garden);

// A bed on the screen: the box of its part inside the window.
struct PixelBox {
  float x1 = 0, y1 = 0;  // upper left
  float x2 = 0, y2 = 0;  // lower right
  bool operator==(const PixelBox&) const = default;
};

// A bed is in the window unless it lies wholly east, west, north or south
// of it, or is deleted (its corners at 999 feet would lie in the corner of
// a window that reaches 999).
bool InWindow(const Window& window, const Bed& bed);
// The bed's edges clipped to the window, in pixels.
PixelBox ClipToPixels(const Window& window, const Bed& bed);

// The distance of the crosses in pixels for a spacing in feet: at least 4.
float CrossStep(float spacingFeet, float scale);
// One cross per plant position: rows of crosses dy apart, crosses dx apart,
// each half a step in from the box's upper left corner; none past the
// box's right or lower edge, and none at all in a box less than 4 pixels
// wide or high.
std::vector<PixelPoint> CrossPositions(const PixelBox& box, float dx, float dy);

// The rows of a bed from its depth: the nearest whole number to
// (y2 - rowSpacing / 2 - y1) / rowSpacing + 1, so 9 feet at 2 feet apart
// gives 5 rows and a bed less deep than half a spacing gives 1. A result
// beyond 16 bits sets *overflow.
int16_t RowsFromDepth(float y1, float y2, float rowSpacingFeet, bool* overflow);

// Where a name goes inside its box: on the box's lowest text row, from its
// left edge; only when the box is as many text columns wide as the name
// has characters, at least 8 pixels high, and the row is above row 24.
struct NamePlace {
  bool fits = false;
  int row = 0;
  int column = 0;
  bool operator==(const NamePlace&) const = default;
};
NamePlace NameInBox(const PixelBox& box, std::size_t nameLength);

// The legend at the top: five fields of 8 columns on row 4; field k (1 to
// 5) holds a name, a short line at its right end and a leader from its
// left part down to the bed's upper left corner.
inline constexpr int kLegendRow = 4;
inline constexpr int kLegendFields = 5;
struct LegendField {
  int row = kLegendRow;
  int column = 0;
  PixelPoint markFrom, markTo;      // the short line at the field's right end
  PixelPoint leaderFrom, leaderTo;  // to the bed's upper left corner plus one pixel
  bool operator==(const LegendField&) const = default;
};
LegendField LegendPlace(int field, const PixelBox& box);

// The cross cursor and the corner being moved: a point with a pending
// offset, kept inside the plot area (x from 32 to 282, y from 64 to 191).
// A cursor key moves 1 pixel, a shifted one (sent as the keypad digit 6,
// 4, 8 or 2) 10; a move that would pass an edge stops at it. Returns false
// for a key that moves nothing.
bool MoveCursor(const std::string& key, PixelPoint point, PixelPoint* offset);

}  // namespace plot
