#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "shared/planting_places.h"

// The layout drawn with text characters, as PLOTTEXT shows it on the screen
// or the printer and PLOTEDIT edits it. The garden is cut into vertical
// sections of plotColumns columns and each section into pages of 20 lines;
// a line is a 5-character margin and the plot. A bed is drawn as its rows of
// plants: one line per row, the bed's number and a "+" for each plant
// position. Nothing here touches the screen.
namespace plot {

inline constexpr int kPageLines = 20;
inline constexpr int kMarginColumns = 5;
inline constexpr int kNarrowestOutput = 10;
inline constexpr int kWidestOutput = 130;

// A value cut for display: its number text (sign position and digits) is
// cut one character after the decimal point, then to 4 characters, and
// read back; texts shorter than 3 characters stay as they are.
//   2.9988 -> 2.9   12.345 -> 12   0.25 -> 0.2   123.4 -> 123   7 -> 7
float TrimForDisplay(float value);

// What the plot takes of a bed (corners in feet, spacings in inches).
struct PlotBed {
  float x1 = 0;
  float x2 = 0;
  float y1 = 0;
  float y2 = 0;
  int16_t rows = 0;
  float rowSpacing = 0;
  float plantSpacing = 0;
};

// The bed with its four corners passed through TrimForDisplay, as the
// plot draws them.
PlotBed CornersTrimmedForDisplay(PlotBed bed);

// Output widths are 10 to 130 characters in steps of 5.
bool OutputWidthAllowed(float width);

// The columns (or lines) over which a typed "feet per width" spreads the
// garden's extent: unit x k, k being the whole part of extent / typed + 0.9,
// worked in double precision. False when the answer gives no section (0, no
// number, more than ten times the extent, negative) or more than a 16-bit
// count holds.
bool SpreadOver(float extentFeet, float typedFeet, int unit, int* total);

// The scale of one plot.
struct PlotScale {
  int outputWidth = 0;
  int plotColumns = 0;     // outputWidth - 5: the columns of one section
  int totalColumns = 0;    // for the whole X extent, after the widening
  int totalLines = 0;      // for the whole Y extent, after the widening
  float colsPerFoot = 0;   // trimmed
  float linesPerFoot = 0;  // trimmed
  float feetPerTickAcross = 0;
  float feetPerTickDown = 0;
  float feetPerSection = 0;
  float gardenLines = 0;  // lines of the whole Y extent
  int sectionCount = 0;
  int pageCount = 0;  // pages of each section
  std::string ruler;  // "+----" for every 5 columns
};

// Works out the scale from the answers (totalColumns and totalLines as the
// scale questions left them), widened until every bed is at least 2 columns
// wide and 1 line deep. Deleted beds (x1 at the layout file's deleted
// mark) take no part. Reports kErrDivisionByZero for an extent or a trimmed scale of 0 and
// kErrOverflow when a count passes 16 bits; kOk otherwise.
int ComputeScale(std::span<const PlotBed> beds, float gardenX, float gardenY, int outputWidth, int totalColumns,
                 int totalLines, PlotScale* scale);

// The left edge, in feet, of section 1, 2, ...: the feet per section added
// up once per section before it.
float SectionFeet(const PlotScale& scale, int section);

// The two header lines of a section: the feet labels every 5 columns, and
// " 0" with the ruler from column 5.
std::array<std::string, 2> SectionHeader(const PlotScale& scale, float sectionFeet);

// One page: 20 lines of margin and plot.
using PageLines = std::array<std::string, kPageLines>;

// A blank page with its margin: "    I", and on lines 5, 10, 15 and 20 a
// label of 4 characters and "+". The labels go on from *labelFeet one tick
// down at a time, and *labelFeet is left at the last one, so that the next
// page of the section goes on from there.
PageLines BlankPage(const PlotScale& scale, float* labelFeet);

// Draws bed number `number` into page `page` (1-based) of the section whose
// left edge is sectionFeet. A bed outside the page is left out.
void DrawBed(const PlotBed& bed, int number, const PlotScale& scale, float sectionFeet, int page, PageLines* lines);

// Draws the beds into the page in order, numbered from 1. Asks keyPressed
// after each bed and stops when it says yes; returns whether every bed was
// drawn.
bool DrawBeds(std::span<const PlotBed> beds, const PlotScale& scale, float sectionFeet, int page, PageLines* lines,
              const std::function<bool()>& keyPressed);

// A whole page: the blank page with every bed drawn, numbered in order.
PageLines PlotPage(std::span<const PlotBed> beds, const PlotScale& scale, float sectionFeet, int page,
                   float* labelFeet);

// The whole plot as its lines in output order: for each section its two
// header lines and its pages.
std::vector<std::string> WholeTextPlot(std::span<const PlotBed> beds, const PlotScale& scale);

}  // namespace plot
