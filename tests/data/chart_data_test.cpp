// The delivered vegetable charts: the kept files in data/ are what the source
// tables in data/src give, they load with the shared chart reader, and every
// value lies within the figures of the sourced reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "shared/charts.h"
#include "tools/charts/chart_source.h"

namespace plot::charts {
namespace {

// The macro has to be defined by the build. The tests read the kept charts straight from this
// folder and the source tables from its src folder.
const std::string kDataDir = PLOT_SOURCE_DATA_DIR;

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// The tables are read once, on the first call, and shared by the tests after that. A failed read
// is reported in whichever test called first. EXPECT is used because ASSERT returns without a
// value and so does not compile in a lambda that returns the tables.
const SourceTables& Tables() {
  static const SourceTables tables = [] {
    SourceTables t;
    std::string error;
    EXPECT_TRUE(ReadSourceTables(kDataDir + "/src", &t, &error)) << error;
    return t;
  }();
  return tables;
}

// An MMDD text of four digits naming a real day (February has 29 here: the
// check is the dates editor's idea of a date, not the generator's).
bool IsValidMmdd(const std::string& text) {
  // The length and digit checks come first so that stoi below gets two plain digits each time and
  // cannot throw.
  if (text.size() != 4) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  static const int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int month = std::stoi(text.substr(0, 2));
  const int day = std::stoi(text.substr(2, 2));
  // The month is tested before the day so that kDays is indexed only with 0 to 11. For 0000 the
  // month is 0 and the && chain stops before kDays[-1] would be read.
  return month >= 1 && month <= 12 && day >= 1 && day <= kDays[month - 1];
}

// ---------------------------------------------------------------------------
// The kept files and the tables never drift apart.

TEST(DataCharts, KeptFilesAreWhatTheTablesGive) {
  const std::vector<ChartFile> files = BuildChartFiles(Tables());
  // Nine files: the dimension chart, the layout chart and one dates chart for each of the seven
  // regions.
  ASSERT_EQ(files.size(), 9u);
  for (const ChartFile& file : files) {
    const std::string kept = ReadBytes(kDataDir + "/" + file.fileName);
    if (kept == file.text) continue;
    std::size_t i = 0;
    int line = 1;
    // Walks over the common start of both texts and counts its line ends, so line is the first
    // line that differs. With two equal lines and a change in the next one it reports 3. If one
    // text is just the start of the other, the loop ends with the shorter one and the line reached
    // there is reported.
    while (i < kept.size() && i < file.text.size() && kept[i] == file.text[i]) {
      if (kept[i] == '\n') ++line;
      ++i;
    }
    ADD_FAILURE() << "data/" << file.fileName << " differs from the tables from line " << line
                  << " on; run the make_charts tool to regenerate it";
  }
}

TEST(DataCharts, FileNamesAreTheSystemsNames) {
  const std::vector<ChartFile> files = BuildChartFiles(Tables());
  ASSERT_EQ(files.size(), 9u);
  EXPECT_EQ(files[0].fileName, "VGDIMTAB.GT");
  EXPECT_EQ(files[1].fileName, "VGLAYTAB.GT");
  for (int region = 1; region <= 7; ++region) {
    // The two general charts come first, so region 1 is at index 2 and region 7 at index 8.
    const ChartFile& file = files[static_cast<std::size_t>(region + 1)];
    // chartName carries the drive letter that the system uses; fileName is the bare name in the
    // data folder.
    EXPECT_EQ(file.chartName, "A:VEGWHEN" + std::to_string(region) + ".GT");
    EXPECT_EQ(file.fileName, "VEGWHEN" + std::to_string(region) + ".GT");
  }
}

TEST(DataCharts, WriterWritesTheSameBytes) {
  // A folder of this run's own: test runs of several build trees may run at once.
  std::string dir = ::testing::TempDir() + "/data_charts_out_XXXXXX";
  // mkdtemp makes the folder and writes its real name over the six X characters, so it needs the
  // string's own buffer. From here on dir names the new folder.
  ASSERT_NE(::mkdtemp(dir.data()), nullptr);
  std::string error;
  ASSERT_TRUE(WriteChartFiles(Tables(), dir, &error)) << error;
  for (const ChartFile& file : BuildChartFiles(Tables())) {
    EXPECT_EQ(ReadBytes(dir + "/" + file.fileName), file.text) << file.fileName;
  }
  // An EXPECT that failed in the loop does not stop the test, so the folder is removed in that
  // case too.
  std::filesystem::remove_all(dir);
}

// ---------------------------------------------------------------------------
// The kept files, read the way the system reads them.

struct LoadedCharts {
  // The tests below go through a ChartTable from 1 to count, while the vector of dates counts its
  // regions from 0.
  ChartTable<DimensionRecord> dimensions;
  ChartTable<LayoutRecord> layout;
  std::vector<ChartTable<DatesRecord>> dates;  // regions 1 to 7 at 0 to 6
};

// Counts LF bytes and checks on the way that a CR stands before each one and that the last byte is
// an LF. An empty text gives 0. "A\r\nB\r\n" gives 2. A wrong line end is reported but still
// counted, so the caller gets a usable number.
int LineCount(const std::string& bytes) {
  int lines = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "a line not ended by CR LF";
      ++lines;
    }
  }
  EXPECT_TRUE(bytes.empty() || bytes.back() == '\n') << "the last line has no line end";
  return lines;
}

template <typename Record>
void LoadKept(const Disk& disk, const std::string& chartName, const std::string& fileName, ChartTable<Record>* chart) {
  // Fills the chart through the pointer and reports how the reading went; openError must be 0 and
  // overflow false for a whole chart.
  const ChartLoad load = LoadChart(disk, chartName, chart);
  EXPECT_EQ(load.openError, 0) << chartName;
  EXPECT_FALSE(load.overflow) << chartName;
  EXPECT_LE(chart->count, kChartCapacity) << chartName;
  EXPECT_GT(chart->count, 0) << chartName;
  // Compares the reader's count with a count taken from the raw bytes. If the reader split a line
  // or ran two lines together, for instance because a field was missing or an extra comma stood in
  // it, the two numbers would part.
  EXPECT_EQ(chart->count, LineCount(ReadBytes(kDataDir + "/" + fileName)))
      << chartName << ": every line must load as one whole record";
}

