/*
 * Fills the working diskette with the delivered files it lacks and words a one-line report of
 * those that failed. The source folder is found by looking for one known file in four places, and
 * each missing file is then copied from it through the Disk interface. A failed copy does not stop
 * the rest: its code is kept beside its name in the FillResult, which FillFailureLine turns into
 * text.
 */
#include "start/first_run.h"

#include <filesystem>
#include <system_error>

#include "platform/error_codes.h"

namespace plot {
namespace fs = std::filesystem;

const std::vector<DeliveredFile>& DeliveredFiles() {
  static const std::vector<DeliveredFile> files = {
      {"HELP.GT", true},     {"LOGO.BAS", true},     {"VEGWHEN1.GT", true},  {"VEGWHEN2.GT", true},
      {"VEGWHEN3.GT", true}, {"VEGWHEN4.GT", true},  {"VEGWHEN5.GT", true},  {"VEGWHEN6.GT", true},
      {"VEGWHEN7.GT", true}, {"VGDIMTAB.GT", false}, {"VGLAYTAB.GT", false}, {"MAP.BAS", false},
  };
  return files;
}

std::string DeliveredDataDir(const std::string& programPath) {
  std::error_code ec;
  const fs::path program = fs::weakly_canonical(fs::path(programPath), ec);
  // For a program in /usr/bin the first two places are /usr/bin/data and
  // /usr/bin/../share/plotplanner. The order decides when several folders hold the file.
  const fs::path candidates[] = {program.parent_path() / "data", program.parent_path() / "../share/plotplanner",
                                 fs::path(PLOT_DEFAULT_DATA_DIR), fs::path(PLOT_SOURCE_DATA_DIR)};
  for (const fs::path& dir : candidates)
    if (fs::is_regular_file(dir / "VGDIMTAB.GT", ec)) return dir.string();
  return {};
}

namespace {

// Whether anything at all stands under the name (a file of any kind, a
// folder, a dangling link).
bool AnythingThere(const Disk& disk, const std::string& name) {
  std::string path;
  // A name that does not resolve counts as absent, so FillDiskette tries the copy instead of
  // silently skipping the file.
  if (disk.Resolve(name, &path) != kOk) return false;
  std::error_code ec;
  // symlink_status looks at the link itself, not its target, which is why a dangling link counts
  // as present.
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

int CopyDelivered(const Disk& delivered, const Disk& disk, const DeliveredFile& file) {
  std::string bytes;
  // Reading comes first, so a delivered file that cannot be read opens no output on the diskette.
  if (int err = delivered.ReadAll(file.name, &bytes)) return err;
  OutputFile out;
  if (int err = disk.OpenOutput((file.onDriveA ? "A:" : "") + file.name, &out)) return err;
  if (int err = out.Write(bytes)) return err;  // the copy is dropped, nothing is left
  return out.Close();
}

}  // namespace

FillResult FillDiskette(const Disk& disk, const std::string& dataDir) {
  FillResult result;
  const Disk delivered(dataDir, dataDir);
  for (const DeliveredFile& file : DeliveredFiles()) {
    if (AnythingThere(disk, (file.onDriveA ? "A:" : "") + file.name)) continue;
    // Without a data folder no copy is tried, and each missing file is reported as not found.
    const int err = dataDir.empty() ? kErrFileNotFound : CopyDelivered(delivered, disk, file);
    if (err == kOk) ++result.copied;
    else result.failures.push_back({.name = file.name, .error = err});
  }
  return result;
}

std::string FillFailureLine(const FillResult& result, std::size_t width) {
  if (result.failures.empty()) return {};
  // The names grouped by their reason, reasons in the order they came.
  std::vector<std::pair<int, std::string>> groups;
  for (const FillResult::Failure& failure : result.failures) {
    auto group = groups.begin();
    while (group != groups.end() && group->first != failure.error) ++group;
    if (group == groups.end()) groups.push_back({failure.error, failure.name});
    else group->second += ", " + failure.name;
  }
  std::string line = "Could not copy ";
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (i > 0) line += "; ";
    line += groups[i].second + ": " + RuntimeErrorText(groups[i].first);
  }
  // If all twelve files fail for one reason, their names alone pass 79 characters, and the line
  // becomes "Could not copy 12 delivered files: " with that reason once. This form is not measured
  // against width.
  if (line.size() <= width) return line;
  line = "Could not copy " + std::to_string(result.failures.size()) + " delivered files: ";
  for (std::size_t i = 0; i < groups.size(); ++i)
    line += (i > 0 ? ", " : "") + std::string(RuntimeErrorText(groups[i].first));
  return line;
}

}  // namespace plot
