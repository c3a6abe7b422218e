#include "start/first_run.h"

#include <filesystem>
#include <system_error>

namespace plot {
namespace fs = std::filesystem;

const std::vector<DeliveredFile>& DeliveredFiles() {
  static const std::vector<DeliveredFile> files = {
      {"HELP.GT", true},     {"LOGO.BAS", true},    {"VEGWHEN1.GT", true}, {"VEGWHEN2.GT", true},
      {"VEGWHEN3.GT", true}, {"VEGWHEN4.GT", true}, {"VEGWHEN5.GT", true}, {"VEGWHEN6.GT", true},
      {"VEGWHEN7.GT", true}, {"VGDIMTAB.GT", false}, {"VGLAYTAB.GT", false}, {"MAP.BAS", false},
  };
  return files;
}

std::string DeliveredDataDir(const std::string& programPath) {
  std::error_code ec;
  const fs::path program = fs::weakly_canonical(fs::path(programPath), ec);
  const fs::path candidates[] = {program.parent_path() / "data", program.parent_path() / "../share/plotplanner",
                                 fs::path(PLOT_DEFAULT_DATA_DIR), fs::path(PLOT_SOURCE_DATA_DIR)};
  for (const fs::path& dir : candidates)
    if (fs::is_regular_file(dir / "VGDIMTAB.GT", ec)) return dir.string();
  return {};
}

namespace {

bool IsEmptyFolder(const fs::path& dir) {
  std::error_code ec;
  return fs::is_directory(dir, ec) && fs::is_empty(dir, ec);
}

}  // namespace

int FillNewDiskette(const std::string& dataDir, const std::string& diskDir, const std::string& driveADir) {
  if (dataDir.empty()) return 0;
  const fs::path driveA = driveADir.empty() ? fs::path(diskDir) : fs::path(driveADir);
  const bool newDisk = IsEmptyFolder(diskDir);
  const bool newDriveA = IsEmptyFolder(driveA);
  int copied = 0;
  for (const DeliveredFile& file : DeliveredFiles()) {
    const fs::path target = (file.onDriveA ? driveA : fs::path(diskDir)) / file.name;
    if (!(file.onDriveA ? newDriveA : newDisk)) continue;
    std::error_code ec;
    if (fs::exists(target, ec)) continue;
    if (fs::copy_file(fs::path(dataDir) / file.name, target, fs::copy_options::skip_existing, ec)) ++copied;
  }
  return copied;
}

}  // namespace plot