// The nine charts are loaded once and then shared, like the tables above. The checks in LoadKept
// therefore run, and report, in the first test that asks for the charts.
const LoadedCharts& Loaded() {
  static const LoadedCharts charts = [] {
    LoadedCharts c;
    // The same folder is given for both arguments, so whichever of the two a chart name leads to,
    // the kept files are found.
    const Disk disk(kDataDir, kDataDir);
    LoadKept(disk, std::string(kDimensionChartFile), "VGDIMTAB.GT", &c.dimensions);
    LoadKept(disk, std::string(kLayoutChartFile), "VGLAYTAB.GT", &c.layout);
    // The vector gets its full size before the addresses of its elements are handed out below;
    // growing it inside the loop could move the charts.
    c.dates.resize(7);
    for (int region = 1; region <= 7; ++region) {
      LoadKept(disk, DatesChartFile(region), "VEGWHEN" + std::to_string(region) + ".GT",
               &c.dates[static_cast<std::size_t>(region - 1)]);
    }
    return c;
  }();
  return charts;
}

TEST(DataCharts, EveryChartLoadsWithAtMost100Records) {
  const LoadedCharts& c = Loaded();
  // LoadKept has already held each count against kChartCapacity. The narrower bounds here catch a
  // table that has lost or gained a good number of crops.
  EXPECT_GE(c.dimensions.count, 35);
  EXPECT_LE(c.dimensions.count, 45);
  EXPECT_EQ(c.layout.count, c.dimensions.count);
  for (const auto& dates : c.dates) EXPECT_EQ(dates.count, c.dimensions.count);
}

TEST(DataCharts, NamesAreShortCapitalsAndTheSameInEveryChart) {
  const LoadedCharts& c = Loaded();
  // The names of the dimension chart become the set that the other charts are held against, so
  // this loop has to run first. insert gives second as false when a name is already there, which
  // shows a duplicate.
  std::set<std::string> names;
  for (int i = 1; i <= c.dimensions.count; ++i) {
    const std::string& name = c.dimensions[i].name;
    EXPECT_GE(name.size(), 1u);
    // Eight letters is the longest name allowed, as in ASPARAGS; longer crop names are shortened
    // to fit, as in CAULIFLR.
    EXPECT_LE(name.size(), 8u) << name;
    for (char ch : name) EXPECT_TRUE(ch >= 'A' && ch <= 'Z') << name;
    EXPECT_TRUE(names.insert(name).second) << name << " twice in VGDIMTAB";
  }
  for (int i = 1; i <= c.layout.count; ++i) {
    EXPECT_EQ(names.count(c.layout[i].name), 1u) << c.layout[i].name << " of VGLAYTAB not in VGDIMTAB";
  }
  for (std::size_t r = 0; r < c.dates.size(); ++r) {
    // A new set for each region, since the same name belongs once in each dates chart. With no
    // stranger, no duplicate and the equal counts of the test before, a dates chart holds exactly
    // the names of the dimension chart.
    std::set<std::string> seen;
    for (int i = 1; i <= c.dates[r].count; ++i) {
      const std::string& name = c.dates[r][i].name;
      EXPECT_EQ(names.count(name), 1u) << name << " of VEGWHEN" << r + 1 << " not in VGDIMTAB";
      EXPECT_TRUE(seen.insert(name).second) << name << " twice in VEGWHEN" << r + 1;
    }
  }
}

TEST(DataCharts, DimensionValuesAreUsable) {
  const LoadedCharts& c = Loaded();
  for (int i = 1; i <= c.dimensions.count; ++i) {
    const DimensionRecord& d = c.dimensions[i];
    EXPECT_GE(d.units.size(), 1u) << d.name;
    // Six characters are enough for CROWNS and PLANTS, the longest units in the reference table
    // below.
    EXPECT_LE(d.units.size(), 6u) << d.name << " units " << d.units;
    EXPECT_GE(d.rowfeetPerPerson, 1) << d.name;
    EXPECT_GT(d.quantityPer100Feet, 0.0f) << d.name;
    // A depth of 0 is allowed, as for STRAWBRY, whose range starts at 0. The spacings and the
    // quantity must be above 0.
    EXPECT_GE(d.plantingDepth, 0.0f) << d.name;
    EXPECT_GT(d.rowSpacing, 0.0f) << d.name;
    EXPECT_GT(d.plantSpacing, 0.0f) << d.name;
  }
}

TEST(DataCharts, LayoutValuesAreUsable) {
  const LoadedCharts& c = Loaded();
  // The chart holds just a group number, so the numbers that exist are taken from the source
  // tables.
  std::set<int> groups;
  for (const Group& group : Tables().groups) groups.insert(group.number);
  for (int i = 1; i <= c.layout.count; ++i) {
    const LayoutRecord& l = c.layout[i];
    EXPECT_TRUE(l.plantInNorth.empty() || l.plantInNorth == "Y") << l.name;
    EXPECT_TRUE(l.perennial.empty() || l.perennial == "Y") << l.name;
    EXPECT_EQ(groups.count(l.vegetableGroup), 1u) << l.name << " group " << l.vegetableGroup;
    EXPECT_GE(l.minRows, 1) << l.name;
    // A maximum row length is either exactly 0 or at least 10 feet; a value such as 5 fails.
    EXPECT_TRUE(l.maxRowLength == 0.0f || l.maxRowLength >= 10.0f) << l.name;
  }
}

