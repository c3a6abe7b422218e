// The automatic layout's benchmarks, on a garden of 200 x 200 feet with 50
// chosen vegetables. Each result is printed last as "name: value unit":
//   how_layout_ms  the table, the shaping and the placement alone (median)
//   how_run_ms     the whole HOW run on the headless machine, from the
//                  garden's files to the saved layout, with every dot and
//                  message on the screen (median)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "layout/how.h"
#include "layout/layout_plan.h"
#include "platform/basic_text.h"
#include "platform/host/headless.h"

namespace plot {
namespace {

constexpr float kGardenFeet = 200;
constexpr int kVegetables = 50;

struct Garden {
  std::vector<ChosenVegetableRecord> chosen;
  std::vector<LayoutRecord> layoutChart;
  std::vector<DimensionRecord> dimensionChart;
};

// Fifty vegetables of every kind of shape: 40 to 1200 row feet, 12 to 42
// inches between rows, groups 0 to 5, some in the north, some with a
// longest row. Together they ask for more than the garden holds, so the
// last beds search the whole garden, row by row, before they are skipped.
Garden FiftyVegetables() {
  Garden g;
  for (int i = 1; i <= kVegetables; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "V%02d", i);
    const float rowfeet = static_cast<float>(40 + (i * 97) % 1160);
    const float spacing = static_cast<float>(12 + (i * 7) % 31);
    g.chosen.push_back({.name = name, .peopleToFeed = 4, .unitsToPlant = 1, .rowfeetToPlant = rowfeet});
    g.layoutChart.push_back({.name = name,
                             .plantInNorth = i % 9 == 0 ? "Y" : "",
                             .vegetableGroup = static_cast<int16_t>(i % 6),
                             .minRows = static_cast<int16_t>(1 + i % 3),
                             .maxRowLength = i % 4 == 0 ? static_cast<float>(30 + i) : 0});
    g.dimensionChart.push_back({.name = name, .rowfeetPerPerson = 10, .quantityPer100Feet = 1, .units = "OZ",
                                .plantingDepth = 1, .rowSpacing = spacing, .plantSpacing = 6});
  }
  return g;
}

const GardenFrame kFrame{.gardenX = kGardenFeet, .gardenY = kGardenFeet};

void BM_HowLayout(benchmark::State& state) {
  const Garden g = FiftyVegetables();
  long tests = 0;
  for (auto _ : state) {
    LayoutPlan plan;
    TakeChosenVegetables(g.chosen, &plan);
    TakeLayoutChart(g.layoutChart, &plan);
    TakeDimensionChart(g.dimensionChart, &plan);
    const LayoutOutcome out = LayOutBeds(kFrame, {}, &plan);
    tests = out.overlapTests;
    benchmark::DoNotOptimize(plan);
  }
  state.counters["overlap_tests"] = static_cast<double>(tests);
}

template <typename Record>
std::string FileOf(const std::vector<Record>& records) {
  std::string text;
  for (const Record& r : records) text += FormatRecord(r) + "\r\n";
  return text;
}

void BM_HowRun(benchmark::State& state) {
  const Garden g = FiftyVegetables();
  HeadlessPc pc;
  pc.WriteFile("GNAME.GT", "BIG\r\n");
  pc.WriteFile("BIG.WHR", NumberText(kGardenFeet) + "," + NumberText(kGardenFeet) + ",1, 1 , 3 , 4 \r\n");
  std::string chosen;
  for (const ChosenVegetableRecord& r : g.chosen) chosen += FormatChosenRecord(r) + "\r\n";
  pc.WriteFile("BIG.WHT", chosen);
  pc.WriteFile("VGLAYTAB.GT", FileOf(g.layoutChart));
  pc.WriteFile("VGDIMTAB.GT", FileOf(g.dimensionChart));
  const std::filesystem::path layout = std::filesystem::path(pc.config().diskDir) / "BIG.HOW";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(layout);  // a new garden each time: no question
    state.ResumeTiming();
    const RunResult r = pc.Run("HOW", &HowModule);
    if (r.target != "PLOTMENU") state.SkipWithError("HOW did not finish its layout");
  }
}

BENCHMARK(BM_HowLayout)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(BM_HowRun)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Keeps the medians to print them last.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  // Plain text, so that the result lines can be picked out of the output.
  MedianReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.aggregate_name == "median") medians[run.run_name.function_name] = run.GetAdjustedRealTime();
  }
  std::map<std::string, double> medians;
};

}  // namespace
}  // namespace plot

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  plot::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("how_layout_ms: %.3f ms\n", reporter.medians["BM_HowLayout"]);
  std::printf("how_run_ms: %.3f ms\n", reporter.medians["BM_HowRun"]);
  return 0;
}
