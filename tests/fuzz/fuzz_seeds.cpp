// The fuzz targets' names and seeds, for make fuzz:
//   fuzz_seeds --list          one target a line: its name and longest input
//   fuzz_seeds NAME FOLDER     writes the target's seeds into FOLDER
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/fuzz/fuzz_targets.h"

int main(int argc, char** argv) {
  using plot::fuzz::FuzzTargets;
  if (argc == 2 && std::string(argv[1]) == "--list") {
    for (const plot::fuzz::FuzzTarget& target : FuzzTargets())
      std::printf("%.*s %zu\n", static_cast<int>(target.name.size()), target.name.data(), target.maxLength);
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuzz_seeds --list | fuzz_seeds NAME FOLDER\n");
    return 2;
  }
  const plot::fuzz::FuzzTarget* target = plot::fuzz::FindFuzzTarget(argv[1]);
  if (!target) {
    std::fprintf(stderr, "fuzz_seeds: no target %s\n", argv[1]);
    return 2;
  }
  std::filesystem::create_directories(argv[2]);
  int n = 0;
  for (const std::string& seed : plot::fuzz::SeedInputs(*target)) {
    std::ofstream(std::string(argv[2]) + "/seed-" + std::to_string(++n), std::ios::binary) << seed;
  }
  return 0;
}