TEST(DataCharts, DatesAreValidAndInTheirSeason) {
  const LoadedCharts& c = Loaded();
  // Fatal, because the loop below indexes the regions from 0 to 6.
  ASSERT_EQ(Tables().regions.size(), 7u);
  for (std::size_t r = 0; r < 7; ++r) {
    const Region& region = Tables().regions[r];
    const int lastFrost = DayOfYear(region.lastSpringFrost);
    const int firstFrost = DayOfYear(region.firstFallFrost);
    // DayOfYear gives 0 for a text that is not a date, so this also checks that the frost date is
    // a real one. The order of the two frosts is checked next, since the bounds below rest on
    // both.
    ASSERT_GT(lastFrost, 0);
    ASSERT_GT(firstFrost, lastFrost);
    int fallCount = 0;
    for (int i = 1; i <= c.dates[r].count; ++i) {
      const DatesRecord& d = c.dates[r][i];
      const std::string where = "VEGWHEN" + std::to_string(r + 1) + " " + d.name;
      // Each date may be empty or valid at this point; which of them may really be empty is
      // settled further down.
      for (const std::string* date : {&d.springFrom, &d.springTo, &d.fallFrom, &d.fallTo}) {
        EXPECT_TRUE(date->empty() || IsValidMmdd(*date)) << where << " date \"" << *date << "\"";
      }
      EXPECT_GT(d.daysToHarvest, 0.0f) << where;
      // Spring: a window in the first half of the year, near the last frost.
      ASSERT_FALSE(d.springFrom.empty()) << where << ": no spring window";
      ASSERT_FALSE(d.springTo.empty()) << where;
      // From here on dates are compared as day numbers. 0229 passes IsValidMmdd but is day 0 for
      // DayOfYear, so it fails against 0101 below.
      const int springFrom = DayOfYear(d.springFrom);
      const int springTo = DayOfYear(d.springTo);
      EXPECT_LE(springFrom, springTo) << where;
      EXPECT_GE(springFrom, DayOfYear("0101")) << where;
      EXPECT_LE(springTo, DayOfYear("0630")) << where;
      // The weeks are turned into days. With a last frost on 0501, day 121, the window may start
      // no earlier than day 58, which is 0227, and by the next line it may end no later than day
      // 170, which is 0619.
      EXPECT_GE(springFrom, lastFrost - 7 * 9) << where << ": more than 9 weeks before the last frost";
      EXPECT_LE(springTo, lastFrost + 7 * 7) << where << ": more than 7 weeks after the last frost";
      // Fall: both dates or none; after midsummer and before the first frost.
      EXPECT_EQ(d.fallFrom.empty(), d.fallTo.empty()) << where;
      // A crop without fall dates ends here. Looking at fallFrom is enough, as a pair with just
      // one date has been reported by the line above.
      if (d.fallFrom.empty()) continue;
      ++fallCount;
      const int fallFrom = DayOfYear(d.fallFrom);
      const int fallTo = DayOfYear(d.fallTo);
      EXPECT_LE(fallFrom, fallTo) << where;
      // The fall window must start after the spring window has ended, so the two never share a
      // day.
      EXPECT_GT(fallFrom, springTo) << where;
      EXPECT_GE(fallFrom, DayOfYear("0701")) << where;
      EXPECT_LT(fallTo, firstFrost) << where << ": fall window not before the first frost";
    }
    // At least six crops of a region need a fall window.
    EXPECT_GT(fallCount, 5) << "region " << r + 1 << " offers hardly any fall planting";
  }
}

// Works on the windows computed from the source tables, not on the loaded charts. The last
// planting day plus the days to harvest may reach the first frost but not pass it: with a frost on
// 0915, day 258, and 100 days, the last day is 158, which is 0607. The sums are in float because
// daysToHarvest is.
TEST(DataCharts, TenderCropsRipenBeforeTheFirstFrost) {
  for (const Region& region : Tables().regions) {
    const int firstFrost = DayOfYear(region.firstFallFrost);
    for (const Vegetable& v : Tables().vegetables) {
      if (v.frost != Frost::Tender && v.frost != Frost::VeryTender) continue;
      const Window spring = SpringWindow(v, region);
      // Fatal, since toDay of an empty window has no use here. A tender crop must have a spring
      // window in each region, while an empty fall window is accepted below.
      ASSERT_FALSE(spring.empty);
      EXPECT_LE(static_cast<float>(spring.toDay) + v.daysToHarvest, static_cast<float>(firstFrost))
          << v.name << " in region " << region.number;
      const Window fall = FallWindow(v, region);
      if (!fall.empty) {
        EXPECT_LE(static_cast<float>(fall.toDay) + v.daysToHarvest, static_cast<float>(firstFrost))
            << v.name << " in region " << region.number;
      }
    }
  }
}

TEST(DataCharts, RegionsAreTheSystemsSeven) {
  const char* const kNames[7] = {"Mountain",
                                 "Northern Band",
                                 "North Central Band",
                                 "South Central Band",
                                 "Southeast & Northwest Coast",
                                 "Southern Band",
                                 "Gulf Coast & West Coast"};
  ASSERT_EQ(Tables().regions.size(), 7u);
  // Start values outside the year: 400 is later than any day and 0 is earlier, so the first region
  // passes both comparisons. After that the comparisons are strict, and two neighbouring regions
  // may not share a frost date.
  int previousLast = 400;
  int previousFirst = 0;
  for (std::size_t r = 0; r < 7; ++r) {
    const Region& region = Tables().regions[r];
    // The number must follow the position, because other tests reach region n by index n - 1.
    EXPECT_EQ(region.number, static_cast<int>(r) + 1);
    EXPECT_EQ(region.name, kNames[r]);
    // From the coldest band to the mildest: earlier last frosts, later first frosts.
    EXPECT_LT(DayOfYear(region.lastSpringFrost), previousLast) << region.name;
    EXPECT_GT(DayOfYear(region.firstFallFrost), previousFirst) << region.name;
    previousLast = DayOfYear(region.lastSpringFrost);
    previousFirst = DayOfYear(region.firstFallFrost);
  }
}

