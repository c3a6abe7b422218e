/*
 * Saves the screen as PNG files through the host link and tells the user where a picture went.
 * Take only leaves its message in line_; BeforeWait copies the screen into under_ and paints the
 * message, and AfterWait puts the copy back. The two must therefore bracket the same wait.
 * Numbered snapshots are a separate path, run first in BeforeWait so that they don't show the
 * message.
 */
#include "platform/screen_pictures.h"

#include <dirent.h>

#include <cstdio>
#include <cstdlib>

#include "platform/error_codes.h"

namespace plot {
namespace {

constexpr int kLineRow = 25;
constexpr int kSnapshotDigits = 6;
// The line is shown as the highlight, and in colour 3 on the graphics screen.
constexpr int kLineForeground = 0;
constexpr int kLineBackground = 7;

std::string ModuleOf(const Program& program) { return program.Name().empty() ? "SCREEN" : program.Name(); }

// The number after the highest NNNNNN-... name in the folder.
int NextSnapshotNumber(const std::string& dir) {
  int highest = 0;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (const dirent* entry = ::readdir(d)) {
      const std::string name = entry->d_name;
      // The size test comes first so that index 6 exists. 000012-MAIN.png counts as 12;
      // 0000123-X.png has a digit at index 6 and is skipped.
      if (name.size() <= kSnapshotDigits || name[kSnapshotDigits] != '-') continue;
      bool digits = true;
      for (int i = 0; i < kSnapshotDigits; ++i)
        digits = digits && name[static_cast<std::size_t>(i)] >= '0' && name[static_cast<std::size_t>(i)] <= '9';
      if (digits) highest = std::max(highest, std::atoi(name.substr(0, kSnapshotDigits).c_str()));
    }
    ::closedir(d);
  }
  // Gaps are not filled: 3 and 7 give 8. An empty or unopenable folder gives 1.
  return highest + 1;
}

}  // namespace

bool ScreenPictures::TakeKey(const std::string& key) {
  if (key != kKeyPicture) return false;
  Take();
  return true;
}

// The texts run from longest to shortest and the first that fits wins; failing all four, the bare
// file name is cut to the width.
std::string ScreenPictures::SavedLine(const std::string& path, const std::string& fileName, int columns) {
  for (const std::string& line : {"Picture of the screen saved as " + path, "Picture saved as " + path,
                                  "Picture saved: " + fileName + " in the disk folder", "Picture saved: " + fileName})
    if (static_cast<int>(line.size()) <= columns) return line;
  return fileName.substr(0, static_cast<std::size_t>(columns));
}

void ScreenPictures::Take() {
  const std::string garden = gardenName_ ? gardenName_() : std::string();
  const std::string stem = (garden.empty() ? "" : garden + "-") + ModuleOf(program_) + "-";
  std::string fileName;
  for (int n = 1;; ++n) {
    fileName = stem + std::to_string(n) + ".png";
    if (!disk_.Exists(fileName)) break;
  }
  std::string path;
  const bool saved = disk_.Resolve(fileName, &path) == kOk && link_.SaveScreenPicture(console_.Machine(), path);
  const int columns = console_.Columns();
  line_ = saved ? SavedLine(path, fileName, columns) : std::string("No picture: the disk folder refused it");
  // The whole row, so that nothing of what stood there reads on after it.
  line_.resize(static_cast<std::size_t>(columns), ' ');
}

void ScreenPictures::BeforeWait() {
  if (!snapshotDir_.empty()) {
    if (nextSnapshot_ == 0) nextSnapshot_ = NextSnapshotNumber(snapshotDir_);
    char number[16];
    std::snprintf(number, sizeof number, "%0*d", kSnapshotDigits, nextSnapshot_);
    // The number moves on only after a successful save, so a failed one is tried again at the next
    // wait.
    if (link_.SaveScreenPicture(console_.Machine(), snapshotDir_ + "/" + number + "-" + ModuleOf(program_) + ".png"))
      ++nextSnapshot_;
  }
  if (line_.empty()) return;
  // The copy must precede PrintAt, or AfterWait would bring the message back.
  under_ = console_.CopyScreen();
  lineShown_ = true;
  console_.PrintAt(kLineRow, 1, line_, kLineForeground, kLineBackground);
  line_.clear();
}

void ScreenPictures::AfterWait() {
  if (!lineShown_) return;
  console_.RestoreScreen(under_);
  lineShown_ = false;
}

}  // namespace plot
