#include "layout/layout_plan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace plot {

// --- the table ------------------------------------------------------------------------

namespace {

// Calls take(entry) for every entry of the name: a vegetable chosen twice
// has a bed for each choice, and each is planted alike.
template <typename Take>
void ForEveryEntryNamed(LayoutPlan& plan, const std::string& name, Take take) {
  for (int i = 1; i <= plan.count; ++i)
    if (plan[i].name == name) take(plan[i]);
}

}  // namespace

void TakeChosenVegetables(const std::vector<ChosenVegetableRecord>& chosen, LayoutPlan* plan) {
  *plan = LayoutPlan{};
  for (const ChosenVegetableRecord& record : chosen) {
    if (plan->count == kLayoutCapacity) break;
    if (!(record.rowfeetToPlant >= kLeastRowfeet)) continue;
    LayoutEntry& e = (*plan)[++plan->count];
    e.name = record.name;
    e.rowfeetToPlant = record.rowfeetToPlant;
  }
}

void TakeLayoutChart(const std::vector<LayoutRecord>& chart, LayoutPlan* plan) {
  for (const LayoutRecord& record : chart) {
    bool chosen = false;
    ForEveryEntryNamed(*plan, record.name, [&](LayoutEntry& e) {
      e.maxRowLength = record.maxRowLength < 1 ? kNoRowLengthLimit : record.maxRowLength;
      e.rows = std::max<int16_t>(record.minRows, 1);
      e.plantInNorth = record.plantInNorth;
      e.vegetableGroup = record.vegetableGroup;
      e.perennial = record.perennial;
      chosen = true;
    });
    // The group as read, rounded: a fractional group of a hand-made chart is
    // placed with its rounded group instead of being left out of every pass.
    if (chosen) plan->maxGroup = std::max(plan->maxGroup, static_cast<float>(record.vegetableGroup));
  }
}

void TakeDimensionChart(const std::vector<DimensionRecord>& chart, LayoutPlan* plan) {
  for (const DimensionRecord& record : chart)
    ForEveryEntryNamed(*plan, record.name,
                       [&](LayoutEntry& e) { e.rowSpacingFeet = record.rowSpacing * kFeetPerInch; });
  for (int i = 1; i <= plan->count; ++i) {
    LayoutEntry& e = (*plan)[i];
    if (!(e.rowSpacingFeet >= kLeastSpacingFeet)) e.rowSpacingFeet = kLeastSpacingFeet;
  }
}

void NoVegetablesPlan(LayoutPlan* plan) {
  *plan = LayoutPlan{};
  plan->count = 1;
  LayoutEntry& e = (*plan)[1];
  e.name = kNoVegetablesName;
  e.x1 = e.x2 = e.y1 = e.y2 = kNoVegetablesCorner;
  e.rows = 0;
}

LayoutTable BedsOf(const LayoutPlan& plan) {
  LayoutTable beds;
  beds.count = plan.count;
  for (int i = 1; i <= plan.count; ++i) beds[i] = static_cast<const Bed&>(plan[i]);
  return beds;
}

// --- a perennial placed by hand --------------------------------------------------------

float NeededArea(const LayoutEntry& entry) { return std::floor(entry.rowfeetToPlant * entry.rowSpacingFeet); }

void KeepTypedPlace(Bed* bed) {
  if (bed->x2 == 0) std::swap(bed->x1, bed->x2);
}

int16_t RowsForWidth(float rowfeetToPlant, float widthFeet, bool* overflow) {
  const float rows = std::floor(rowfeetToPlant / widthFeet + 0.5f);
  *overflow = !(rows >= std::numeric_limits<int16_t>::min() && rows <= std::numeric_limits<int16_t>::max());
  return *overflow ? int16_t{0} : static_cast<int16_t>(rows);
}

// --- shaping and placing ----------------------------------------------------------------