// The frost dates within the ranges of the reference (§8c).
TEST(DataCharts, RegionFrostDatesWithinTheReference) {
  struct Row {
    int region;
    const char* lastFrom;
    const char* lastTo;
    const char* firstFrom;
    const char* firstTo;
  };
  // Neighbouring ranges may overlap: region 1 starts at 0515 and region 2 runs to 0520. The order
  // of the regions does not follow from this table and is checked in the test above.
  const Row kRows[] = {
      {1, "0515", "0605", "0905", "0925"}, {2, "0510", "0520", "0920", "1001"}, {3, "0425", "0510", "1001", "1015"},
      {4, "0410", "0425", "1015", "1101"}, {5, "0325", "0410", "1030", "1115"}, {6, "0305", "0320", "1108", "1120"},
      {7, "0130", "0228", "1125", "1215"},
  };
  for (const Row& row : kRows) {
    const Region& region = Tables().regions[static_cast<std::size_t>(row.region - 1)];
    // The texts are compared as day numbers with both ends included. For region 3 the last frost
    // must lie from day 115, 0425, to day 130, 0510.
    const int last = DayOfYear(region.lastSpringFrost);
    const int first = DayOfYear(region.firstFallFrost);
    EXPECT_GE(last, DayOfYear(row.lastFrom)) << region.name;
    EXPECT_LE(last, DayOfYear(row.lastTo)) << region.name;
    EXPECT_GE(first, DayOfYear(row.firstFrom)) << region.name;
    EXPECT_LE(first, DayOfYear(row.firstTo)) << region.name;
  }
}

// ---------------------------------------------------------------------------
// Every value of the source table within the range of the reference
// (/work/shared/reference/vegetables.md, §1 to §7). Counts of plants or hills
// per person are turned into feet with the in-row spacings of §3.

struct Range {
  // Both ends belong to the range, and equal ends allow one value only, as the row spacing of 48
  // for POLELIMA.
  float low;
  float high;
};

struct ReferenceRow {
  // The key of the map in the test below, spelled as in the source table. Of two rows with the
  // same name the later one would replace the earlier.
  const char* name;
  Range rowfeetPerPerson;    // §1
  Range quantityPer100Feet;  // §2, in units
  const char* units;
  Range depthInches;         // §3
  Range rowSpacingInches;    // §3
  Range plantSpacingInches;  // §3
  Range daysToHarvest;       // §4
  // Two choices are separated by one blank; the check below looks for whole words between blanks.
  const char* frost;         // §5: hardy, semi, tender, vtender (or two choices)
  // Negative weeks lie before the last frost, positive ones after it.
  Range springWeeks;         // §6a: window weeks relative to the last frost
  // Counted backwards, so the start of a fall window has the larger number: planting from 16 to 10
  // weeks before the frost lies within {10, 16}.
  Range fallWeeks;           // §6b: weeks before the first frost; {0, 0}: not fall-planted
  bool tall;                 // §7: north side
  bool perennial;            // §7
};

