#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shared/charts.h"
#include "shared/chosen_vegetables.h"
#include "shared/garden_description.h"
#include "shared/layout_file.h"
#include "shared/planting_places.h"

// HOW's arithmetic: the layout table built from the chosen vegetables and
// the two charts, the shape of each bed, and its place in the garden. Nothing
// here touches the screen; what a run has to say (a dot per overlap test, the
// "fits" and "skipped" lines) goes to a LayoutProgress as it happens.
//
// The garden frame: X along the rows from the left edge, Y across the rows
// from the top (north) edge down, in feet. A bed's width (X) is the length
// of one row; its depth (Y) is the number of rows times the row spacing.
namespace plot {

// A chart's maximum row length below 1 foot means "no limit".
inline constexpr float kNoRowLengthLimit = 999;
// Corners of a bed that took no part: too long, or no room. It carries the
// layout file's deleted mark in x1, so it is never written.
inline constexpr float kExcludedCorner = kDeletedCorner;
// Chosen vegetables with fewer row feet are passed over.
inline constexpr float kLeastRowfeet = 0.1f;

// One chosen vegetable on its way to a bed. Before placement x1 and y1 hold
// the bed's width and depth from the shaping; after it, the upper left
// corner. x2 = 0: not placed yet; kExcludedCorner in x1 and x2: excluded.
struct LayoutEntry : Bed {
  float rowfeetToPlant = 0;
  float rowSpacingFeet = kLeastSpacingFeet;
  std::string plantInNorth;  // "Y": planted at the north (top) edge
  int16_t vegetableGroup = 0;
  std::string perennial;   // "Y": a perennial
  float maxRowLength = 0;  // feet; 0 for a vegetable missing from the chart
};

// Entries 1 to count, in the order of the chosen-vegetable file; that order
// breaks every tie of the layout.
struct LayoutPlan {
  std::array<LayoutEntry, kLayoutCapacity + 1> entry{};  // entry[0] unused
  int count = 0;
  float maxGroup = 0;  // the largest group among the chosen vegetables in the layout chart
  LayoutEntry& operator[](int i) { return entry[static_cast<std::size_t>(i)]; }
  const LayoutEntry& operator[](int i) const { return entry[static_cast<std::size_t>(i)]; }
};

// --- the table ------------------------------------------------------------------

// A fresh table of the chosen vegetables with at least 0.1 row feet, in file
// order (at most 50).
void TakeChosenVegetables(const std::vector<ChosenVegetableRecord>& chosen, LayoutPlan* plan);
// For each chart record in file order, every entry of its name (a
// vegetable chosen twice has two) takes the north flag, group, perennial
// flag, rows (at least 1) and the maximum row length (999 for a value below
// 1); maxGroup is raised to its group. A name twice in the chart: the later
// record wins.
void TakeLayoutChart(const std::vector<LayoutRecord>& chart, LayoutPlan* plan);
// Every entry of each record's name takes the row spacing in feet; then
// every spacing below 0.01 becomes 0.01.
void TakeDimensionChart(const std::vector<DimensionRecord>& chart, LayoutPlan* plan);
// The table of a garden without chosen vegetables: "NONE" with 900 in the
// four corners and 0 rows.
void NoVegetablesPlan(LayoutPlan* plan);
// The beds to save: every entry, in table order (the layout file leaves out
// the excluded ones, which carry its deleted mark).
LayoutTable BedsOf(const LayoutPlan& plan);

// --- a perennial placed by hand ------------------------------------------------------

// The area the perennial's rows need: the whole part of row feet x spacing.
float NeededArea(const LayoutEntry& entry);
// The place typed for a perennial, its corners in either order, kept where
// it was typed. x2 = 0 means "not placed", so a place whose lower right X
// was typed as 0 has its left and right corners exchanged: x2 is then its
// right edge (10,2 to 0,0 is kept as 0,2 to 10,0).
void KeepTypedPlace(Bed* bed);
// The rows of a bed of the given width: the whole part of row feet / width
// + 0.5. Sets *overflow (and keeps the rows) when that does not fit 16 bits.
int16_t RowsForWidth(float rowfeetToPlant, float widthFeet, bool* overflow);

// --- shaping and placing ------------------------------------------------------------

enum class LayoutSaid { TooLong, Fits, WontFit };

struct LayoutMessage {
  LayoutSaid what = LayoutSaid::Fits;
  int entry = 0;                // the entry it is about
  long overlapTestsBefore = 0;  // dots shown before it
};

// Told as the layout goes, in the order things happen: the overlap tests
// (the screen shows a dot for each), told a run of them at a time, and each
// message after the tests before it.
class LayoutProgress {
 public:
  virtual ~LayoutProgress() = default;
  virtual void OverlapsTested(long /*count*/) {}
  virtual void Said(const LayoutMessage& /*message*/, const LayoutEntry& /*entry*/) {}
};

// The bed placed last before the automatic layout starts: a perennial
// placed by hand, or none (0).
struct LayoutStart {
  int lastBed = 0;
  float lastWidth = 0;
};

struct LayoutOutcome {
  std::vector<LayoutMessage> messages;
  long overlapTests = 0;
  float freeArea = 0;  // square feet given to no bed
};

// Shapes every entry but the perennials placed by hand, then places the
// beds group by group (north beds, then stacking and half-width pairs under
// the last bed, then the others by first fit), reshaping a bed that finds
// no room one row at a time. The plan's corners and rows are the result.
LayoutOutcome LayOutBeds(const GardenFrame& frame, const LayoutStart& start, LayoutPlan* plan,
                         LayoutProgress* progress = nullptr);

struct FirstFit {
  bool found = false;
  float x = 0;  // upper left corner of the place found
  float y = 0;
};

// The first free place for a w x d bed on the half-foot grid, scanning from
// the upper left corner right and then down, with at least one foot to
// spare in both directions. A candidate that overlaps a placed bed c moves
// on half a foot right of c, or, when the bed fits neither left nor right
// of c, to the row half a foot below c.
FirstFit FindFirstFit(const GardenFrame& frame, const LayoutPlan& plan, float w, float d,
                      LayoutProgress* progress = nullptr, long* overlapTests = nullptr);

}  // namespace plot
