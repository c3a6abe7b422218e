/*
 * Joins the reader and module runner tables into one list, finds targets in it, builds their seed
 * inputs and gives them a folder to write files in. The list and the folder are each made on first
 * call and kept for the process. A scratch file that cannot be written aborts the process instead
 * of raising a FuzzFailure.
 */
#include "tests/fuzz/fuzz_targets.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace plot::fuzz {

const std::vector<FuzzTarget>& FuzzTargets() {
  static const std::vector<FuzzTarget> targets = [] {
    std::vector<FuzzTarget> all = ReaderTargets();
    for (FuzzTarget& target : ModuleRunnerTargets()) all.push_back(std::move(target));
    return all;
  }();
  return targets;
}

// The pointer leads into the static table, so callers must not free it; an unknown name gives
// null.
const FuzzTarget* FindFuzzTarget(std::string_view name) {
  for (const FuzzTarget& target : FuzzTargets())
    if (target.name == name) return &target;
  return nullptr;
}

std::vector<std::string> SeedInputs(const FuzzTarget& target) {
  std::vector<std::string> inputs;
  for (const std::string& name : target.dataSeeds) {
    std::ifstream in(std::string(PLOT_SOURCE_DATA_DIR) + "/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    inputs.push_back(target.frameSeed ? target.frameSeed(name, bytes.str()) : bytes.str());
  }
  for (const std::string& seed : target.handSeeds) inputs.push_back(seed);
  return inputs;
}

namespace {

std::string MakeScratchDir() {
  // A folder in memory where the machine has one: the readers write a file
  // for every input.
  const std::filesystem::path base = std::filesystem::is_directory("/dev/shm") && ::access("/dev/shm", W_OK) == 0
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
  std::string pattern = (base / "plotfuzz-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    std::perror("plotfuzz: no scratch folder");
    std::abort();
  }
  return pattern;
}

}  // namespace

const std::string& ScratchDir() {
  static const std::string dir = [] {
    std::string made = MakeScratchDir();
    // The exit handler captures nothing, so it needs a static path. This copy is complete before
    // atexit registers the handler and so outlives it; dir, complete only after this lambda
    // returns, is destroyed first.
    static const std::string removeAtExit = made;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(removeAtExit, ignored);
    });
    return made;
  }();
  return dir;
}

void WriteScratchFile(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    std::perror(path.c_str());
    std::abort();
  }
  std::size_t done = 0;
  // write may take fewer bytes than asked, so each pass resumes at done; empty input leaves an
  // empty file.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      std::perror(path.c_str());
      std::abort();
    }
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

}  // namespace plot::fuzz