// clang-format off
const ReferenceRow kReference[] = {
    // name       rowfeet     quantity      units     depth        row          in row       days         frost            spring     fall      tall  perennial
    {"ASPARAGS", {10, 23},   {60, 70},     "CROWNS", {6, 8},      {36, 60},    {12, 18},    {365, 1095}, "hardy",         {-9, -2},  {0, 0},   true, true},
    {"BEANS",    {15, 20},   {0.5f, 2},    "LB",     {1, 1},      {18, 36},    {2, 6},      {45, 70},    "tender",        {-1, 4},   {10, 14}, false, false},
    {"BEETS",    {5, 20},    {0.6f, 2},    "OZ",     {0.5f, 1},   {12, 24},    {2, 6},      {45, 70},    "semi hardy",    {-6, 3},   {10, 12}, false, false},
    {"BROCCOLI", {4, 20},    {60, 70},     "PLANTS", {0.25f, 1},  {24, 36},    {18, 30},    {50, 80},    "hardy semi",    {-6, 2},   {8, 12},  false, false},
    {"BRUSSELS", {2, 16},    {60, 70},     "PLANTS", {0.25f, 0.5f}, {24, 36},  {12, 30},    {80, 120},   "hardy",         {-5, 2},   {12, 17}, false, false},
    {"CABBAGE",  {3, 15},    {50, 70},     "PLANTS", {0.25f, 0.5f}, {24, 36},  {12, 18},    {60, 120},   "hardy semi",    {-6, 1},   {8, 16},  false, false},
    {"CARROTS",  {5, 15},    {0.25f, 1},   "OZ",     {0.25f, 0.5f}, {12, 24},  {1, 4},      {60, 85},    "semi hardy",    {-5, -1},  {10, 12}, false, false},
    {"CAULIFLR", {3, 24},    {60, 70},     "PLANTS", {0.25f, 0.5f}, {24, 36},  {14, 30},    {50, 80},    "semi hardy",    {-4, 1},   {8, 12},  false, false},
    {"CHARD",    {1, 15},    {1, 2},       "OZ",     {0.5f, 1},   {12, 24},    {2, 16},     {50, 65},    "semi hardy",    {-4, 0},   {8, 10},  false, false},
    {"COLLARDS", {5, 10},    {0.25f, 1},   "OZ",     {0.25f, 0.5f}, {24, 36},  {12, 24},    {65, 95},    "hardy",         {-8, -2},  {10, 12}, false, false},
    {"CORN",     {10, 50},   {2, 5},       "OZ",     {1, 1},      {24, 36},    {6, 14},     {60, 100},   "tender",        {0, 3},    {12, 14}, true, false},
    {"CUCUMBER", {3, 20},    {0.5f, 0.5f}, "OZ",     {0.75f, 1},  {36, 72},    {12, 48},    {45, 75},    "vtender tender", {1, 3},   {12, 14}, false, false},
    {"EGGPLANT", {3, 6},     {50, 70},     "PLANTS", {0.5f, 0.5f}, {24, 36},   {18, 24},    {75, 100},   "vtender tender", {1, 4},   {0, 0},   false, false},
    {"HEADLETT", {5, 10},    {0.25f, 0.25f}, "OZ",   {0.25f, 0.25f}, {12, 18}, {6, 12},     {55, 80},    "semi",          {-4, 0},   {8, 10},  false, false},
    {"KALE",     {5, 15},    {0.25f, 2},   "OZ",     {0.25f, 0.5f}, {18, 24},  {8, 18},     {50, 65},    "hardy",         {-8, -2},  {6, 13},  false, false},
    {"KOHLRABI", {3, 10},    {0.25f, 0.34f}, "OZ",   {0.25f, 0.5f}, {18, 24},  {3, 8},      {50, 70},    "hardy",         {-8, -2},  {8, 10},  false, false},
    {"LEEKS",    {3, 5},     {0.5f, 0.67f}, "OZ",    {0.5f, 0.5f}, {14, 20},   {4, 6},      {120, 150},  "hardy",         {-6, -1},  {12, 16}, false, false},
    {"LETTUCE",  {5, 10},    {0.25f, 0.5f}, "OZ",    {0.25f, 0.5f}, {12, 18},  {3, 10},     {35, 60},    "semi",          {-6, 2},   {6, 14},  false, false},
    {"LIMABEAN", {10, 20},   {0.5f, 1},    "LB",     {1, 1},      {24, 36},    {3, 18},     {75, 130},   "vtender",       {2, 10},   {14, 16}, false, false},
    {"MUSKMELN", {9, 25},    {0.25f, 1},   "OZ",     {0.5f, 1},   {36, 96},    {36, 60},    {75, 100},   "vtender tender", {1, 3},   {0, 0},   false, false},
    {"OKRA",     {4, 10},    {1, 2},       "OZ",     {1, 1},      {24, 48},    {18, 24},    {50, 65},    "tender vtender", {0, 5},   {0, 0},   true, false},
    {"ONION",    {3, 50},    {1, 1},       "OZ",     {0.5f, 0.5f}, {12, 18},   {2, 2},      {100, 150},  "hardy",         {-8, -4},  {11, 12}, false, false},
    {"ONIONSET", {3, 50},    {1, 2},       "LB",     {0.5f, 1},   {12, 24},    {1, 4},      {25, 120},   "hardy",         {-8, -4},  {10, 12}, false, false},
    {"PARSNIP",  {5, 10},    {0.5f, 1.25f}, "OZ",    {0.5f, 0.5f}, {18, 24},   {2, 5},      {110, 130},  "hardy semi",    {-3, 0},   {14, 19}, false, false},
    {"PEAS",     {15, 60},   {1, 2},       "LB",     {1, 2},      {18, 36},    {1, 3},      {50, 65},    "hardy",         {-8, -4},  {10, 16}, false, false},
    {"PEPPERS",  {2.5f, 7.5f}, {50, 70},   "PLANTS", {0.25f, 0.25f}, {18, 36}, {15, 18},    {70, 80},    "vtender tender", {0, 3},   {0, 0},   false, false},
    {"POLEBEAN", {5, 10},    {0.375f, 0.625f}, "LB", {1, 1},      {36, 72},    {3, 48},     {55, 90},    "tender",        {-1, 11},  {12, 14}, true, false},
    {"POLELIMA", {5, 10},    {0.5f, 0.5f}, "LB",     {1, 1},      {48, 48},    {36, 48},    {75, 130},   "vtender",       {2, 10},   {14, 16}, true, false},
    {"POTATOES", {50, 100},  {7.5f, 20},   "LB",     {4, 6},      {24, 36},    {8, 12},     {90, 140},   "semi",          {-8, 2},   {10, 14}, false, false},
    {"PUMPKIN",  {3, 8},     {0.5f, 1},    "OZ",     {1, 1},      {36, 144},   {36, 48},    {90, 120},   "tender vtender", {1, 3},   {0, 0},   false, false},
    {"RADISH",   {3, 5},     {1, 1},       "OZ",     {0.5f, 0.5f}, {12, 24},   {1, 1},      {20, 30},    "hardy",         {-6, 1},   {4, 10},  false, false},
    {"RHUBARB",  {4, 9},     {30, 36},     "CROWNS", {1, 3},      {36, 36},    {36, 36},    {365, 730},  "hardy",         {-6, -2},  {0, 0},   false, true},
    {"RUTABAGA", {5, 15},    {0.25f, 0.25f}, "OZ",   {0.5f, 0.5f}, {18, 24},   {6, 6},      {90, 100},   "hardy",         {-4, -2},  {12, 14}, false, false},
    {"SPINACH",  {5, 15},    {1, 1},       "OZ",     {0.25f, 0.5f}, {12, 18},  {2, 4},      {40, 50},    "hardy",         {-8, -2},  {6, 10},  false, false},
    {"STRAWBRY", {25, 50},   {50, 70},     "PLANTS", {0, 0.5f},   {36, 48},    {12, 30},    {300, 450},  "hardy",         {-4, 0},   {0, 0},   false, true},
    {"SUMMERSQ", {2.5f, 12}, {1, 1},       "OZ",     {1, 1},      {36, 48},    {16, 48},    {55, 65},    "vtender tender", {1, 3},   {12, 14}, false, false},
    {"TOMATOES", {4.5f, 30}, {30, 60},     "PLANTS", {0.25f, 0.25f}, {24, 48}, {18, 36},    {60, 90},    "tender vtender", {0, 3},   {13, 23}, true, false},
    {"TURNIPS",  {5, 15},    {0.33f, 0.5f}, "OZ",    {0.25f, 0.5f}, {12, 24},  {1, 3},      {35, 60},    "hardy",         {-8, -2},  {7, 10},  false, false},
    {"WATERMEL", {3, 32},    {1, 1},       "OZ",     {0.5f, 1},   {48, 60},    {18, 96},    {70, 130},   "vtender tender", {2, 4},   {0, 0},   false, false},
    {"WINTERSQ", {2, 30},    {0.5f, 1},    "OZ",     {0.5f, 1},   {36, 120},   {24, 72},    {80, 110},   "tender",        {1, 3},   {0, 0},   false, false},
};
// clang-format on

const char* FrostWord(Frost frost) {
  // There is no default, so a compiler that warns about unhandled enumerators points to this
  // switch when Frost gets a new one. The ? after it stands in no reference row, so such a crop
  // would fail its frost check.
  switch (frost) {
    case Frost::Hardy: return "hardy";
    case Frost::SemiHardy: return "semi";
    case Frost::Tender: return "tender";
    case Frost::VeryTender: return "vtender";
  }
  return "?";
}

// The small slack lets a value on the edge of its range pass when its float differs in the last
// digits. It is far below the steps between the table's values.
bool InRange(float value, Range range) { return value >= range.low - 1e-4f && value <= range.high + 1e-4f; }