namespace {

// Counts the overlap tests and tells them as they happen.
struct OverlapTests {
  LayoutProgress* progress = nullptr;
  long count = 0;
  void Add(long tests) {
    count += tests;
    if (progress && tests > 0) progress->OverlapsTested(tests);
  }
};

// The index of the first placed bed (x2 not 0, excluded ones included) that
// overlaps the rectangle, or 0. Beds that share an edge do not overlap.
int FirstOverlapping(const LayoutPlan& plan, const BedExtent& r) {
  for (int c = 1; c <= plan.count; ++c) {
    const LayoutEntry& b = plan[c];
    if (b.x2 == 0) continue;
    if (Overlap(ExtentOf(b), r)) return c;
  }
  return 0;
}

// FirstOverlapping as an overlap test of the layout: counted and told.
int Overlapping(const LayoutPlan& plan, const BedExtent& r, OverlapTests& tests) {
  tests.Add(1);
  return FirstOverlapping(plan, r);
}

// The placed beds of a plan (x2 not 0, excluded ones included) in table
// order, their extents worked out once for all the searches of one bed: the
// plan does not change while a bed looks for its place.
struct PlacedBeds {
  static_assert(kLayoutCapacity < 64, "a search keeps the beds of its row in the bits of 64");
  int count = 0;
  std::array<BedExtent, kLayoutCapacity> extent{};
  std::array<int, kLayoutCapacity> byTop{};     // the beds by their top edge, highest first
  std::array<int, kLayoutCapacity> byBottom{};  // and by their bottom edge
};

// A bed with a corner that is not a number overlaps nothing (every
// comparison with it fails) and is left out.
PlacedBeds PlacedBedsOf(const LayoutPlan& plan) {
  PlacedBeds placed;
  for (int c = 1; c <= plan.count; ++c) {
    if (plan[c].x2 == 0) continue;
    const BedExtent e = ExtentOf(plan[c]);
    if (std::isnan(e.left) || std::isnan(e.right) || std::isnan(e.top) || std::isnan(e.bottom)) continue;
    placed.extent[static_cast<std::size_t>(placed.count)] = e;
    placed.byTop[static_cast<std::size_t>(placed.count)] = placed.count;
    placed.byBottom[static_cast<std::size_t>(placed.count)] = placed.count;
    ++placed.count;
  }
  auto sortBy = [&](std::array<int, kLayoutCapacity>& order, float BedExtent::*edge) {
    std::sort(order.begin(), order.begin() + placed.count, [&](int a, int b) {
      const float ea = placed.extent[static_cast<std::size_t>(a)].*edge,
                  eb = placed.extent[static_cast<std::size_t>(b)].*edge;
      return ea < eb || (ea == eb && a < b);
    });
  };
  sortBy(placed.byTop, &BedExtent::top);
  sortBy(placed.byBottom, &BedExtent::bottom);
  return placed;
}

// The first-fit search. A candidate overlaps a bed when the bed reaches into
// its row (the bed's bottom below the row's top y, its top above y + d) and
// across its X range; the first such bed in table order is the one the
// search jumps past. The beds reaching into the row change only as y grows
// past a bottom edge or y + d past a top edge, and a row whose beds are those
// of the row before, and which found no place there, tests the same
// candidates with the same outcome: its tests are counted without being made
// again. The candidates, their tests and their order are those of testing
// every bed of the plan for every candidate.
FirstFit Search(const GardenFrame& frame, const PlacedBeds& placed, float w, float d, OverlapTests& tests) {
  const float slackY = frame.gardenY - d;
  const float slackX = frame.gardenX - w;
  if (slackY < 1 || slackX < 1) return {};
  // Past 2^24 a step of one no longer changes a single-precision counter:
  // a garden of millions of feet ends its search there.
  constexpr float kLastStep = 16777216.0f;
  const float rowsEnd = std::min(2 * slackY, kLastStep);
  const float columnsEnd = std::min(2 * slackX, kLastStep);
  constexpr float kNever = std::numeric_limits<float>::infinity();
  auto extent = [&](int k) -> const BedExtent& { return placed.extent[static_cast<std::size_t>(k)]; };

  uint64_t band = 0;  // the beds reaching into the row, a bit each in table order
  // The beds in the order they come into the rows' bands (by top edge) and
  // go out of them for good (by bottom edge), and the edge of the next one.
  int nextByTop = 0, nextByBottom = 0;
  auto edgeOfNext = [&](const std::array<int, kLayoutCapacity>& order, int next, float BedExtent::*edge) {
    return next < placed.count ? extent(order[static_cast<std::size_t>(next)]).*edge : kNever;
  };
  float nextTop = edgeOfNext(placed.byTop, nextByTop, &BedExtent::top);
  float nextBottom = edgeOfNext(placed.byBottom, nextByBottom, &BedExtent::bottom);
  uint64_t bandOfLastRow = ~uint64_t{0};  // no band has every bit
  long testsOfLastRow = 0;
  long count = 0;
  // The first bed of the band across x to x + w, as a place in `placed`; -1
  // for none.
  auto firstAcross = [&](float x, float xRight) {
    for (uint64_t m = band; m != 0; m &= m - 1) {
      const int k = std::countr_zero(m);
      if (extent(k).right > x && extent(k).left < xRight) return k;
    }
    return -1;
  };

  FirstFit fit;
  // The counters count half feet; a jump past a bed sets them to a value
  // that need not be whole, and they go on in steps of one from there.
  for (float ky = 0; ky <= rowsEnd; ky += 1) {
    const float y = ky * 0.5f;
    const float bottom = y + d;
    // The band of this row: beds go out for good once y has reached their
    // bottom (rows only go down) and come in once y + d has passed their top,
    // unless they have gone out already.
    for (; !(nextBottom > y); nextBottom = edgeOfNext(placed.byBottom, ++nextByBottom, &BedExtent::bottom))
      band &= ~(uint64_t{1} << placed.byBottom[static_cast<std::size_t>(nextByBottom)]);
    for (; nextTop < bottom; nextTop = edgeOfNext(placed.byTop, ++nextByTop, &BedExtent::top)) {
      const int k = placed.byTop[static_cast<std::size_t>(nextByTop)];
      if (extent(k).bottom > y) band |= uint64_t{1} << k;
    }
    if (band == bandOfLastRow) {
      count += testsOfLastRow;
      continue;
    }
    long rowTests = 0;
    for (float kx = 0; kx <= columnsEnd; kx += 1) {
      const float x = kx * 0.5f;
      ++rowTests;
      const int k = firstAcross(x, x + w);
      if (k < 0) {
        fit = {.found = true, .x = x, .y = y};
        break;
      }
      const BedExtent& b = extent(k);
      if (b.left < w && frame.gardenX - b.right < w) {
        ky = 2 * b.bottom;  // fits neither left nor right of it: the row below it
        break;
      }
      kx = 2 * b.right;
    }
    count += rowTests;
    if (fit.found) break;
    // (After a jump below a bed the next row's band is without that bed.)
    bandOfLastRow = band;
    testsOfLastRow = rowTests;
  }
  tests.Add(count);
  return fit;
}

class Layout {
 public:
  Layout(const GardenFrame& frame, const LayoutStart& start, LayoutPlan& plan, LayoutProgress* progress)
      : frame_(frame), plan_(plan), lastBed_(start.lastBed), lastWidth_(start.lastWidth) {
    tests_.progress = progress;
    outcome_.freeArea = frame.gardenX * frame.gardenY;
  }

