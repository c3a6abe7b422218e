// The text plot's benchmark, printed last as "name: value unit":
//   plottext_ms  the whole text plot of 40 beds in a 200 by 200 foot garden
//                at width 130, 10 sections of 10 pages each: the scale and
//                every header and page line (median; computation only)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "plottext/text_plot.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<plot::PlotBed> FortyBeds() {
  std::vector<plot::PlotBed> beds;
  for (int row = 0; row < 5; ++row) {
    for (int column = 0; column < 8; ++column) {
      const float x = static_cast<float>(column * 25);
      const float y = static_cast<float>(row * 40);
      beds.push_back({.x1 = x, .x2 = x + 20, .y1 = y, .y2 = y + 30, .rows = 10, .rowSpacing = 30, .plantSpacing = 12});
    }
  }
  return beds;
}

}  // namespace

int main() {
  const std::vector<plot::PlotBed> beds = FortyBeds();
  constexpr float kGardenFeet = 200;
  constexpr int kWidth = 130;
  int totalColumns = 0;
  int totalLines = 0;
  // 20 feet per width and per 20 lines: 10 sections of 10 pages.
  if (!plot::SpreadOver(kGardenFeet, 20, kWidth - plot::kMarginColumns, &totalColumns) ||
      !plot::SpreadOver(kGardenFeet, 20, plot::kPageLines, &totalLines))
    return 1;
  std::vector<double> times;
  std::size_t lines = 0;
  plot::PlotScale scale;
  for (int run = 0; run < 51; ++run) {
    const auto start = Clock::now();
    if (plot::ComputeScale(beds, kGardenFeet, kGardenFeet, kWidth, totalColumns, totalLines, &scale) != 0) return 1;
    lines = plot::WholeTextPlot(beds, scale).size();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  std::printf("  text plot: %d sections of %d pages, %zu lines\n", scale.sectionCount, scale.pageCount, lines);
  std::printf("plottext_ms: %.3f ms\n", times[times.size() / 2]);
  return 0;
}