TEST(DataCharts, EveryValueWithinTheReference) {
  std::map<std::string, const ReferenceRow*> reference;
  // Pointers are enough, as kReference lives as long as the program.
  for (const ReferenceRow& row : kReference) reference[row.name] = &row;
  std::set<std::string> covered;
  for (const Vegetable& v : Tables().vegetables) {
    SCOPED_TRACE(v.name);
    auto found = reference.find(v.name);
    // Fatal, because the iterator is used just below and may not be the end of the map there.
    ASSERT_NE(found, reference.end()) << v.name << " has no row in the reference table of this test";
    covered.insert(v.name);
    const ReferenceRow& ref = *found->second;
    // One check for each numeric field. It captures nothing; the crop's name comes into a failure
    // message through SCOPED_TRACE.
    auto check = [](const char* field, float value, Range range) {
      EXPECT_TRUE(InRange(value, range)) << field << " " << value << " outside " << range.low << " to " << range.high;
    };
    check("rowfeet_per_person", static_cast<float>(v.rowfeetPerPerson), ref.rowfeetPerPerson);
    check("quantity_per_100ft", v.quantityPer100Feet, ref.quantityPer100Feet);
    EXPECT_EQ(v.units, ref.units);
    check("depth_in", v.plantingDepthInches, ref.depthInches);
    check("row_spacing_in", v.rowSpacingInches, ref.rowSpacingInches);
    check("plant_spacing_in", v.plantSpacingInches, ref.plantSpacingInches);
    check("days_to_harvest", v.daysToHarvest, ref.daysToHarvest);
    // The blanks put around both texts make this a search for a whole word. Without them tender
    // would be found inside vtender, and a crop of the wrong kind would pass.
    const std::string frosts = std::string(" ") + ref.frost + " ";
    EXPECT_NE(frosts.find(std::string(" ") + FrostWord(v.frost) + " "), std::string::npos)
        << "frost " << FrostWord(v.frost) << " is not " << ref.frost;
    // Both ends of the crop's window are held against the same range, so the window may be
    // narrower than the reference but not stick out of it.
    check("spring_from_wk", static_cast<float>(v.springFromWeeks), ref.springWeeks);
    check("spring_to_wk", static_cast<float>(v.springToWeeks), ref.springWeeks);
    // A high end of 0 marks a crop that the reference does not plant in fall. For the others a
    // fall window is optional: with hasFall false nothing is checked, and with it true both ends
    // must fit.
    if (ref.fallWeeks.high == 0) {
      EXPECT_FALSE(v.hasFall) << "the reference does not fall-plant it";
    } else if (v.hasFall) {
      check("fall_from_wk", static_cast<float>(v.fallFromWeeks), ref.fallWeeks);
      check("fall_to_wk", static_cast<float>(v.fallToWeeks), ref.fallWeeks);
    }
    EXPECT_EQ(v.plantInNorth, ref.tall) << "plant_in_north";
    EXPECT_EQ(v.perennial, ref.perennial) << "perennial";
    // §7 / the layout: 1 row for most crops, corn in blocks of at least 3 or 4.
    if (v.name == "CORN") {
      EXPECT_GE(v.minRows, 3);
      EXPECT_LE(v.minRows, 4);
    } else {
      EXPECT_EQ(v.minRows, 1);
    }
  }
  // A name that stands twice in the table enters covered once, so the sizes would differ.
  // Reference rows that no vegetable uses are not reported.
  EXPECT_EQ(covered.size(), Tables().vegetables.size());
}

// The groups: perennials first, vines last, and every group used.
TEST(DataCharts, GroupsMakeTheLayoutUseful) {
  std::map<int, int> used;
  int perennialGroup = -1;
  int maxGroup = -1;
  // The highest number has to be known before the loop below, which compares each vine with it.
  for (const Group& group : Tables().groups) maxGroup = std::max(maxGroup, group.number);
  for (const Vegetable& v : Tables().vegetables) {
    ++used[v.vegetableGroup];
    if (v.perennial) {
      // The first perennial met sets the group, and each later one must agree with it; -1 means
      // none has been seen yet.
      if (perennialGroup < 0) perennialGroup = v.vegetableGroup;
      EXPECT_EQ(v.vegetableGroup, perennialGroup) << v.name << ": perennials share one group";
    }
    // The vines are listed by name because no field of the table marks them. A new vine crop has
    // to be added here to be checked.
    const bool vine = v.name == "CUCUMBER" || v.name == "MUSKMELN" || v.name == "WATERMEL" || v.name == "PUMPKIN" ||
                      v.name == "SUMMERSQ" || v.name == "WINTERSQ";
    if (vine) {
      EXPECT_EQ(v.vegetableGroup, maxGroup) << v.name << ": sprawling vines are placed last";
    }
  }
  for (const Group& group : Tables().groups) {
    // For a group that no vegetable has, used[] makes a new entry with 0, so the check fails as it
    // should.
    EXPECT_GT(used[group.number], 0) << "group " << group.number << " (" << group.name << ") is unused";
    EXPECT_LT(perennialGroup, 100);
    if (group.number < perennialGroup) ADD_FAILURE() << "a group is placed before the perennials";
  }
  // Perennials do not share a group with annual crops.
  for (const Vegetable& v : Tables().vegetables) {
    // This needs a second pass: in the first one an annual crop could come before the perennial
    // that sets the group.
    if (v.vegetableGroup == perennialGroup) {
      EXPECT_TRUE(v.perennial) << v.name;
    }
  }
}

// ---------------------------------------------------------------------------
// The derivation rules, on small cases.

struct DayCase {
  const char* mmdd;
  // 0 means that DayOfYear must refuse the text.
  int day;
};

TEST(DataChartsRules, DayOfYear) {
  // The year has 365 days: 0228 is day 59, 0301 is day 60, and 0229 is refused. The other zeros
  // are a month or day that does not exist, a text of three or five characters, and one with a
  // letter in it.
  const DayCase kCases[] = {{"0101", 1},   {"0131", 31},  {"0201", 32},  {"0228", 59}, {"0301", 60},
                            {"0630", 181}, {"0701", 182}, {"1231", 365}, {"0229", 0},  {"1301", 0},
                            {"0000", 0},   {"0132", 0},   {"515", 0},    {"05155", 0}, {"05a5", 0}};
  for (const DayCase& c : kCases) {
    EXPECT_EQ(DayOfYear(c.mmdd), c.day) << c.mmdd;
    // The way back is tried for real days only, as 0 stands for many different texts.
    if (c.day > 0) {
      EXPECT_EQ(MmddOfDay(c.day), c.mmdd);
    }
  }
}

