/*
 * Turns three CSV source tables (vegetables, regions, groups) into chart files. ReadSourceTables
 * loads and parses each table, then runs CheckSource over the whole set, because several rules
 * span tables. The Build functions do no checking themselves: they narrow integers and index a
 * chart of limited capacity on the strength of CheckSource having passed. SpringWindow and
 * FallWindow turn week offsets from a region's frost dates into days of the year; CheckSource uses
 * them to reject crops left without a window, and BuildDatesChart uses them again for the output.
 * Errors travel as false plus a message, which outer layers prefix with the file or directory.
 */
#include "tools/charts/chart_source.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/disk.h"

namespace plot::charts {

namespace {

// ---------------------------------------------------------------------------
// CSV: a header line naming the columns, then one row per line. Fields are
// separated by commas; a field may be quoted with double quotes (a doubled
// quote inside stands for one). Blank lines are skipped. CR LF or LF ends.

struct CsvRow {
  // Counted from 1 over the physical lines, blank ones included, so that a message points at the
  // line an editor shows.
  int lineNumber = 0;
  std::vector<std::string> fields;
};

// After a successful ParseCsv each row has exactly as many fields as the header, so a column's
// index in the header is also valid in the row.
struct CsvTable {
  std::vector<std::string> header;
  std::vector<CsvRow> rows;
};

// Splits one line in a single pass with two flags: quoted means inside quotes, wasQuoted means the
// current field has already had its quotes. Blanks are kept as part of the field, so a quote after
// a comma and a space is refused: the field already holds the space. The text "a,b" in quotes
// followed by ,c gives the two fields a,b and c.
bool SplitCsvLine(std::string_view line, std::vector<std::string>* fields) {
  fields->clear();
  std::string field;
  bool quoted = false;
  bool wasQuoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      if (c == '"') {
        // A doubled quote must be recognised before a closing one; the extra step over the second
        // quote keeps it from being read again as the end of the field.
        if (i + 1 < line.size() && line[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        field += c;
      }
    } else if (c == '"') {
      // A quote may only open a field, and only once. wasQuoted is needed besides the empty test
      // because a closed pair of quotes can leave the field empty.
      if (!field.empty() || wasQuoted) return false;
      quoted = true;
      wasQuoted = true;
    } else if (c == ',') {
      fields->push_back(field);
      field.clear();
      wasQuoted = false;
    } else {
      if (wasQuoted) return false;  // text after a closing quote
      field += c;
    }
  }
  // The caller passes single lines, so a quoted field cannot run on over a line break; a quote
  // still open here is an error.
  if (quoted) return false;
  // The last field has no comma after it and is pushed here. A line ending in a comma therefore
  // yields a final empty field.
  fields->push_back(field);
  return true;
}

bool ParseCsv(std::string_view text, CsvTable* table, std::string* error) {
  table->header.clear();
  table->rows.clear();
  int lineNumber = 0;
  std::size_t pos = 0;
  bool haveHeader = false;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // For a last line without a newline this moves pos past the end of the text, which ends the
    // loop.
    pos = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Only spaces and tabs count as blank. A line of bare commas is a row of empty fields and goes
    // on to the width check.
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    std::vector<std::string> fields;
    if (!SplitCsvLine(line, &fields)) {
      *error = "line " + std::to_string(lineNumber) + ": unbalanced quotes";
      return false;
    }
    if (!haveHeader) {
      table->header = std::move(fields);
      haveHeader = true;
      continue;
    }
    // RowReader::Field indexes a row with a header position and does no bounds check of its own,
    // so rows of another width must be stopped here.
    if (fields.size() != table->header.size()) {
      *error = "line " + std::to_string(lineNumber) + ": " + std::to_string(fields.size()) +
               " fields, the header has " + std::to_string(table->header.size());
      return false;
    }
    table->rows.push_back(CsvRow{lineNumber, std::move(fields)});
  }
  if (!haveHeader) {
    *error = "no header line";
    return false;
  }
  return true;
}

// Reads the fields of one row by column name, collecting the first error.
class RowReader {
 public:
  // Keeps references to the table and the row, so both must outlive the reader. The error string
  // is written only on a failure.
  RowReader(const CsvTable& table, const CsvRow& row, std::string* error) : table_(table), row_(row), error_(error) {}

