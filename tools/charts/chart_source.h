#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shared/charts.h"

// The source tables of the delivered vegetable charts (data/src/*.csv) and
// the derivation of the nine chart files from them. Used by the make_charts
// tool and by the tests that keep the tables and the kept files in step.
namespace plot::charts {

// How much frost a crop stands (reference §5). Tender crops must also ripen
// before the region's first fall frost, which shortens their windows.
enum class Frost { Hardy = 0, SemiHardy = 1, Tender = 2, VeryTender = 3 };

// One row of vegetables.csv.
struct Vegetable {
  std::string name;  // at most 8 capitals, the key in every chart
  std::string crop;  // the crop in words (not written to the charts)
  int rowfeetPerPerson = 0;
  float quantityPer100Feet = 0;
  std::string units;
  float plantingDepthInches = 0;
  float rowSpacingInches = 0;
  float plantSpacingInches = 0;
  float daysToHarvest = 0;  // from transplanting for crops set out as plants
  Frost frost = Frost::Hardy;
  bool plantInNorth = false;
  int vegetableGroup = 0;
  bool perennial = false;
  int minRows = 0;
  float maxRowLengthFeet = 0;  // 0: no limit (the layout reads below 1 as 999)
  // Spring window in weeks after the last spring frost (negative: before).
  int springFromWeeks = 0;
  int springToWeeks = 0;
  // Fall window in weeks before the first fall frost, earliest first (so
  // fallFromWeeks >= fallToWeeks); only when hasFall.
  bool hasFall = false;
  int fallFromWeeks = 0;
  int fallToWeeks = 0;
  std::string fallRegions;  // region digits where a fall planting is offered
  std::string sources;      // source codes of the reference (not written)
};

// One row of regions.csv.
struct Region {
  int number = 0;  // 1 to 7
  std::string name;
  std::string lastSpringFrost;  // MMDD
  std::string firstFallFrost;   // MMDD
};

// One row of groups.csv: what a vegetableGroup number means.
struct Group {
  int number = 0;
  std::string name;
  std::string meaning;
};

struct SourceTables {
  std::vector<Vegetable> vegetables;  // in chart (display) order
  std::vector<Region> regions;        // regions 1 to 7 in order
  std::vector<Group> groups;
};

inline constexpr int kRegionCount = 7;

// Reads vegetables.csv, regions.csv and groups.csv from the directory and
// checks them (CheckSource). False with a message naming file and line.
bool ReadSourceTables(const std::string& sourceDir, SourceTables* tables, std::string* error);

// Parses one table's text (exposed for tests). False with a message.
bool ParseVegetables(std::string_view csv, std::vector<Vegetable>* vegetables, std::string* error);
bool ParseRegions(std::string_view csv, std::vector<Region>* regions, std::string* error);
bool ParseGroups(std::string_view csv, std::vector<Group>* groups, std::string* error);

// The rules every source table must keep: unique names of at most 8
// capitals, units of at most 6 characters, known groups, regions 1 to 7
// with valid frost dates, at most 100 vegetables, sane windows.
bool CheckSource(const SourceTables& tables, std::string* error);

// Day of a non-leap year (1 = Jan 1, 365 = Dec 31) of an MMDD text; 0 when
// the text is not a valid four-digit MMDD.
int DayOfYear(std::string_view mmdd);
// The MMDD text (four digits) of a day 1 to 365.
std::string MmddOfDay(int day);

// Planting windows are kept within these days: a spring window from Jan 1
// to Jun 30, a fall window from Jul 1 on.
inline constexpr int kSpringFirstDay = 1;   // 0101
inline constexpr int kSpringLastDay = 181;  // 0630
inline constexpr int kFallFirstDay = 182;   // 0701

// A planting window in days of the year; empty when the crop is not planted
// in that season in that region.
struct Window {
  bool empty = true;
  int fromDay = 0;
  int toDay = 0;
};

Window SpringWindow(const Vegetable& vegetable, const Region& region);
Window FallWindow(const Vegetable& vegetable, const Region& region);

ChartTable<DimensionRecord> BuildDimensionChart(const SourceTables& tables);
ChartTable<LayoutRecord> BuildLayoutChart(const SourceTables& tables);
ChartTable<DatesRecord> BuildDatesChart(const SourceTables& tables, const Region& region);

// One generated chart file.
struct ChartFile {
  std::string chartName;  // the name the system opens: "VGDIMTAB.GT", "A:VEGWHEN3.GT"
  std::string fileName;   // the file in data/: "VGDIMTAB.GT", "VEGWHEN3.GT"
  std::string text;       // the whole file, lines ended by CR LF
};

// The nine chart files in the order VGDIMTAB, VGLAYTAB, VEGWHEN1..7.
std::vector<ChartFile> BuildChartFiles(const SourceTables& tables);

// Writes the nine files into the directory (which stands for both drive A
// and the current drive) through SaveChart. False with a message.
bool WriteChartFiles(const SourceTables& tables, const std::string& outputDir, std::string* error);

}  // namespace plot::charts