// A region with chosen frost dates. Its number is 3, which matters to the fall windows, where a
// crop lists the regions it is planted in.
Region TestRegion(const char* lastFrost, const char* firstFrost) {
  Region region;
  region.number = 3;
  region.name = "Test";
  region.lastSpringFrost = lastFrost;
  region.firstFallFrost = firstFrost;
  return region;
}

TEST(DataChartsRules, SpringWindowFromTheLastFrost) {
  Vegetable v;
  v.springFromWeeks = -4;
  v.springToWeeks = 0;
  v.daysToHarvest = 60;
  const Window w = SpringWindow(v, TestRegion("0501", "1010"));
  ASSERT_FALSE(w.empty);
  // 0501 is day 121; four weeks less is day 93, which is 0403. An end of 0 weeks is the day of the
  // last frost itself.
  EXPECT_EQ(MmddOfDay(w.fromDay), "0403");
  EXPECT_EQ(MmddOfDay(w.toDay), "0501");
}

TEST(DataChartsRules, SpringWindowKeptWithinJanuaryToJune) {
  Vegetable v;
  v.springFromWeeks = -8;
  v.springToWeeks = 6;
  v.daysToHarvest = 50;
  // 0215 is day 46, and eight weeks less would be day -10, so the start is moved to 0101.
  Window w = SpringWindow(v, TestRegion("0215", "1201"));
  EXPECT_EQ(MmddOfDay(w.fromDay), "0101");
  // 0525 is day 145, and six weeks more would be day 187, 0706, so the end is cut to 0630.
  w = SpringWindow(v, TestRegion("0525", "0915"));
  EXPECT_EQ(MmddOfDay(w.toDay), "0630");
}

TEST(DataChartsRules, TenderCropsMustRipenBeforeFrost) {
  Vegetable v;
  v.frost = Frost::Tender;
  v.springFromWeeks = 1;
  v.springToWeeks = 3;
  v.daysToHarvest = 100;
  const Window w = SpringWindow(v, TestRegion("0525", "0915"));
  ASSERT_FALSE(w.empty);
  // 0525 is day 145, so one week later is day 152. Three weeks later would be day 166, 0615, but
  // the harvest limit below comes earlier and wins.
  EXPECT_EQ(MmddOfDay(w.fromDay), "0601");
  EXPECT_EQ(MmddOfDay(w.toDay), "0607");  // 0915 less 100 days
  v.daysToHarvest = 120;
  // With 120 days the last possible day is 258 - 120 = 138, which lies before the start on day
  // 152, so no window is left.
  EXPECT_TRUE(SpringWindow(v, TestRegion("0525", "0915")).empty);
}

TEST(DataChartsRules, FallWindowOnlyInItsRegionsAndAfterMidsummer) {
  Vegetable v;
  v.hasFall = true;
  v.fallFromWeeks = 16;
  v.fallToWeeks = 10;
  // Each digit is the number of a region, so "34" stands for regions 3 and 4.
  v.fallRegions = "34";
  v.daysToHarvest = 60;
  Region region = TestRegion("0501", "1010");
  Window w = FallWindow(v, region);
  ASSERT_FALSE(w.empty);
  EXPECT_EQ(MmddOfDay(w.fromDay), "0701");  // 0620 kept to midsummer
  // The first frost on 1010 is day 283. Sixteen weeks less is day 171, which the line above shows
  // moved up to 0701, and ten weeks less is day 213, 0801.
  EXPECT_EQ(MmddOfDay(w.toDay), "0801");
  region.number = 5;
  EXPECT_TRUE(FallWindow(v, region).empty);
  v.hasFall = false;
  // The number goes back to a listed region so that hasFall alone can be the cause of the empty
  // window.
  region.number = 3;
  EXPECT_TRUE(FallWindow(v, region).empty);
}

// ---------------------------------------------------------------------------
// The source-table reader refuses what would make a bad chart.

std::string GoodVegetables(const std::string& row) {
  // Puts one row under the full header of 21 columns. A row must keep this order, and it is not
  // checked here, so that faulty rows reach the parser as they are.
  return "name,crop,rowfeet_per_person,quantity_per_100ft,units,depth_in,row_spacing_in,plant_spacing_in,"
         "days_to_harvest,frost,plant_in_north,group,perennial,min_rows,max_row_length_ft,spring_from_wk,"
         "spring_to_wk,fall_from_wk,fall_to_wk,fall_regions,sources\r\n" +
         row + "\r\n";
}

// Builds the smallest tables a row can be judged with: seven regions and the single group 1.
// Regions and groups must parse, and their failure is reported here. Their lines end in LF and the
// vegetables in CR LF, so both line ends pass through the parser.
SourceTables SmallTables(const std::string& row, std::string* error) {
  SourceTables t;
  EXPECT_TRUE(
      ParseRegions("region,name,last_spring_frost,first_fall_frost\n"
                   "1,A,0525,0915\n2,B,0515,0925\n3,C,0501,1010\n4,D,0415,1025\n"
                   "5,E,0401,1105\n6,F,0315,1115\n7,G,0215,1201\n",
                   &t.regions, error))
      << *error;
  EXPECT_TRUE(ParseGroups("group,name,meaning\n1,One,\"First, of all\"\n", &t.groups, error)) << *error;
  // A refused row is no test failure here, as many cases want exactly that. The vegetables are
  // left empty as the sign of it, and the reason stays in *error for the caller.
  if (!ParseVegetables(GoodVegetables(row), &t.vegetables, error)) t.vegetables.clear();
  return t;
}

struct SourceCase {
  const char* row;
  bool accepted;
  // A piece of text that the error must contain; it is not looked at for an accepted row.
  const char* messagePart;
};

