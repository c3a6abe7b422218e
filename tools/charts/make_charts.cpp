// make_charts: writes the nine delivered chart files (VGDIMTAB.GT,
// VGLAYTAB.GT, VEGWHEN1.GT..VEGWHEN7.GT) from the source tables in data/src.
//
//   make_charts [--source DIR] [--out DIR] [--check]
//
// --source  the folder of vegetables.csv, regions.csv, groups.csv
//           (default: the repository's data/src)
// --out     the folder the chart files go to (default: the repository's data)
// --check   write nothing; exit 1 when a kept file differs from what the
//           tables give, naming the file and the first differing line
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "tools/charts/chart_source.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: make_charts [--source DIR] [--out DIR] [--check]\n");
  return 2;
}

bool ReadBytes(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  *bytes = buffer.str();
  return true;
}

// Line number (1-based) of the first byte where the two texts differ.
int FirstDifferentLine(const std::string& a, const std::string& b) {
  int line = 1;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] != b[i]) return line;
    if (a[i] == '\n') ++line;
  }
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  std::string sourceDir = std::string(PLOT_SOURCE_DATA_DIR) + "/src";
  std::string outputDir = PLOT_SOURCE_DATA_DIR;
  bool checkOnly = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--check") {
      checkOnly = true;
    } else if (arg == "--source" && i + 1 < argc) {
      sourceDir = argv[++i];
    } else if (arg == "--out" && i + 1 < argc) {
      outputDir = argv[++i];
    } else {
      return Usage();
    }
  }

  plot::charts::SourceTables tables;
  std::string error;
  if (!plot::charts::ReadSourceTables(sourceDir, &tables, &error)) {
    std::fprintf(stderr, "make_charts: %s\n", error.c_str());
    return 1;
  }

  if (checkOnly) {
    int differing = 0;
    for (const plot::charts::ChartFile& file : plot::charts::BuildChartFiles(tables)) {
      const std::string path = outputDir + "/" + file.fileName;
      std::string kept;
      if (!ReadBytes(path, &kept)) {
        std::fprintf(stderr, "make_charts: %s is missing\n", path.c_str());
        ++differing;
      } else if (kept != file.text) {
        std::fprintf(stderr, "make_charts: %s differs from the tables from line %d on\n", path.c_str(),
                     FirstDifferentLine(kept, file.text));
        ++differing;
      }
    }
    if (differing > 0) {
      std::fprintf(stderr, "make_charts: run make_charts (without --check) to regenerate\n");
      return 1;
    }
    std::printf("make_charts: the nine chart files match the tables\n");
    return 0;
  }

  if (!plot::charts::WriteChartFiles(tables, outputDir, &error)) {
    std::fprintf(stderr, "make_charts: %s\n", error.c_str());
    return 1;
  }
  std::printf("make_charts: wrote %zu vegetables into the nine chart files in %s\n", tables.vegetables.size(),
              outputDir.c_str());
  return 0;
}