  LayoutOutcome Run() {
    for (int i = 1; i <= plan_.count; ++i) {
      const LayoutEntry& e = plan_[i];
      // Not a perennial placed by hand (KeepTypedPlace leaves none of
      // those with x2 = 0).
      if (!(e.perennial == "Y" && e.x2 != 0)) Shape(i);
    }
    for (int g = 0; static_cast<float>(g) <= plan_.maxGroup; ++g) {
      PassNorthBeds(g);
      PassUnderTheLastBed(g);
      PassOtherBeds(g);
    }
    outcome_.overlapTests = tests_.count;
    return std::move(outcome_);
  }

 private:
  void Say(LayoutSaid what, int i) {
    const LayoutMessage message{.what = what, .entry = i, .overlapTestsBefore = tests_.count};
    outcome_.messages.push_back(message);
    if (tests_.progress) tests_.progress->Said(message, plan_[i]);
  }

  void Shape(int i) {
    LayoutEntry& e = plan_[i];
    const float maxRows = frame_.gardenY / e.rowSpacingFeet;
    float width = 0;
    float depth = 0;
    bool found = false;
    // Rows are 16-bit counts: a bed never gets more than 32767 of them.
    for (int r = e.rows; static_cast<float>(r) <= maxRows && r <= std::numeric_limits<int16_t>::max(); ++r) {
      // r = 0 only for a vegetable missing from the layout chart, which never
      // qualifies (its maximum row length is 0).
      width = r == 0 ? e.rowfeetToPlant : e.rowfeetToPlant / static_cast<float>(r);
      depth = r == 0 ? e.rowSpacingFeet : e.rowSpacingFeet * static_cast<float>(r);
      if (width <= frame_.gardenX && width <= e.maxRowLength) {
        e.rows = static_cast<int16_t>(r);
        found = true;
        break;
      }
    }
    if (!found) {
      e.x1 = e.x2 = kExcludedCorner;
      Say(LayoutSaid::TooLong, i);
      return;
    }
    e.x1 = width;
    e.y1 = std::max(depth, 0.5f);
  }

  bool TakesPart(const LayoutEntry& e, int g) const { return e.x2 == 0 && e.vegetableGroup == g; }

  void Store(int i, float x1, float y1, float x2, float y2, float width, float chargedArea) {
    LayoutEntry& e = plan_[i];
    e.x1 = x1;
    e.y1 = y1;
    e.x2 = x2;
    e.y2 = y2;
    lastBed_ = i;
    lastWidth_ = width;
    outcome_.freeArea -= chargedArea;
    Say(LayoutSaid::Fits, i);
  }

  void NoRoom(int i) {
    LayoutEntry& e = plan_[i];
    e.x1 = e.x2 = e.y1 = e.y2 = kExcludedCorner;
    Say(LayoutSaid::WontFit, i);
  }