TEST(DataChartsRules, SourceChecks) {
  // Two rows parse well but leave no window in region 1, where the first frost is day 258. Fall
  // weeks 14 to 12 give days 160 to 174, all before 0701, day 182. CORN with 120 days would have
  // to be planted by day 138, but its window starts on day 145.
  const SourceCase kCases[] = {
      {"BEETS,Beets,10,1,OZ,.5,15,3,60,semi,,1,,1,0,-4,0,12,10,1234567,KS", true, ""},
      {"BEETS,\"Beets, red\",10,1,OZ,.5,15,3,60,semi,,1,,1,0,-4,0,,,,KS", true, ""},
      {"BEETROOTS,Beets,10,1,OZ,.5,15,3,60,semi,,1,,1,0,-4,0,,,,KS", false, "8 capital"},
      {"Beets,Beets,10,1,OZ,.5,15,3,60,semi,,1,,1,0,-4,0,,,,KS", false, "8 capital"},
      {"BEETS,Beets,10,1,OUNCES,.5,15,3,60,semi,,1,,1,0,-4,0,,,,KS", true, ""},
      {"BEETS,Beets,10,1,OUNCESS,.5,15,3,60,semi,,1,,1,0,-4,0,,,,KS", false, "units"},
      {"BEETS,Beets,10,1,OZ,.5,15,3,60,semi,,2,,1,0,-4,0,,,,KS", false, "groups.csv"},
      {"BEETS,Beets,10,1,OZ,.5,15,3,60,semi,N,1,,1,0,-4,0,,,,KS", false, "Y or empty"},
      {"BEETS,Beets,10,1,OZ,.5,15,3,60,cold,,1,,1,0,-4,0,,,,KS", false, "frost"},
      {"BEETS,Beets,ten,1,OZ,.5,15,3,60,semi,,1,,1,0,-4,0,,,,KS", false, "whole number"},
      {"BEETS,Beets,10,1,OZ,.5,15,3,60,semi,,1,,1,0,0,-4,,,,KS", false, "spring_from_wk"},
      {"BEETS,Beets,10,1,OZ,.5,15,3,60,semi,,1,,1,0,-4,0,12,,1,KS", false, "both"},
      {"BEETS,Beets,10,1,OZ,.5,15,3,60,semi,,1,,1,0,-4,0,10,12,1,KS", false, "fall_from_wk"},
      {"BEETS,Beets,10,1,OZ,.5,15,3,60,semi,,1,,1,0,-4,0,12,10,,KS", false, "fall_regions"},
      {"BEETS,Beets,10,1,OZ,.5,15,3,60,semi,,1,,1,0,-4,0,,,12,KS", false, "fall_regions"},
      {"BEETS,Beets,10,1,OZ,.5,15,3,60,semi,,1,,1,0,-4,0,12,10,8,KS", false, "fall_regions"},
      {"BEETS,Beets,10,1,OZ,.5,15,3,60,semi,,1,,1,.5,-4,0,,,,KS", false, "max_row_length_ft"},
      {"BEETS,Beets,10,1,OZ,.5,15,3,60,semi,,1,,0,0,-4,0,,,,KS", false, "min_rows"},
      // A fall window that midsummer and the frost leave empty.
      {"BEETS,Beets,10,1,OZ,.5,15,3,60,semi,,1,,1,0,-4,0,14,12,1,KS", false, "no fall window"},
      // A tender crop too slow for the Mountain band.
      {"CORN,Corn,10,4,OZ,1,36,10,120,tender,Y,1,,4,0,0,3,,,,KS", false, "no spring window"},
      {"BEETS,Beets,10,1,OZ,.5,15,3,60,semi,,1,,1,0,-4,0,,,", false, "fields"},
  };
  for (const SourceCase& c : kCases) {
    std::string error;
    SourceTables t = SmallTables(c.row, &error);
    // A row may be refused by the parser or later by CheckSource. When the parser has refused it,
    // && skips CheckSource, so the parser's message is still there to be compared.
    const bool accepted = !t.vegetables.empty() && CheckSource(t, &error);
    EXPECT_EQ(accepted, c.accepted) << c.row << ": " << error;
    if (!c.accepted) {
      // Ties the refusal to its reason: a row turned down for something else than the case is
      // about still fails.
      EXPECT_NE(error.find(c.messagePart), std::string::npos) << c.row << ": " << error;
    }
  }
}

TEST(DataChartsRules, DuplicateNamesRefused) {
  std::string error;
  SourceTables t = SmallTables("BEETS,Beets,10,1,OZ,.5,15,3,60,semi,,1,,1,0,-4,0,,,,KS", &error);
  ASSERT_EQ(t.vegetables.size(), 1u);
  // The copy is added after parsing, so it is CheckSource that has to find the duplicate.
  t.vegetables.push_back(t.vegetables[0]);
  EXPECT_FALSE(CheckSource(t, &error));
  EXPECT_NE(error.find("twice"), std::string::npos) << error;
}

TEST(DataChartsRules, RecordsInTheSharedFormat) {
  std::string error;
  // Planted in spring from the last frost to four weeks after it, and in fall in region 7 only.
  const SourceTables t = SmallTables("BEANS,Beans,10,2,LB,1,24,3,60,tender,,1,,1,0,0,4,14,10,7,KS", &error);
  ASSERT_TRUE(CheckSource(t, &error)) << error;
  const std::vector<ChartFile> files = BuildChartFiles(t);
  ASSERT_EQ(files.size(), 9u);
  // A number has a blank on each side and a text has none. In the layout line below, the empty
  // plantInNorth and perennial fields leave nothing between their commas, while the maximum row
  // length 0 is written out.
  EXPECT_EQ(files[0].text, "BEANS, 10 , 2 ,LB, 1 , 24 , 3 \r\n");
  EXPECT_EQ(files[1].text, "BEANS,, 1 ,, 1 , 0 \r\n");
  // Region 1: last frost 0525 to 4 weeks after; no fall planting there.
  EXPECT_EQ(files[2].text, "BEANS,0525,0622,,, 60 \r\n");
  // Region 7: first frost 1201, 14 to 10 weeks before.
  EXPECT_EQ(files[8].text, "BEANS,0215,0315,0825,0922, 60 \r\n");
}

}  // namespace
}  // namespace plot::charts
