#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk.h"

// The three vegetable charts: planting dimensions (VGDIMTAB.GT), layout
// parameters (VGLAYTAB.GT) and the region dates charts (A:VEGWHENn.GT). Each
// is a text file of one comma-separated record per line, numbers in the
// number text form, text fields as held (quoted where TextField must).
namespace plot {

inline constexpr int kChartCapacity = 100;
inline constexpr std::string_view kDimensionChartFile = "VGDIMTAB.GT";
inline constexpr std::string_view kLayoutChartFile = "VGLAYTAB.GT";

struct DimensionRecord {
  std::string name;
  int16_t rowfeetPerPerson = 0;
  float quantityPer100Feet = 0;
  std::string units;
  float plantingDepth = 0;  // inches
  float rowSpacing = 0;     // inches
  float plantSpacing = 0;   // inches
};

struct LayoutRecord {
  std::string name;
  std::string plantInNorth;  // "Y" means yes
  int16_t vegetableGroup = 0;
  std::string perennial;  // "Y" means yes
  int16_t minRows = 0;
  float maxRowLength = 0;  // feet
};

struct DatesRecord {
  std::string name;
  std::string springFrom;  // MMDD as typed
  std::string springTo;
  std::string fallFrom;
  std::string fallTo;
  float daysToHarvest = 0;
};

// The file name of a region's dates chart: "A:VEGWHEN3.GT" for region 3
// (or for the region digit "3").
std::string DatesChartFile(int region);
std::string DatesChartFile(std::string_view regionDigit);

// One record as its line, without the line end.
std::string FormatRecord(const DimensionRecord& record);
std::string FormatRecord(const LayoutRecord& record);
std::string FormatRecord(const DatesRecord& record);

// Reads the next record's fields from the file. Reports the reader's error
// (kErrInputPastEnd at the end); a partly read record is an error too.
int ReadRecord(InputFile& file, DimensionRecord* record);
int ReadRecord(InputFile& file, LayoutRecord* record);
int ReadRecord(InputFile& file, DatesRecord* record);

// A chart in memory: entries 1 to count of a table of 100.
template <typename Record>
struct ChartTable {
  std::array<Record, kChartCapacity + 1> entry{};  // entry[0] unused
  int count = 0;
  Record& operator[](int i) { return entry[static_cast<std::size_t>(i)]; }
  const Record& operator[](int i) const { return entry[static_cast<std::size_t>(i)]; }
};

struct ChartLoad {
  int openError = 0;      // non-zero when the file could not be opened (count 0)
  bool overflow = false;  // the file held more than 100 records (the rest not stored)
};

// Loads a whole chart: records from entry 1 until the file ends; a partly
// read last record is not counted; no record beyond entry 100 is stored.
template <typename Record>
ChartLoad LoadChart(const Disk& disk, std::string_view fileName, ChartTable<Record>* chart);

// Reads every record of a chart file in file order, as the modules that
// look up their chosen vegetables do: to the end of the file or the first
// record that cannot be read, with no limit of 100. Reports the failure to
// open the file (kErrFileNotFound when it is missing; records empty).
template <typename Record>
int ReadChartRecords(const Disk& disk, std::string_view fileName, std::vector<Record>* records);

// Saves entries 1 to count, one line each, through the disk's atomic rewrite:
// on any failure the old file stays whole and the failure is reported.
template <typename Record>
int SaveChart(const Disk& disk, std::string_view fileName, const ChartTable<Record>& chart);

// The whole chart file text of entries 1 to count (each line ended by CR LF).
template <typename Record>
std::string ChartText(const ChartTable<Record>& chart);

}  // namespace plot
