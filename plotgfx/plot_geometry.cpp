/*
 * Turns garden feet into screen positions and back, and works out where the parts of the plot go.
 * A Window carries the start, size and scale that the conversions share; ClipToPixels turns a bed
 * into a PixelBox, from which the crosses, the name and the legend leader are placed. The
 * functions keep no state between calls: results are returned or written through the pointers
 * passed in. Positions stay fractional until Pixel rounds them for drawing.
 */
#include "plotgfx/plot_geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/basic_text.h"
#include "platform/keyboard.h"

namespace plot {
namespace {

constexpr float kAxisStepPixels = 40;
constexpr int kHorizontalLabels = 7;
constexpr int kVerticalLabels = 4;
constexpr int kLabelRow = 7;  // the labels along the top
constexpr int kTickLength = 3;
constexpr float kCellPixels = 8;
constexpr int kLowestNameRow = 23;  // names go only above row 24
constexpr float kFarCells = 32767;  // cells past this are far off the screen
constexpr float kSmallMove = 1;
constexpr float kBigMove = 10;

}  // namespace

// Digits are dropped, not rounded: 12.39 cut to 5 gives 12.3, as the sign position takes one
// character. A value whose text fits is returned untouched, without a trip through text.
float NumberCut(float value, int characters) {
  const std::string text = NumberString(value);
  if (static_cast<int>(text.size()) <= characters) return value;
  return TextToNumber(text.substr(0, static_cast<std::size_t>(characters)));
}

Window WholeGarden(const GardenFrame& garden) {
  Window w;
  SetXSize(&w, garden.gardenX);
  SetYSize(&w, garden.gardenY);
  return w;
}

// The size must not be zero, as the scale is a quotient: 25 feet across gives 250 / 25 = 10 pixels
// per foot.
void SetXSize(Window* window, float xSize) {
  window->xSize = xSize;
  window->xScale = kPlotWidth / xSize;
}

void SetYSize(Window* window, float ySize) {
  window->ySize = ySize;
  window->yScale = kPlotHeight / ySize;
}

float TypedWindowSize(const std::string& line, float oldSize) {
  if (line.empty()) return oldSize;
  return std::max(TextToNumber(line), kLeastWindowFeet);
}

// With xStart 10 and xScale 10, 15 feet lands on (15 - 10) * 10 + 32 = 82; PixelToFeet takes 82
// back to 15.
PixelPoint FeetToPixel(const Window& w, float x, float y) {
  return {.x = (x - w.xStart) * w.xScale + kPlotLeft, .y = (y - w.yStart) * w.yScale + kPlotTop};
}

FeetPoint PixelToFeet(const Window& w, float px, float py) {
  return {.x = (px - kPlotLeft) / w.xScale + w.xStart, .y = (py - kPlotTop) / w.yScale + w.yStart};
}

bool Pixel(float value, int* pixel) {
  bool overflow = false;
  *pixel = RoundToInt16(value, &overflow);
  // The caller must test this before using *pixel, which is written either way.
  return !overflow;
}

PixelPoint FrameCorner(const Window& w, const GardenFrame& garden) {
  // The smaller of window and remaining garden counts: a 30-foot garden seen from 20 through 25
  // feet at scale 10 ends at 10 * 10 + 32 = 132.
  return {.x = std::min(w.xSize, garden.gardenX - w.xStart) * w.xScale + kPlotLeft,
          .y = std::min(w.ySize, garden.gardenY - w.yStart) * w.yScale + kPlotTop};
}

std::vector<AxisMark> HorizontalAxis(const Window& w, const GardenFrame& garden) {
  std::vector<AxisMark> marks;
  for (int i = 0; i < kHorizontalLabels; ++i) {
    // Cut like the others, the last label too: at column 33 its four
    // characters end inside the row.
    const float value = NumberCut(static_cast<float>(i) * kAxisStepPixels / w.xScale + w.xStart, 4);
    if (value > garden.gardenX) break;
    const float x = static_cast<float>(i) * kAxisStepPixels + kPlotLeft;
    // With 8-pixel cells, four characters from column 5i + 3 fill pixels 40i + 16 to 40i + 47,
    // which centres them on the tick at 40i + 32.
    marks.push_back({.value = value,
                     .row = kLabelRow,
                     .column = 5 * i + 3,
                     .tickFrom = {x, kPlotTop},
                     .tickTo = {x, kPlotTop - kTickLength}});
  }
  return marks;
}

std::vector<AxisMark> VerticalAxis(const Window& w, const GardenFrame& garden) {
  std::vector<AxisMark> marks;
  for (int i = 0; i < kVerticalLabels; ++i) {
    const float value = NumberCut(static_cast<float>(i) * kAxisStepPixels / w.yScale + w.yStart, 4);
    if (value > garden.gardenY) break;
    const float y = static_cast<float>(i) * kAxisStepPixels + kPlotTop;
    // Row 5i + 8 ends at pixel 40i + 63, so each label stands just above its tick at 40i + 64.
    marks.push_back({.value = value,
                     .row = 5 * i + 8,
                     .column = 1,
                     .tickFrom = {kPlotLeft, y},
                     .tickTo = {kPlotLeft - kTickLength, y}});
  }
  return marks;
}

bool InWindow(const Window& w, const Bed& bed) {
  if (BedIsDeleted(bed)) return false;
  // The comparisons are strict, so a bed that only touches the window's edge still counts as
  // inside.
  return !(bed.y1 > w.yStart + w.ySize || bed.y2 < w.yStart || bed.x1 > w.xStart + w.xSize || bed.x2 < w.xStart);
}

// For a bed wholly beyond one side of the window the corners come out reversed, so test InWindow
// first when drawing.
PixelBox ClipToPixels(const Window& w, const Bed& bed) {
  const PixelPoint upperLeft = FeetToPixel(w, std::max(bed.x1, w.xStart), std::max(bed.y1, w.yStart));
  const PixelPoint lowerRight =
      FeetToPixel(w, std::min(bed.x2, w.xStart + w.xSize), std::min(bed.y2, w.yStart + w.ySize));
  return {.x1 = upperLeft.x, .y1 = upperLeft.y, .x2 = lowerRight.x, .y2 = lowerRight.y};
}

// The minimum also keeps the divisors in CrossPositions above zero.
float CrossStep(float spacingFeet, float scale) { return std::max(spacingFeet * scale, kLeastCrossStep); }

std::vector<PixelPoint> CrossPositions(const PixelBox& box, float dx, float dy) {
  std::vector<PixelPoint> crosses;
  if (box.x2 - box.x1 < kLeastCrossStep || box.y2 - box.y1 < kLeastCrossStep) return crosses;
  // The half matches the half step before the first cross: a box 30 high with dy 8 gives 4.25, so
  // four rows at 4, 12, 20 and 28. A box lower than half a step gets none.
  const float lastRow = (box.y2 - box.y1) / dy + 0.5f;
  const float lastColumn = (box.x2 - box.x1) / dx + 0.5f;
  for (float r = 1; r <= lastRow; ++r) {
    const float y = box.y1 + dy / 2 + (r - 1) * dy;
    if (y > box.y2) continue;
    for (float c = 1; c <= lastColumn; ++c) {
      const float x = box.x1 + dx / 2 + (c - 1) * dx;
      if (x > box.x2) continue;
      crosses.push_back({x, y});
    }
  }
  return crosses;
}

// Reversed edges can give a negative count, which Store turns into 0 after plotting. The spacing
// must be above zero; PlotGfx raises it to kLeastSpacingFeet.
int16_t RowsFromDepth(float y1, float y2, float rowSpacingFeet, bool* overflow) {
  return RoundToInt16((y2 - rowSpacingFeet / 2 - y1) / rowSpacingFeet + 1, overflow);
}

NamePlace NameInBox(const PixelBox& box, std::size_t nameLength) {
  NamePlace place;
  // Picks the row whose bottom edge is nearest the box's: 150 gives floor(19.25) = 19, ending at
  // 152.
  const float row = std::floor(box.y2 / kCellPixels + 0.5f);
  // Takes the first cell starting at or after the left edge, with just under a pixel of slack: 32
  // gives column 5, which starts at 32, but 33 gives 5.5 and so column 6.
  const float column = std::round(box.x1 / kCellPixels + 1.375f);
  // A box whose corners are not numbers, or lie past any cell (a garden of
  // next to no length scales its beds beyond all pixels), holds no name.
  if (!(std::fabs(row) <= kFarCells && std::fabs(column) <= kFarCells)) return place;
  // The range test has to come before these casts, since converting a NaN or an oversized float to
  // int is undefined.
  place.row = static_cast<int>(row);
  place.column = static_cast<int>(column);
  place.fits = (box.x2 - box.x1) / kCellPixels >= static_cast<float>(nameLength) && box.y2 - box.y1 >= kCellPixels &&
               place.row <= kLowestNameRow;
  return place;
}

LegendField LegendPlace(int field, const PixelBox& box) {
  // Field 2 covers pixels 64 to 127: its text starts at column 9, its mark stands at 127 and its
  // leader starts at 87.
  const float right = static_cast<float>(64 * field - 1);
  return {.row = kLegendRow,
          .column = 8 * field - 7,
          .markFrom = {right, 32},
          .markTo = {right, 24},
          .leaderFrom = {static_cast<float>(64 * field - 41), 32},
          .leaderTo = {box.x1 + 1, box.y1 + 1}};
}

bool MoveCursor(const std::string& key, PixelPoint point, PixelPoint* offset) {
  float* axis = nullptr;
  float step = 0;
  if (key == kKeyRight || key == "6") {
    axis = &offset->x;
    step = key == "6" ? kBigMove : kSmallMove;
  } else if (key == kKeyLeft || key == "4") {
    axis = &offset->x;
    step = -(key == "4" ? kBigMove : kSmallMove);
  } else if (key == kKeyUp || key == "8") {
    axis = &offset->y;
    step = -(key == "8" ? kBigMove : kSmallMove);
  } else if (key == kKeyDown || key == "2") {
    axis = &offset->y;
    step = key == "2" ? kBigMove : kSmallMove;
  }
  if (!axis) return false;
  // Only the edge the move goes towards is checked, as the old program did.
  const bool across = axis == &offset->x;
  const float origin = across ? point.x : point.y;
  const float moved = origin + *axis + step;
  // The limit applies to point plus offset, and the origin is then taken off again: from 275 with
  // no offset, "6" reaches 285, is held at 282 and leaves an offset of 7.
  if (step > 0) *axis = std::min(moved, across ? kPlotRight : kPlotBottom) - origin;
  else *axis = std::max(moved, across ? kPlotLeft : kPlotTop) - origin;
  return true;
}

}  // namespace plot
