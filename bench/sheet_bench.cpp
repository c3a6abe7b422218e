// The plan sheet's benchmark, printed last as "name: value unit":
//   sheet_ms  plotplanner --sheet for a garden of 50 beds (100 by 60 feet,
//             three rows and a cross per plant in each, the planting data
//             and dates of every bed), the whole command as a process from
//             its start to its exit, the PDF written (median of 21 runs)
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/fifty_bed_garden.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void Write(const fs::path& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : lines) out << line << "\r\n";
}

void FiftyBeds(const fs::path& disk) {
  const plot::FiftyBedGarden g = plot::MakeFiftyBedGarden();
  Write(disk / "GNAME.GT", {"BIG"});
  Write(disk / "BIG.WHR", {" 100 , 60 ,1, 1 , 3 , 4 "});
  Write(disk / "BIG.HOW", g.layout);
  Write(disk / "BIG.WHT", g.chosen);
  Write(disk / "VGDIMTAB.GT", g.chart);
  Write(disk / "BIG.WHN", g.dates);
}

// One run of the command; false when it failed.
bool Sheet(const fs::path& disk) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("PLOT_DISK", disk.c_str(), 1);
    std::freopen("/dev/null", "w", stdout);
    ::execl(PLOT_PLANNER_PROGRAM, PLOT_PLANNER_PROGRAM, "--sheet", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main() {
  char pattern[] = "/tmp/plot-sheet-bench-XXXXXX";
  if (!::mkdtemp(pattern)) return 1;
  const fs::path disk = pattern;
  FiftyBeds(disk);
  std::vector<double> times;
  bool ok = Sheet(disk);  // the first run fills the font caches
  for (int run = 0; ok && run < 21; ++run) {
    const auto start = Clock::now();
    ok = Sheet(disk);
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  const auto bytes = ok ? fs::file_size(disk / "BIG-plan.pdf") : 0;
  fs::remove_all(disk);
  if (!ok) {
    std::fprintf(stderr, "sheet_bench: plotplanner --sheet failed\n");
    return 1;
  }
  std::sort(times.begin(), times.end());
  std::printf("  plan sheet: 50 beds, a PDF of %ju bytes\n", static_cast<uintmax_t>(bytes));
  std::printf("sheet_ms: %.1f ms\n", times[times.size() / 2]);
  return 0;
}
