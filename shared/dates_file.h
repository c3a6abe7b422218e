#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/disk.h"

// The dates file of a garden (the garden name + ".WHN"): one line per
// vegetable of the planting calendar, in table order. Fields: name, plant
// date and harvest date, all text as held (an MMDD date, "0", "0" followed
// by three blanks, or empty; quoted where TextField must), separated by
// commas, each line ended by CR LF. SEASON2 reads and rewrites it.
namespace plot {

struct DatesFileRecord {
  std::string name;
  std::string plantDate;
  std::string harvestDate;
};

// "GARDEN" -> "GARDEN.WHN".
std::string DatesFileName(std::string_view gardenName);

// One record as its line, without the line end: "BEANS,0415,0615".
std::string FormatDatesRecord(const DatesFileRecord& record);

// Reads the next record's three fields. Reports the reader's error
// (kErrInputPastEnd at the end; a partly read line is an error too).
int ReadDatesRecord(InputFile& file, DatesFileRecord* record);

// Reads every record of the garden's file. Reports kErrFileNotFound when
// the file is missing (records empty), or the disk's code for a name or
// file it cannot read.
int LoadDatesFile(const Disk& disk, std::string_view gardenName, std::vector<DatesFileRecord>* records);

// Replaces the garden's file with the records through the disk's atomic
// rewrite: on any failure the old file stays whole and the failure
// (kErrDiskFull, kErrDiskWriteProtected, ...) is reported.
int SaveDatesFile(const Disk& disk, std::string_view gardenName, const std::vector<DatesFileRecord>& records);

}  // namespace plot