  // Failures are sticky: callers can read a whole row without testing each field and ask once at
  // the end, before using the values.
  bool ok() const { return ok_; }

  std::string Text(std::string_view column) {
    const std::string* field = Field(column);
    return field ? *field : std::string();
  }

  int Int(std::string_view column) {
    const std::string* field = Field(column);
    if (!field) return 0;
    int value = 0;
    const char* first = field->data();
    const char* last = first + field->size();
    // std::from_chars accepts a leading minus but no plus, so a plus is stepped over to let +3 be
    // read as 3.
    if (!field->empty() && *first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, value);
    // The whole field must be used up: 12x stops at the x and fails, as does a number too large
    // for int. The value returned after a failure is meaningless; ok() tells.
    if (field->empty() || ec != std::errc() || ptr != last) Fail(column, "not a whole number");
    return value;
  }

  float Number(std::string_view column) {
    const std::string* field = Field(column);
    if (!field) return 0;
    char* end = nullptr;
    const float value = std::strtof(field->c_str(), &end);
    // Comparing end with the field's end refuses trailing text such as 3ft. The finite test
    // refuses inf and nan, which strtof accepts as words, and values such as 1e99 that overflow a
    // float to infinity.
    if (field->empty() || end != field->c_str() + field->size() || !std::isfinite(value)) {
      Fail(column, "not a number");
    }
    return value;
  }

  bool Flag(std::string_view column) {
    const std::string text = Text(column);
    if (text != "Y" && !text.empty()) Fail(column, "must be Y or empty");
    return text == "Y";
  }

  void Fail(std::string_view column, std::string_view what) {
    // The first failure wins. A missing column, for instance, is reported as such even when its
    // empty value then fails a second test in the caller.
    if (!ok_) return;
    ok_ = false;
    *error_ = "line " + std::to_string(row_.lineNumber) + ", column " + std::string(column) + ": " + std::string(what);
  }

 private:
  const std::string* Field(std::string_view column) {
    for (std::size_t i = 0; i < table_.header.size(); ++i) {
      // Names must match exactly, including case and blanks. Columns may stand in any order, and
      // if a name occurs twice the first one is used.
      if (table_.header[i] == column) return &row_.fields[i];
    }
    Fail(column, "no such column in the header");
    return nullptr;
  }

