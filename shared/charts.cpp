/*
 * Converts chart records to comma-separated lines and back, and moves whole charts between disk
 * files and memory. FormatRecord and ReadRecord have one overload per record type, and the
 * templates below them select it by type, so one loop serves all three charts. The two must keep
 * the same field order, or a saved chart would load with its values in the wrong fields. Loading
 * goes from the disk through ReadRecord into a table or vector; saving and ChartText go from
 * entries 1 to count through FormatRecord.
 */
#include "shared/charts.h"

#include "platform/basic_text.h"
#include "platform/error_codes.h"
#include "shared/record_fields.h"

namespace plot {
namespace {

std::string Num(float value) { return NumberText(value); }
// A float holds every 16-bit whole number exactly, so the conversion loses nothing.
std::string Num(int16_t value) { return NumberText(static_cast<float>(value)); }

}  // namespace

std::string DatesChartFile(int region) { return DatesChartFile(std::to_string(region)); }
std::string DatesChartFile(std::string_view regionDigit) { return "A:VEGWHEN" + std::string(regionDigit) + ".GT"; }

std::string FormatRecord(const DimensionRecord& r) {
  return TextField(r.name) + "," + Num(r.rowfeetPerPerson) + "," + Num(r.quantityPer100Feet) + "," +
         TextField(r.units) + "," + Num(r.plantingDepth) + "," + Num(r.rowSpacing) + "," + Num(r.plantSpacing);
}

std::string FormatRecord(const LayoutRecord& r) {
  return TextField(r.name) + "," + TextField(r.plantInNorth) + "," + Num(r.vegetableGroup) + "," +
         TextField(r.perennial) + "," + Num(r.minRows) + "," + Num(r.maxRowLength);
}

std::string FormatRecord(const DatesRecord& r) {
  return TextField(r.name) + "," + TextField(r.springFrom) + "," + TextField(r.springTo) + "," + TextField(r.fallFrom) +
         "," + TextField(r.fallTo) + "," + Num(r.daysToHarvest);
}

// The calls take fields from the file in chain order, so their order is the file format; Whole
// fills the 16-bit members and Real the float ones.
int ReadRecord(InputFile& file, DimensionRecord* r) {
  return FieldReader(file)
      .Text(&r->name)
      .Whole(&r->rowfeetPerPerson)
      .Real(&r->quantityPer100Feet)
      .Text(&r->units)
      .Real(&r->plantingDepth)
      .Real(&r->rowSpacing)
      .Real(&r->plantSpacing)
      .Error();
}

int ReadRecord(InputFile& file, LayoutRecord* r) {
  return FieldReader(file)
      .Text(&r->name)
      .Text(&r->plantInNorth)
      .Whole(&r->vegetableGroup)
      .Text(&r->perennial)
      .Whole(&r->minRows)
      .Real(&r->maxRowLength)
      .Error();
}

int ReadRecord(InputFile& file, DatesRecord* r) {
  return FieldReader(file)
      .Text(&r->name)
      .Text(&r->springFrom)
      .Text(&r->springTo)
      .Text(&r->fallFrom)
      .Text(&r->fallTo)
      .Real(&r->daysToHarvest)
      .Error();
}

template <typename Record>
ChartLoad LoadChart(const Disk& disk, std::string_view fileName, ChartTable<Record>* chart) {
  ChartLoad result;
  chart->count = 0;
  InputFile file;
  // The count is already 0 here, so a failed open leaves an empty chart, though old entries stay
  // in the array.
  result.openError = disk.OpenInput(fileName, &file);
  if (result.openError) return result;
  for (;;) {
    Record record;
    if (ReadRecord(file, &record) != kOk) break;
    // Tested only after a successful read: a file of exactly 100 records ends without overflow,
    // and the 101st record sets it.
    if (chart->count == kChartCapacity) {
      result.overflow = true;
      break;
    }
    // Counting first puts the first record in entry 1 and the hundredth in entry 100, the last of
    // the 101 slots.
    ++chart->count;
    (*chart)[chart->count] = std::move(record);
  }
  file.Close();
  return result;
}

template <typename Record>
int ReadChartRecords(const Disk& disk, std::string_view fileName, std::vector<Record>* records) {
  records->clear();
  InputFile file;
  if (int err = disk.OpenInput(fileName, &file)) return err;
  // The record is reset after each move, so no read starts from moved-from fields. Any read error
  // ends the loop, and the result is still kOk.
  for (Record record; ReadRecord(file, &record) == kOk; record = Record{}) records->push_back(std::move(record));
  file.Close();
  return kOk;
}

template <typename Record>
std::string ChartText(const ChartTable<Record>& chart) {
  std::string text;
  // The line end is added here because FormatRecord leaves it out.
  for (int i = 1; i <= chart.count; ++i) text += FormatRecord(chart[i]) + "\r\n";
  return text;
}

template <typename Record>
int SaveChart(const Disk& disk, std::string_view fileName, const ChartTable<Record>& chart) {
  OutputFile out;
  if (int err = disk.OpenOutput(fileName, &out)) return err;
  for (int i = 1; i <= chart.count; ++i)
    if (int err = out.WriteLine(FormatRecord(chart[i]))) return err;  // the old file stays whole
  // Close can fail too, so its code becomes the result of the save.
  return out.Close();
}

// The template bodies are visible only in this source file, so a new record type needs its own
// instantiations here or its callers will not link.
template ChartLoad LoadChart(const Disk&, std::string_view, ChartTable<DimensionRecord>*);
template ChartLoad LoadChart(const Disk&, std::string_view, ChartTable<LayoutRecord>*);
template ChartLoad LoadChart(const Disk&, std::string_view, ChartTable<DatesRecord>*);
template int ReadChartRecords(const Disk&, std::string_view, std::vector<DimensionRecord>*);
template int ReadChartRecords(const Disk&, std::string_view, std::vector<LayoutRecord>*);
template int ReadChartRecords(const Disk&, std::string_view, std::vector<DatesRecord>*);
template std::string ChartText(const ChartTable<DimensionRecord>&);
template std::string ChartText(const ChartTable<LayoutRecord>&);
template std::string ChartText(const ChartTable<DatesRecord>&);
template int SaveChart(const Disk&, std::string_view, const ChartTable<DimensionRecord>&);
template int SaveChart(const Disk&, std::string_view, const ChartTable<LayoutRecord>&);
template int SaveChart(const Disk&, std::string_view, const ChartTable<DatesRecord>&);

}  // namespace plot