  // Passes A and C: the first fit, reshaping with one row more while the
  // bed finds no room (at most 100 times, while it is less deep than the
  // garden). Pass C stores the first bed of the run at the corner at once,
  // without a search, when the corner is free: a perennial placed by hand
  // whose successor's place was given up is no last bed, but it is there.
  void PlaceBySearch(int i, bool firstAtCorner) {
    LayoutEntry& e = plan_[i];
    float w = e.x1;
    float d = e.y1;
    const PlacedBeds placed = PlacedBedsOf(plan_);
    for (int tries = 0;;) {
      if (w * d > outcome_.freeArea) break;
      if (firstAtCorner && lastBed_ == 0 && FirstOverlapping(plan_, {0, w, 0, d}) == 0) {
        Store(i, 0, 0, w, d, w, w * d);
        return;
      }
      const FirstFit fit = Search(frame_, placed, w, d, tests_);
      if (fit.found) {
        Store(i, fit.x, fit.y, fit.x + w, fit.y + d, w, w * d);
        return;
      }
      const float total = static_cast<float>(e.rows) * w;
      ++e.rows;
      w = total / static_cast<float>(e.rows);
      d += e.rowSpacingFeet;
      ++tries;
      if (!(tries < 101 && d < frame_.gardenY)) break;
    }
    NoRoom(i);
  }

  void PassNorthBeds(int g) {
    for (int i = 1; i <= plan_.count; ++i)
      if (TakesPart(plan_[i], g) && plan_[i].plantInNorth == "Y") PlaceBySearch(i, false);
  }

  void PassOtherBeds(int g) {
    for (int i = 1; i <= plan_.count; ++i)
      if (TakesPart(plan_[i], g) && plan_[i].plantInNorth != "Y") PlaceBySearch(i, true);
  }

  // The first entry of group g that takes part with exactly this width, from
  // the entry after `after` on; 0 when there is none.
  int FirstOfWidth(int g, float width, int after) const {
    for (int i = after + 1; i <= plan_.count; ++i)
      if (TakesPart(plan_[i], g) && plan_[i].x1 == width) return i;
    return 0;
  }

  // Pass B: beds of the last bed's width stacked under it, then pairs of
  // half-width beds side by side under it.
  void PassUnderTheLastBed(int g) {
    if (lastBed_ == 0) return;
    for (;;) {
      const int j = FirstOfWidth(g, lastWidth_, 0);
      if (j == 0) break;
      const LayoutEntry last = plan_[lastBed_];
      const LayoutEntry& e = plan_[j];
      const float bottom = last.y2 + e.y1;
      if (bottom > frame_.gardenY) break;
      // The last bed's X range, left to right whatever the order of its
      // corners (a perennial placed by hand keeps them as typed).
      const BedExtent under = ExtentOf(last.x1, last.x2, last.y2, bottom);
      if (Overlapping(plan_, under, tests_) != 0) return;  // straight to pass C
      Store(j, under.left, last.y2, under.right, bottom, e.x1, e.x1 * e.y1);
    }
    for (;;) {
      const float half = lastWidth_ / 2;
      const int j = FirstOfWidth(g, half, 0);
      const int m = j == 0 ? 0 : FirstOfWidth(g, half, j);
      if (m == 0) return;
      const LayoutEntry last = plan_[lastBed_];
      const float depth = plan_[j].y1;
      const float bottom = last.y2 + depth;
      const BedExtent strip = ExtentOf(last.x1, last.x2, last.y2, bottom);
      if (bottom > frame_.gardenY || Overlapping(plan_, strip, tests_) != 0) return;
      const float jWidth = plan_[j].x1;
      const float mWidth = plan_[m].x1;
      // m is charged with its own depth, though its bed takes the depth of
      // j, kept as the original behaves.
      const float mDepth = plan_[m].y1;
      // The pair fills the strip that was tested, from its left edge.
      Store(j, strip.left, last.y2, strip.left + jWidth, bottom, jWidth, jWidth * depth);
      const float jRight = plan_[j].x2;
      Store(m, jRight, last.y2, jRight + mWidth, bottom, mWidth, mWidth * mDepth);
    }
  }

  const GardenFrame frame_;
  LayoutPlan& plan_;
  OverlapTests tests_;
  int lastBed_;
  float lastWidth_;
  LayoutOutcome outcome_;
};

}  // namespace

LayoutOutcome LayOutBeds(const GardenFrame& frame, const LayoutStart& start, LayoutPlan* plan,
                         LayoutProgress* progress) {
  return Layout(frame, start, *plan, progress).Run();
}

FirstFit FindFirstFit(const GardenFrame& frame, const LayoutPlan& plan, float w, float d, LayoutProgress* progress,
                      long* overlapTests) {
  OverlapTests tests{.progress = progress};
  const FirstFit fit = Search(frame, PlacedBedsOf(plan), w, d, tests);
  if (overlapTests) *overlapTests = tests.count;
  return fit;
}

}  // namespace plot
