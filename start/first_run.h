#pragma once

#include <string>
#include <vector>

#include "platform/disk.h"

// The delivered files on the working diskette (charts, help, pictures): START
// puts every one that is missing there, on every start. A file already there
// is never overwritten.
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

struct FillResult {
  struct Failure {
    std::string name;
    int error;  // the disk's code: kErrDiskFull, kErrDiskWriteProtected, ...
  };
  int copied = 0;
  std::vector<Failure> failures;  // in the order of DeliveredFiles
};

// Copies each delivered file that is missing from dataDir onto its drive,
// each through the disk's atomic rewrite: a copy is whole or absent, never
// empty or cut short. Anything already there under the name (even a folder)
// is left alone.
FillResult FillDiskette(const Disk& disk, const std::string& dataDir);

// One line telling which files could not be copied and why ("" when all
// were): "Could not copy HELP.GT, LOGO.BAS: Disk full"; with only the number
// of files when their names would make it longer than width.
std::string FillFailureLine(const FillResult& result, std::size_t width = 79);

}  // namespace plot
