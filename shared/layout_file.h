#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/disk.h"

// The layout file of a garden (the garden name + ".HOW"): one bed per line,
// in table order, so a bed's line number is its number on the plots. Fields:
// name (bare, or quoted where TextField must), x1, x2, y1, y2 in feet and the
// number of rows, numbers in the number text form, separated by commas, each
// line ended by CR LF. HOW writes it; the graphics and text views and their
// editors read and rewrite it; PLOTSYNC derives the chosen-vegetable file
// from it. No header, no count, no end marker.
//
// The garden frame: X runs along the rows from the garden's left edge, Y
// across the rows from the top (north) edge down; (0, 0) is the upper left
// corner. A bed whose x2 is 0 is not placed (HOW's affair); a bed whose x1
// is kDeletedCorner is deleted (BedIsDeleted), and is never written.
namespace plot {

// HOW and PLOTSYNC hold 50 beds; PLOTGFX, PLOTTEXT and PLOTEDIT hold 40.
inline constexpr int kLayoutCapacity = 50;
inline constexpr int kLayoutViewCapacity = 40;

struct Bed {
  std::string name;  // exactly as in the chosen-vegetable file and the charts
  float x1 = 0;      // left edge, feet
  float x2 = 0;      // right edge, feet
  float y1 = 0;      // top edge, feet
  float y2 = 0;      // bottom edge, feet
  int16_t rows = 0;
  // The line the bed was read from, without its line end; empty for a bed
  // made in memory. While the line still reads as the bed, the bed is
  // written back as that line, so a layout saved with beds the user did not
  // touch keeps their lines byte for byte, however they were typed.
  std::string line;
};

// A layout in memory: entries 1 to count of a table of 50.
struct LayoutTable {
  std::array<Bed, kLayoutCapacity + 1> entry{};  // entry[0] unused
  int count = 0;
  Bed& operator[](int i) { return entry[static_cast<std::size_t>(i)]; }
  const Bed& operator[](int i) const { return entry[static_cast<std::size_t>(i)]; }
};

// "GARDEN" -> "GARDEN.HOW".
std::string LayoutFileName(std::string_view gardenName);

// One bed as its line, without the line end: "ABC, 0 , 15 , 0 , 3 , 2 ".
std::string FormatBed(const Bed& bed);

// The line a bed is written as: the line it was read from while that line
// still reads as the bed's name, corners and rows, else FormatBed.
std::string BedLine(const Bed& bed);

// Reads the next bed's six fields; the rows are rounded to a whole number.
// A bed that is one whole line of the file keeps that line (Bed::line).
// Reports the reader's error (kErrInputPastEnd at the end; a partly read
// line is an error too).
int ReadBed(InputFile& file, Bed* bed);

struct LayoutLoad {
  int openError = 0;      // kErrFileNotFound etc. when the file could not be opened (count 0)
  bool overflow = false;  // the file held more beds than the reader holds
  // The readable beds past the reader's capacity, in file order. A view that
  // saves its layout writes them back after its own, so that a layout of 41
  // to 50 beds loses none of them in an editor that shows only 40.
  std::vector<Bed> beyond;
};

// Reads beds from entry 1 until the file ends or a line cannot be read,
// holding at most capacity (50 or 40) of them.
LayoutLoad LoadLayout(const Disk& disk, std::string_view gardenName, int capacity, LayoutTable* layout);

// The readers' notice for a file with more beds than they hold, on a
// cleared screen: "MORE THAN  50  VEGS" and "FIRST  50  USED".
void ShowLayoutOverflow(Console& console, int capacity);

// The rectangle of a bed whose corners may come in either order (a
// perennial placed by hand keeps its corners as typed), feet.
struct BedExtent {
  float left = 0, right = 0, top = 0, bottom = 0;
};
inline BedExtent ExtentOf(float x1, float x2, float y1, float y2) {
  return {std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2)};
}
inline BedExtent ExtentOf(const Bed& bed) { return ExtentOf(bed.x1, bed.x2, bed.y1, bed.y2); }
// Whether two rectangles share ground; beds that only touch along an edge
// do not overlap.
inline bool Overlap(const BedExtent& a, const BedExtent& b) {
  return a.right > b.left && a.left < b.right && a.bottom > b.top && a.top < b.bottom;
}

// A bed's spacings come from the dimensions chart in inches. HOW, the text
// plot, the planting data and the plan sheet turn them into feet with
// kFeetPerInch, 0.0833 as the old programs did (not 1/12); the graphics and
// text editors divide by kInchesPerFoot. Both stay: each module gives the
// numbers it always gave.
inline constexpr float kFeetPerInch = 0.0833f;
inline constexpr float kInchesPerFoot = 12;
// The least spacing of a bed's rows (and in the editors of its plants),
// feet: a vegetable with none in the chart, or missing from it, gets this.
inline constexpr float kLeastSpacingFeet = 0.01f;

// The only line HOW writes for a garden without chosen vegetables: "NONE"
// with 900 in the four corners and 0 rows.
inline constexpr std::string_view kNoVegetablesName = "NONE";
inline constexpr float kNoVegetablesCorner = 900;

// The deleted mark. The editors delete a bed by setting its four corners to
// it and keep the entry, so that the other beds keep their numbers until
// the layout is saved; HOW marks a bed it skipped with it in x1 and x2. The
// mark is the left edge alone: a bed whose right edge reaches 999 feet, at
// the east edge of a garden that wide, is a bed like any other.
inline constexpr float kDeletedCorner = 999;
inline bool LeftEdgeMarksDeleted(float x1) { return x1 == kDeletedCorner; }
inline bool BedIsDeleted(const Bed& bed) { return LeftEdgeMarksDeleted(bed.x1); }
inline void MarkDeleted(Bed* bed) { bed->x1 = bed->x2 = bed->y1 = bed->y2 = kDeletedCorner; }

// Rewrites the garden's layout file with entries 1 to count, each as its
// BedLine, leaving out the deleted beds, through the disk's atomic
// rewrite: on any failure the old file stays whole and the failure
// (kErrDiskFull, kErrDiskWriteProtected, ...) is reported. The beds of
// `beyond` follow the table's.
int SaveLayout(const Disk& disk, std::string_view gardenName, const LayoutTable& layout,
               const std::vector<Bed>& beyond = {});

}  // namespace plot