  const CsvTable& table_;
  const CsvRow& row_;
  std::string* error_;
  bool ok_ = true;
};

bool ReadFile(const std::string& path, std::string* text) {
  // Binary mode leaves line ends as they are in the file on each platform; ParseCsv removes the CR
  // itself. An empty file reads as empty text and is then reported by ParseCsv as having no header
  // line.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  *text = buffer.str();
  return true;
}

// True for an empty text as well, so callers test for emptiness separately.
bool IsCapitals(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

std::string FlagText(bool flag) { return flag ? "Y" : ""; }

// Narrows without a check. CheckSource limits row feet, group numbers and minimum rows to at most
// 32767, which is what keeps the value intact.
int16_t ToInt16(int value) { return static_cast<int16_t>(value); }

bool ParseFrost(std::string_view text, Frost* frost) {
  if (text == "hardy") *frost = Frost::Hardy;
  else if (text == "semi") *frost = Frost::SemiHardy;
  else if (text == "tender") *frost = Frost::Tender;
  else if (text == "vtender") *frost = Frost::VeryTender;
  else return false;
  return true;
}

bool IsTender(const Vegetable& vegetable) {
  return vegetable.frost == Frost::Tender || vegetable.frost == Frost::VeryTender;
}

// The last day a tender crop may go in and still ripen before the frost.
int LastRipeningDay(const Vegetable& vegetable, int firstFallFrostDay) {
  // Rounds down so that a fractional day count never puts the harvest after the frost: frost on
  // day 280 and 60.5 days to harvest give 219.5, hence day 219.
  return static_cast<int>(std::floor(static_cast<float>(firstFallFrostDay) - vegetable.daysToHarvest));
}

// A non-leap year, so 0229 is refused as a date and Dec 31 is day 365.
constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

}  // namespace

// ---------------------------------------------------------------------------

int DayOfYear(std::string_view mmdd) {
  // 0 can stand for an invalid text because valid dates start at 1. For a valid one the full
  // months before it are added to the day: 0701 gives 181 + 1 = 182.
  if (mmdd.size() != 4) return 0;
  for (char c : mmdd) {
    if (c < '0' || c > '9') return 0;
  }
  const int month = (mmdd[0] - '0') * 10 + (mmdd[1] - '0');
  const int day = (mmdd[2] - '0') * 10 + (mmdd[3] - '0');
  if (month < 1 || month > 12 || day < 1 || day > kMonthDays[month - 1]) return 0;
  int total = day;
  for (int m = 1; m < month; ++m) total += kMonthDays[m - 1];
  return total;
}

std::string MmddOfDay(int day) {
  int month = 1;
  // Takes off whole months until the rest fits: day 182 loses 181 days for January to June and
  // becomes 0701. Stopping at month 12 keeps the table index in range, but a day above 365 would
  // still give a day past 31, so the caller must stay within 1 to 365.
  while (month < 12 && day > kMonthDays[month - 1]) {
    day -= kMonthDays[month - 1];
    ++month;
  }
  std::string text(4, '0');
  text[0] = static_cast<char>('0' + month / 10);
  text[1] = static_cast<char>('0' + month % 10);
  text[2] = static_cast<char>('0' + day / 10);
  text[3] = static_cast<char>('0' + day % 10);
  return text;
}

bool ParseVegetables(std::string_view csv, std::vector<Vegetable>* vegetables, std::string* error) {
  CsvTable table;
  if (!ParseCsv(csv, &table, error)) return false;
  // Cleared only once the CSV text itself has parsed. If a row fails later, the rows before it
  // stay in the vector, so the result is usable only when the function returns true.
  vegetables->clear();
  for (const CsvRow& row : table.rows) {
    RowReader r(table, row, error);
    Vegetable v;
    v.name = r.Text("name");
    v.crop = r.Text("crop");
    v.rowfeetPerPerson = r.Int("rowfeet_per_person");
    v.quantityPer100Feet = r.Number("quantity_per_100ft");
    v.units = r.Text("units");
    v.plantingDepthInches = r.Number("depth_in");
    v.rowSpacingInches = r.Number("row_spacing_in");
    v.plantSpacingInches = r.Number("plant_spacing_in");
    v.daysToHarvest = r.Number("days_to_harvest");
    // When the frost column is missing, Text has already recorded that error and this Fail changes
    // nothing. An empty frost field is an error; there is no default.
    if (!ParseFrost(r.Text("frost"), &v.frost)) r.Fail("frost", "must be hardy, semi, tender or vtender");
    v.plantInNorth = r.Flag("plant_in_north");
    v.vegetableGroup = r.Int("group");
    v.perennial = r.Flag("perennial");
    v.minRows = r.Int("min_rows");
    v.maxRowLengthFeet = r.Number("max_row_length_ft");
    v.springFromWeeks = r.Int("spring_from_wk");
    v.springToWeeks = r.Int("spring_to_wk");
    // The fall weeks are first read as text because an empty field means no fall window, whereas
    // Int would report it as an error. Only when both are filled are they read again as numbers.
    const std::string fallFrom = r.Text("fall_from_wk");
    const std::string fallTo = r.Text("fall_to_wk");
    v.fallRegions = r.Text("fall_regions");
    if (fallFrom.empty() != fallTo.empty()) {
      r.Fail("fall_from_wk", "fall_from_wk and fall_to_wk must both be given or both empty");
    } else if (!fallFrom.empty()) {
      v.hasFall = true;
      v.fallFromWeeks = r.Int("fall_from_wk");
      v.fallToWeeks = r.Int("fall_to_wk");
    }
    v.sources = r.Text("sources");
    if (!r.ok()) return false;
    vegetables->push_back(std::move(v));
  }
  return true;
}

bool ParseRegions(std::string_view csv, std::vector<Region>* regions, std::string* error) {
  CsvTable table;
  if (!ParseCsv(csv, &table, error)) return false;
  regions->clear();
  for (const CsvRow& row : table.rows) {
    RowReader r(table, row, error);
    Region region;
    region.number = r.Int("region");
    region.name = r.Text("name");
    region.lastSpringFrost = r.Text("last_spring_frost");
    region.firstFallFrost = r.Text("first_fall_frost");
    if (!r.ok()) return false;
    regions->push_back(std::move(region));
  }
  return true;
}

bool ParseGroups(std::string_view csv, std::vector<Group>* groups, std::string* error) {
  CsvTable table;
  if (!ParseCsv(csv, &table, error)) return false;
  groups->clear();
  for (const CsvRow& row : table.rows) {
    RowReader r(table, row, error);
    Group group;
    group.number = r.Int("group");
    group.name = r.Text("name");
    group.meaning = r.Text("meaning");
    if (!r.ok()) return false;
    groups->push_back(std::move(group));
  }
  return true;
}

bool ReadSourceTables(const std::string& sourceDir, SourceTables* tables, std::string* error) {
  struct Part {
    const char* file;
    // One signature for the three parsers, so that a single loop can read, parse and label errors
    // for each file. The lambdas capture nothing and so convert to plain function pointers.
    bool (*parse)(std::string_view, SourceTables*, std::string*);
  };
  const Part parts[] = {
      {"vegetables.csv",
       [](std::string_view csv, SourceTables* t, std::string* e) { return ParseVegetables(csv, &t->vegetables, e); }},
      {"regions.csv",
       [](std::string_view csv, SourceTables* t, std::string* e) { return ParseRegions(csv, &t->regions, e); }},
      {"groups.csv",
       [](std::string_view csv, SourceTables* t, std::string* e) { return ParseGroups(csv, &t->groups, e); }},
  };
  for (const Part& part : parts) {
    const std::string path = sourceDir + "/" + part.file;
    std::string text;
    if (!ReadFile(path, &text)) {
      *error = path + ": cannot be read";
      return false;
    }
    // Parsers know only line and column, so their message is collected apart and the path is put
    // in front of it.
    std::string message;
    if (!part.parse(text, tables, &message)) {
      *error = path + ": " + message;
      return false;
    }
  }
  // Runs only after the three tables are loaded, since vegetables are checked against both groups
  // and regions.
  if (!CheckSource(*tables, error)) {
    *error = sourceDir + ": " + *error;
    return false;
  }
  return true;
}

// Stops at the first broken rule. The order matters: regions and groups are checked before
// vegetables, whose checks look up group numbers and compute windows from the frost dates.
bool CheckSource(const SourceTables& tables, std::string* error) {
  auto fail = [error](const std::string& message) {
    *error = message;
    return false;
  };

  // Regions 1 to 7, in order, with valid frost dates.
  if (static_cast<int>(tables.regions.size()) != kRegionCount) {
    return fail("regions.csv must hold exactly 7 regions");
  }
  for (int i = 0; i < kRegionCount; ++i) {
    const Region& region = tables.regions[static_cast<std::size_t>(i)];
    const std::string where = "region " + std::to_string(region.number);
    // The fixed numbering also guarantees a single digit per region, which the search in
    // fallRegions relies on.
    if (region.number != i + 1) return fail("regions.csv: regions must be 1 to 7 in order");
    if (region.name.empty()) return fail(where + ": no name");
    const int spring = DayOfYear(region.lastSpringFrost);
    const int fall = DayOfYear(region.firstFallFrost);
    if (spring == 0) return fail(where + ": last_spring_frost is not a valid MMDD");
    if (fall == 0) return fail(where + ": first_fall_frost is not a valid MMDD");
    if (spring >= fall) return fail(where + ": the last spring frost must come before the first fall frost");
  }

  std::set<int> groupNumbers;
  for (const Group& group : tables.groups) {
    if (group.number < 0 || group.number > 32767) return fail("groups.csv: group numbers must be 0 to 32767");
    if (!groupNumbers.insert(group.number).second) {
      return fail("groups.csv: group " + std::to_string(group.number) + " given twice");
    }
    if (group.name.empty() || group.meaning.empty()) {
      return fail("groups.csv: group " + std::to_string(group.number) + " needs a name and a meaning");
    }
  }

  if (tables.vegetables.empty()) return fail("vegetables.csv holds no vegetable");
  // The chart builders add one record per vegetable without a bounds check, so this limit protects
  // them from running past the chart's capacity.
  if (tables.vegetables.size() > static_cast<std::size_t>(kChartCapacity)) {
    return fail("vegetables.csv holds more than 100 vegetables, the most a chart can hold");
  }
  std::set<std::string> names;
  for (const Vegetable& v : tables.vegetables) {
    const std::string where = "vegetable " + v.name;
    if (v.name.empty() || v.name.size() > 8 || !IsCapitals(v.name)) {
      return fail("vegetable \"" + v.name + "\": the name must be 1 to 8 capital letters");
    }
    if (!names.insert(v.name).second) return fail(where + ": given twice");
    if (v.units.empty() || v.units.size() > 6 || !IsCapitals(v.units)) {
      return fail(where + ": units must be 1 to 6 capital letters");
    }
    if (v.rowfeetPerPerson < 1 || v.rowfeetPerPerson > 32767) return fail(where + ": rowfeet_per_person out of range");
    // Written as a negated comparison so that NaN is refused too, in case the tables were filled
    // by other means than the CSV parsers.
    if (!(v.quantityPer100Feet > 0)) return fail(where + ": quantity_per_100ft must be above 0");
    if (v.plantingDepthInches < 0) return fail(where + ": depth_in must not be negative");
    if (!(v.rowSpacingInches > 0) || !(v.plantSpacingInches > 0)) return fail(where + ": spacings must be above 0");
    if (!(v.daysToHarvest > 0)) return fail(where + ": days_to_harvest must be above 0");
    if (groupNumbers.count(v.vegetableGroup) == 0) {
      return fail(where + ": group " + std::to_string(v.vegetableGroup) + " is not in groups.csv");
    }
    if (v.minRows < 1 || v.minRows > 32767) return fail(where + ": min_rows must be at least 1");
    if (v.maxRowLengthFeet < 0) return fail(where + ": max_row_length_ft must not be negative (0: no limit)");
    // 0 means no limit, so a small positive length such as 0.5 would silently lose its meaning in
    // the layout; it is refused instead.
    if (v.maxRowLengthFeet > 0 && v.maxRowLengthFeet < 1) {
      return fail(where + ": max_row_length_ft below 1 reads as no limit; write 0");
    }
    if (v.springFromWeeks > v.springToWeeks) return fail(where + ": spring_from_wk must not be after spring_to_wk");
    if (v.hasFall) {
      // At least one week keeps the end of the window before the frost, so the resulting day can
      // never pass the end of the year.
      if (v.fallToWeeks < 1) return fail(where + ": fall_to_wk must be at least 1 week before the frost");
      // Fall weeks count backwards from the frost, so the earlier date has the larger number: from
      // 12 to 8 is valid, from 8 to 12 is not.
      if (v.fallFromWeeks < v.fallToWeeks) {
        return fail(where + ": fall_from_wk counts more weeks before the frost than fall_to_wk");
      }
      if (v.fallRegions.empty()) return fail(where + ": a fall window needs fall_regions");
    } else if (!v.fallRegions.empty()) {
      return fail(where + ": fall_regions without a fall window");
    }
    std::set<char> digits;
    for (char c : v.fallRegions) {
      // insert reports a digit already present, so 33 is refused as well as 8 or a comma between
      // digits.
      if (c < '1' || c > '7' || !digits.insert(c).second) {
        return fail(where + ": fall_regions must be distinct region digits 1 to 7");
      }
    }
    for (const Region& region : tables.regions) {
      // Each vegetable needs a spring window in each region, while a fall window is demanded only
      // where fallRegions offers one. Without this check a dates chart would simply have blank
      // dates for the crop.
      if (SpringWindow(v, region).empty) {
        return fail(where + ": no spring window is left in region " + std::to_string(region.number));
      }
      const bool fallOffered = v.fallRegions.find(static_cast<char>('0' + region.number)) != std::string::npos;
      if (fallOffered && FallWindow(v, region).empty) {
        return fail(where + ": no fall window is left in region " + std::to_string(region.number) +
                    "; take it out of fall_regions");
      }
    }
  }
  return true;
}

// Both frost dates must be valid, since DayOfYear would otherwise give 0 and shift the window.
// With the last frost on 0415 (day 105), weeks -4 to 2 give days 77 to 119, that is 0318 to 0429.
Window SpringWindow(const Vegetable& vegetable, const Region& region) {
  const int lastFrost = DayOfYear(region.lastSpringFrost);
  const int firstFrost = DayOfYear(region.firstFallFrost);
  Window window;
  int from = lastFrost + 7 * vegetable.springFromWeeks;
  int to = lastFrost + 7 * vegetable.springToWeeks;
  from = std::max(from, kSpringFirstDay);
  to = std::min(to, kSpringLastDay);
  // With the first fall frost on 1001 (day 274) and 120 days to harvest, a tender crop must be in
  // by day 154, or 0603, even if its weeks allow later.
  if (IsTender(vegetable)) to = std::min(to, LastRipeningDay(vegetable, firstFrost));
  // The limits can cross, for example when a tender crop needs too long to ripen. The untouched
  // Window, marked empty, then says so.
  if (from > to) return window;
  window.empty = false;
  window.fromDay = from;
  window.toDay = to;
  return window;
}

Window FallWindow(const Vegetable& vegetable, const Region& region) {
  Window window;
  if (!vegetable.hasFall) return window;
  // Maps the region number to its digit character, which holds only for numbers 0 to 9;
  // CheckSource admits 1 to 7.
  if (vegetable.fallRegions.find(static_cast<char>('0' + region.number)) == std::string::npos) return window;
  const int firstFrost = DayOfYear(region.firstFallFrost);
  // With the first frost on day 274, weeks 12 to 8 give days 190 to 218, or 0709 to 0806. A tender
  // crop of 60 days is cut back to day 214, or 0802.
  int from = firstFrost - 7 * vegetable.fallFromWeeks;
  int to = firstFrost - 7 * vegetable.fallToWeeks;
  // Only the start is limited: the end already lies before the frost, because fallToWeeks is at
  // least 1 in checked tables.
  from = std::max(from, kFallFirstDay);
  if (IsTender(vegetable)) to = std::min(to, LastRipeningDay(vegetable, firstFrost));
  if (from > to) return window;
  window.empty = false;
  window.fromDay = from;
  window.toDay = to;
  return window;
}

ChartTable<DimensionRecord> BuildDimensionChart(const SourceTables& tables) {
  ChartTable<DimensionRecord> chart;
  for (const Vegetable& v : tables.vegetables) {
    // The count is raised before it is used as the index, so the newest record sits at index
    // count. The three builders walk the vegetables in the same order, which gives a crop the same
    // position in each chart.
    DimensionRecord& record = chart[++chart.count];
    record.name = v.name;
    record.rowfeetPerPerson = ToInt16(v.rowfeetPerPerson);
    record.quantityPer100Feet = v.quantityPer100Feet;
    record.units = v.units;
    record.plantingDepth = v.plantingDepthInches;
    record.rowSpacing = v.rowSpacingInches;
    record.plantSpacing = v.plantSpacingInches;
  }
  return chart;
}

ChartTable<LayoutRecord> BuildLayoutChart(const SourceTables& tables) {
  ChartTable<LayoutRecord> chart;
  for (const Vegetable& v : tables.vegetables) {
    LayoutRecord& record = chart[++chart.count];
    record.name = v.name;
    record.plantInNorth = FlagText(v.plantInNorth);
    record.vegetableGroup = ToInt16(v.vegetableGroup);
    record.perennial = FlagText(v.perennial);
    record.minRows = ToInt16(v.minRows);
    record.maxRowLength = v.maxRowLengthFeet;
  }
  return chart;
}

ChartTable<DatesRecord> BuildDatesChart(const SourceTables& tables, const Region& region) {
  ChartTable<DatesRecord> chart;
  for (const Vegetable& v : tables.vegetables) {
    DatesRecord& record = chart[++chart.count];
    record.name = v.name;
    const Window spring = SpringWindow(v, region);
    // For an empty window the date fields keep their initial values. After CheckSource this arises
    // only for fall.
    if (!spring.empty) {
      record.springFrom = MmddOfDay(spring.fromDay);
      record.springTo = MmddOfDay(spring.toDay);
    }
    const Window fall = FallWindow(v, region);
    if (!fall.empty) {
      record.fallFrom = MmddOfDay(fall.fromDay);
      record.fallTo = MmddOfDay(fall.toDay);
    }
    record.daysToHarvest = v.daysToHarvest;
  }
  return chart;
}

namespace {

std::string HostFileName(std::string_view chartName) {
  // Drops the drive prefix: A:VEGWHEN3.GT becomes VEGWHEN3.GT, and a name without a colon stays as
  // it is.
  const std::size_t colon = chartName.find(':');
  return std::string(colon == std::string_view::npos ? chartName : chartName.substr(colon + 1));
}

}  // namespace

// Produces the files in memory from the same builders and in the same order as WriteChartFiles; a
// chart added to one must be added to the other to keep them in step.
std::vector<ChartFile> BuildChartFiles(const SourceTables& tables) {
  std::vector<ChartFile> files;
  files.push_back(
      {std::string(kDimensionChartFile), HostFileName(kDimensionChartFile), ChartText(BuildDimensionChart(tables))});
  files.push_back({std::string(kLayoutChartFile), HostFileName(kLayoutChartFile), ChartText(BuildLayoutChart(tables))});
  for (const Region& region : tables.regions) {
    const std::string chartName = DatesChartFile(region.number);
    files.push_back({chartName, HostFileName(chartName), ChartText(BuildDatesChart(tables, region))});
  }
  return files;
}

// Expects tables that have passed CheckSource and does not check them again. It stops at the first
// chart that fails, leaving those already written in place.
bool WriteChartFiles(const SourceTables& tables, const std::string& outputDir, std::string* error) {
  // Chart names come with and without a drive prefix; giving the same directory twice makes both
  // kinds land in it.
  const Disk disk(outputDir, outputDir);
  auto check = [error](int code, std::string_view name) {
    if (code == 0) return true;
    *error = std::string(name) + ": cannot be written (error " + std::to_string(code) + ")";
    return false;
  };
  if (!check(SaveChart(disk, kDimensionChartFile, BuildDimensionChart(tables)), kDimensionChartFile)) return false;
  if (!check(SaveChart(disk, kLayoutChartFile, BuildLayoutChart(tables)), kLayoutChartFile)) return false;
  for (const Region& region : tables.regions) {
    const std::string chartName = DatesChartFile(region.number);
    if (!check(SaveChart(disk, chartName, BuildDatesChart(tables, region)), chartName)) return false;
  }
  return true;
}

}  // namespace plot::charts
