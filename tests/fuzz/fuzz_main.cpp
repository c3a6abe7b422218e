// The libFuzzer entry: PLOT_FUZZ_TARGET names the table's target to run.
//   PLOT_FUZZ_TARGET=charts build-fuzz/tests/fuzz/plot_fuzz corpus/charts
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/fuzz_targets.h"

namespace {

// Set once by LLVMFuzzerInitialize, which exits when no target matches, so LLVMFuzzerTestOneInput
// can use it without a null check.
const plot::fuzz::FuzzTarget* target = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* name = std::getenv("PLOT_FUZZ_TARGET");
  target = name ? plot::fuzz::FindFuzzTarget(name) : nullptr;
  if (!target) {
    std::fprintf(stderr, "plot_fuzz: set PLOT_FUZZ_TARGET to one of:");
    // The precision in %.*s bounds each name by its size, so no terminating zero is needed.
    for (const plot::fuzz::FuzzTarget& t : plot::fuzz::FuzzTargets())
      std::fprintf(stderr, " %.*s", static_cast<int>(t.name.size()), t.name.data());
    std::fprintf(stderr, "\n");
    std::exit(2);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    target->run(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const plot::fuzz::FuzzFailure& failure) {
    std::fprintf(stderr, "\nplot_fuzz %.*s: %s\n", static_cast<int>(target->name.size()), target->name.data(),
                 failure.what());
    // libFuzzer takes the abort as a crash and keeps the input; returning 0 after the catch would
    // count it as a pass.
    std::abort();
  }
  return 0;
}
