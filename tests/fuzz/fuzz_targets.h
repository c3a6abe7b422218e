#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The fuzz targets, one table entry each: every reader of the system's
// files, the round trips of every file it writes, the host's key decoder
// and the module runner. The same table is run by libFuzzer (make fuzz) and,
// over the seeds and the kept regression inputs, by make test.
namespace plot::fuzz {

// A fault a target found besides what the sanitizers catch: a reader that
// does not move on, a round trip that changes the records, a module that
// hangs or stops on its own over good files.
struct FuzzFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws FuzzFailure with the target's words when the condition fails.
inline void Require(bool condition, const std::string& why) {
  if (!condition) throw FuzzFailure(why);
}

struct FuzzTarget {
  std::string_view name;
  void (*run)(std::string_view input);
  // Seeds: delivered files (names in data/) taken whole, and small inputs
  // made by hand. A target whose input frames a file (the module runner)
  // makes its seeds from these with frameSeed.
  std::vector<std::string> dataSeeds;
  std::vector<std::string> handSeeds;
  std::string (*frameSeed)(std::string_view dataName, std::string_view bytes) = nullptr;
  // The longest input libFuzzer makes: longer ones only slow the run down.
  std::size_t maxLength = 1024;
};

const std::vector<FuzzTarget>& FuzzTargets();
const FuzzTarget* FindFuzzTarget(std::string_view name);

// The target's seeds as inputs: the delivered files (framed where the
// target frames them) and the hand-made ones.
std::vector<std::string> SeedInputs(const FuzzTarget& target);

// The parts of the table kept in their own files.
std::vector<FuzzTarget> ReaderTargets();
std::vector<FuzzTarget> ModuleRunnerTargets();

// A folder of files for one process's fuzzing, made on first use under the
// temporary folder and removed at exit.
const std::string& ScratchDir();
void WriteScratchFile(const std::string& path, std::string_view bytes);

}  // namespace plot::fuzz
