// Every fuzz target over its seeds and over the inputs kept in
// regressions/<target>/: each once made a target fail, and must not again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/fuzz/fuzz_targets.h"

namespace plot::fuzz {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line endings as they are on disk, so the target sees the exact input. An empty
// file gives an empty string.
std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class FuzzRegression : public testing::TestWithParam<std::string> {};

TEST_P(FuzzRegression, SeedsAndKeptInputsPass) {
  const FuzzTarget* target = FindFuzzTarget(GetParam());
  ASSERT_NE(target, nullptr);
  int n = 0;
  for (const std::string& seed : SeedInputs(*target)) {
    // Counted before the run, so the first seed is reported as seed 1. ADD_FAILURE doesn't stop
    // the loop, so one run reports each seed that fails.
    ++n;
    try {
      target->run(seed);
    } catch (const FuzzFailure& failure) {
      ADD_FAILURE() << "seed " << n << ": " << failure.what();
    }
  }
  const fs::path kept = fs::path(PLOT_FUZZ_REGRESSIONS_DIR) / std::string(target->name);
  // A target with no directory of its own passes on its seeds alone.
  if (!fs::is_directory(kept)) return;
  for (const fs::directory_entry& entry : fs::directory_iterator(kept)) {
    try {
      target->run(Bytes(entry.path()));
    } catch (const FuzzFailure& failure) {
      ADD_FAILURE() << entry.path().filename() << ": " << failure.what();
    }
  }
}

std::vector<std::string> TargetNames() {
  std::vector<std::string> names;
  for (const FuzzTarget& target : FuzzTargets()) names.emplace_back(target.name);
  return names;
}

// The target's name becomes the test's suffix, as in .../charts, so GoogleTest needs it unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegression, testing::ValuesIn(TargetNames()),
                         [](const testing::TestParamInfo<std::string>& param) { return param.param; });

// Every kept input belongs to a target of the table.
TEST(FuzzRegressions, KeptInputsNameTheirTarget) {
  const fs::path root = PLOT_FUZZ_REGRESSIONS_DIR;
  for (const fs::directory_entry& entry : fs::directory_iterator(root)) {
    if (entry.is_directory()) {
      // The test above opens directories by target name only, so inputs under a misspelt or
      // renamed one would be skipped silently.
      EXPECT_NE(FindFuzzTarget(entry.path().filename().string()), nullptr) << entry.path();
    }
  }
}

}  // namespace
}  // namespace plot::fuzz
