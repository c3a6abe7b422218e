#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk.h"

// The chosen-vegetable file of a garden (the garden name + ".WHT"): one
// record per line, in chart order, at most 50 lines. Fields: name (quoted
// where TextField must), people to feed, units to plant, row-feet to plant
// (numbers in the number text form) and the feed-family character,
// separated by commas, each line ended by carriage return and line feed. WHAT writes it; the planting-calendar and
// layout modules read it; PLOTSYNC rewrites it from a layout.
namespace plot {

inline constexpr int kChosenCapacity = 50;

struct ChosenVegetableRecord {
  std::string name;
  int16_t peopleToFeed = 0;
  float unitsToPlant = 0;
  float rowfeetToPlant = 0;
  char feedFamily = ' ';  // 'Y' for the whole family, a blank otherwise (PLOTSYNC writes 'N')
};

// "GARDEN" -> "GARDEN.WHT".
std::string ChosenFileName(std::string_view gardenName);

// One record as its line, without the line end:
//   BEANS, 6 , 3 , 60 ,Y
std::string FormatChosenRecord(const ChosenVegetableRecord& record);

// Reads the next record's five fields. Reports kErrInputPastEnd at the end
// of the file (a partly read record included). A people count beyond the
// 16-bit range reports kErrOverflow after the whole record is read: the
// record is then complete but for its people count, which is 0.
int ReadChosenRecord(InputFile& file, ChosenVegetableRecord* record);

// Reads every record of the garden's file. Reports kErrFileNotFound when the
// file is missing (records empty) and kErrOverflow when a record's people
// count did not fit (that record is kept with 0 people, the others are read).
int LoadChosenVegetables(const Disk& disk, std::string_view gardenName, std::vector<ChosenVegetableRecord>* records);

// Replaces the garden's file with the records (the first 50 of them) through
// the disk's atomic rewrite: on any failure the old file stays whole and the
// failure (kErrDiskFull, kErrDiskWriteProtected, ...) is reported.
int SaveChosenVegetables(const Disk& disk, std::string_view gardenName,
                         const std::vector<ChosenVegetableRecord>& records);

}  // namespace plot
