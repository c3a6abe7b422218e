#pragma once

#include <functional>
#include <string>

#include "platform/console.h"
#include "platform/disk.h"
#include "platform/keyboard.h"
#include "platform/link.h"
#include "platform/program.h"

// Pictures of the screen as PNG files, saved through the host: the picture
// key (F12), which no module uses, and the record of PLOT_SNAPSHOT, a
// picture each time a module waits for a key.
namespace plot {

// The picture key: F12, 0 and scan code 134 as on the PC's keyboard.
inline const std::string kKeyPicture{'\0', char(134)};

class ScreenPictures : public KeyHook {
 public:
  ScreenPictures(Console& console, const Disk& disk, const Program& program, HostLink& link, std::string snapshotDir)
      : console_(console), disk_(disk), program_(program), link_(link), snapshotDir_(std::move(snapshotDir)) {}

  // Where the name of the garden being worked on comes from, asked at each
  // picture; without it (or when it gives "") a picture is named after the
  // module alone.
  void NameGardenBy(std::function<std::string()> gardenName) { gardenName_ = std::move(gardenName); }

  // The picture key: takes a picture (Take).
  bool TakeKey(const std::string& key) override;
  // The picture key was pressed: the screen is saved in the disk folder as
  // GARDEN-MODULE-n.png (the current garden, the running module, the first
  // free number). The line that says where it went is shown at the next
  // wait for a key.
  void Take();
  // At each wait for a key: the snapshot of PLOT_SNAPSHOT (SNAPSHOT/
  // 000001-MODULE.png, numbered on from the pictures there), then the line
  // of a picture just taken, on row 25 over the screen.
  void BeforeWait() override;
  // A key came: the screen is put back as it was under that line.
  void AfterWait() override;

  // The line for a picture saved at path as fileName, at most columns wide.
  static std::string SavedLine(const std::string& path, const std::string& fileName, int columns);

 private:
  Console& console_;
  const Disk& disk_;
  const Program& program_;
  HostLink& link_;
  std::string snapshotDir_;
  std::function<std::string()> gardenName_;
  int nextSnapshot_ = 0;  // 0: not yet looked for in the folder
  std::string line_;      // to show at the next wait
  bool lineShown_ = false;
  Console::ScreenCopy under_;
};

}  // namespace plot
