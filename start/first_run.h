#pragma once

#include <string>
#include <vector>

#include "platform/pc_config.h"

// The first run on a new machine: the working diskette gets the delivered
// files (charts, help, pictures). A file already there is never overwritten.
namespace plot {

struct DeliveredFile {
  std::string name;
  bool onDriveA;  // looked for as "A:" + name by the modules
};

// Every delivered file and the drive the modules look for it on.
const std::vector<DeliveredFile>& DeliveredFiles();

// The folder holding the delivered files: the data folder beside the
// program, then the installed one (relative to the program, then where the
// build meant to install it), then the source tree's.
std::string DeliveredDataDir(const std::string& programPath);

// Copies each delivered file that is missing into an empty (new) drive
// folder. Returns the number of files copied; a folder that already holds
// files is left as it is.
int FillNewDiskette(const std::string& dataDir, const std::string& diskDir, const std::string& driveADir);

}  // namespace plot
