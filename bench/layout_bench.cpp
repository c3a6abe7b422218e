// The automatic layout's benchmarks, on the big garden (bench/big_garden.h):
// 200 x 200 feet with 50 chosen vegetables. Each result is printed last as
// "name: value unit":
//   how_layout_ms   the table, the shaping and the placement alone (median)
//   how_compute_ms  the whole HOW run on the headless machine, from the
//                   garden's files to the saved layout, with every dot and
//                   message on the screen (median); the same run through
//                   the real host is how_run_ms of the hand-over benchmark
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/big_garden.h"
#include "layout/how.h"
#include "layout/layout_plan.h"
#include "platform/host/headless.h"

namespace plot {
namespace {

using bench::BigGarden;
using bench::kBigGardenFeet;

const GardenFrame kFrame{.gardenX = kBigGardenFeet, .gardenY = kBigGardenFeet};

void BM_HowLayout(benchmark::State& state) {
  const BigGarden g = bench::FiftyVegetables();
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

void BM_HowCompute(benchmark::State& state) {
  const bench::BigGardenFiles files = bench::BigGardenFilesOf(bench::FiftyVegetables());
  HeadlessPc pc;
  pc.WriteFile("GNAME.GT", files.gardenName);
  pc.WriteFile("BIG.WHR", files.description);
  pc.WriteFile("BIG.WHT", files.chosen);
  pc.WriteFile("VGLAYTAB.GT", files.layoutChart);
  pc.WriteFile("VGDIMTAB.GT", files.dimensionChart);
  const std::filesystem::path layout = std::filesystem::path(pc.config().diskDir) / "BIG.HOW";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(layout);  // a new garden each time: no question
    pc.Keys("\r");                    // ENTER at the lines of the vegetables skipped
    state.ResumeTiming();
    const RunResult r = pc.Run("HOW", &HowModule);
    if (r.target != "PLOTMENU") state.SkipWithError("HOW did not finish its layout");
  }
}

BENCHMARK(BM_HowLayout)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(BM_HowCompute)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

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
  // A benchmark that stopped with an error has no median: no line, and the
  // run fails.
  bool ok = true;
  for (const auto& [name, line] :
       {std::pair{"BM_HowLayout", "how_layout_ms"}, std::pair{"BM_HowCompute", "how_compute_ms"}}) {
    if (reporter.medians.count(name) && reporter.medians[name] > 0)
      std::printf("%s: %.3f ms\n", line, reporter.medians[name]);
    else ok = false;
  }
  return ok ? 0 : 1;
}
