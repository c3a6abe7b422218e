#include "sheet/sheet_content.h"

#include <cmath>
#include <map>
#include <memory>

#include "platform/basic_text.h"
#include "platform/error_codes.h"
#include "shared/charts.h"
#include "shared/dates_file.h"
#include "sheet/calendar_dates.h"

namespace plot {
namespace {

std::string Quoted(const std::string& cp437) { return "\"" + Cp437ToUtf8(cp437) + "\""; }

// Why a file that is there could not be read, in a user's words.
std::string ReadFailure(const std::string& fileName, int err) {
  std::string why;
  switch (err) {
    case kErrPathAccess: why = "no permission to read it, or it is a folder"; break;
    case kErrDeviceIo: why = "it is not a regular file, or larger than 16 MiB"; break;
    case kErrBadFileName: why = "the name cannot be a file name here"; break;
    default: why = RuntimeErrorText(err); break;
  }
  return "cannot read " + Cp437ToUtf8(fileName) + ": " + why;
}

// The days between two dates of one year, counted around the year's end,
// in the 30-day months of the planting calendar.
int DaysApart(int a, int b) {
  const int d = std::abs(a - b) % 360;
  return std::min(d, 360 - d);
}

int DayNumber(const CalendarDay& day) { return (day.month - 1) * 30 + day.day; }

// The days from a date to a window of dates, 0 inside it.
int DaysToWindow(int date, const std::string& fromText, const std::string& toText, bool* known) {
  CalendarDay from, to;
  *known = ReadCalendarDay(fromText, &from) && ReadCalendarDay(toText, &to);
  if (!*known) return 0;
  const int a = DayNumber(from), b = DayNumber(to);
  if (a <= b ? (date >= a && date <= b) : (date >= a || date <= b)) return 0;
  return std::min(DaysApart(date, a), DaysApart(date, b));
}

// The records of the chosen-vegetable file by name, in file order: the k-th
// bed of a vegetable takes the k-th record of its name, as PLOTSYNC writes
// one record per bed.
using ChosenByName = std::map<std::string, std::vector<const ChosenVegetableRecord*>>;

void TakeChosen(const ChosenVegetableRecord& record, SheetPlanting* planting) {
  planting->chosen = true;
  planting->unitsToPlant = record.unitsToPlant;
  planting->peopleToFeed = record.peopleToFeed;
  planting->rowfeetToPlant = record.rowfeetToPlant;
}

void TakeChart(const DimensionRecord& record, SheetPlanting* planting) {
  planting->inChart = true;
  planting->rowSpacingInches = record.rowSpacing;
  planting->plantSpacingInches = record.plantSpacing;
  planting->depthInches = record.plantingDepth;
  planting->units = record.units;
}

// Whether the table holds a layout: HOW's "NONE" line and a first bed that
// is not placed mean none (as the text plot takes a first x2 of 0).
bool HoldsLayout(const LayoutTable& layout) {
  if (layout.count == 0 || layout[1].x2 == 0) return false;
  const Bed& first = layout[1];
  return !(layout.count == 1 && first.name == kNoVegetablesName && first.x1 == kNoVegetablesCorner &&
           first.x2 == kNoVegetablesCorner && first.y1 == kNoVegetablesCorner && first.y2 == kNoVegetablesCorner);
}

bool Finite(float value) { return std::isfinite(value); }

}  // namespace

PlantingSeason SeasonOf(const std::string& plantDate, const std::string& springFrom, const std::string& springTo,
                        const std::string& fallFrom, const std::string& fallTo) {
  CalendarDay day;
  if (!ReadCalendarDay(plantDate, &day)) return PlantingSeason::Unknown;
  const int date = DayNumber(day);
  bool springKnown = false, fallKnown = false;
  const int toSpring = DaysToWindow(date, springFrom, springTo, &springKnown);
  const int toFall = DaysToWindow(date, fallFrom, fallTo, &fallKnown);
  if (springKnown && fallKnown) return toSpring <= toFall ? PlantingSeason::Spring : PlantingSeason::Fall;
  if (springKnown && toSpring == 0) return PlantingSeason::Spring;
  if (fallKnown && toFall == 0) return PlantingSeason::Fall;
  return day.month <= 6 ? PlantingSeason::Spring : PlantingSeason::Fall;
}

std::string LoadSheetContent(const Disk& disk, const std::string& gardenName, SheetContent* content) {
  *content = SheetContent{};
  content->gardenName = gardenName;

  // The description: the garden exists when it has one.
  const std::string descriptionFile = GardenDescriptionFileName(gardenName);
  int err = LoadGardenDescription(disk, gardenName, &content->description);
  if (err == kErrFileNotFound)
    return "there is no garden " + Quoted(gardenName) + " in " + disk.CurrentDir() + " (no " +
           Cp437ToUtf8(descriptionFile) + ")";
  // A line that ends early still gives the fields before its end.
  if (err != kOk && err != kErrInputPastEnd) return ReadFailure(descriptionFile, err);
  const GardenDescription& d = content->description;
  if (!(d.length > 0 && d.width > 0 && Finite(d.length) && Finite(d.width)))
    return "the garden " + Quoted(gardenName) + " has no length and width yet (main menu, 1)";
  content->frame = FrameOf(d);

  // The layout: a missing file is no layout; one that is there must be read.
  auto layout = std::make_unique<LayoutTable>();
  const LayoutLoad load = LoadLayout(disk, gardenName, kLayoutCapacity, layout.get());
  if (load.openError != kOk && load.openError != kErrFileNotFound)
    return ReadFailure(LayoutFileName(gardenName), load.openError);
  content->layoutCut = load.overflow;
  content->hasLayout = HoldsLayout(*layout);

  std::vector<ChosenVegetableRecord> chosen;
  err = LoadChosenVegetables(disk, gardenName, &chosen);
  if (err != kOk && err != kErrFileNotFound && err != kErrOverflow) return ReadFailure(ChosenFileName(gardenName), err);

  std::vector<DimensionRecord> chart;
  err = ReadChartRecords(disk, kDimensionChartFile, &chart);
  if (err != kOk && err != kErrFileNotFound) return ReadFailure(std::string(kDimensionChartFile), err);

  std::vector<DatesFileRecord> dates;
  err = LoadDatesFile(disk, gardenName, &dates);
  if (err != kOk && err != kErrFileNotFound) return ReadFailure(DatesFileName(gardenName), err);
  content->hasDates = err == kOk;

  // The region's dates chart tells spring plantings from fall ones; without
  // it the month does.
  std::vector<DatesRecord> regionChart;
  if (content->hasDates && d.region >= 1 && d.region <= 7)
    ReadChartRecords(disk, DatesChartFile(static_cast<int>(d.region)), &regionChart);

  // Every vegetable shown: the beds of the layout, or the chosen vegetables.
  std::vector<std::pair<std::string, SheetPlanting*>> shown;
  if (content->hasLayout) {
    ChosenByName byName;
    for (const ChosenVegetableRecord& record : chosen) byName[record.name].push_back(&record);
    std::map<std::string, std::size_t> taken;
    for (int i = 1; i <= layout->count; ++i) {
      const Bed& bed = (*layout)[i];
      // Beds that were skipped or deleted are never written; one that a hand
      // put in the file is left out all the same.
      if (BedIsDeleted(bed)) continue;
      SheetBed& b = content->beds.emplace_back();
      b.number = i;
      b.bed = bed;
      b.extent = ExtentOf(bed);
      b.placed = bed.x2 != 0;
      const auto records = byName.find(bed.name);
      std::size_t& next = taken[bed.name];
      if (records != byName.end() && next < records->second.size()) TakeChosen(*records->second[next++], &b.planting);
    }
    const GardenFrame& f = content->frame;
    for (SheetBed& b : content->beds) {
      if (!b.placed) continue;
      const BedExtent& e = b.extent;
      b.overEdge = e.left < 0 || e.top < 0 || e.right > f.gardenX || e.bottom > f.gardenY;
      for (const SheetBed& other : content->beds)
        if (&other != &b && other.placed && Overlap(e, other.extent)) b.overlaps.push_back(other.number);
    }
    for (SheetBed& b : content->beds) shown.emplace_back(b.bed.name, &b.planting);
  } else {
    for (const ChosenVegetableRecord& record : chosen) {
      SheetVegetable& v = content->chosen.emplace_back();
      v.name = record.name;
      TakeChosen(record, &v.planting);
    }
    for (SheetVegetable& v : content->chosen) shown.emplace_back(v.name, &v.planting);
  }

  // Every bed of a vegetable is planted alike: each takes the chart's values.
  for (const DimensionRecord& record : chart)
    for (auto& [name, planting] : shown)
      if (name == record.name && !planting->inChart) TakeChart(record, planting);

  for (const DatesFileRecord& record : dates) {
    const DatesRecord* window = nullptr;
    for (const DatesRecord& r : regionChart)
      if (r.name == record.name) {
        window = &r;
        break;
      }
    SheetDates sheetDates{.found = true, .plantDate = record.plantDate, .harvestDate = record.harvestDate};
    sheetDates.season =
        window ? SeasonOf(record.plantDate, window->springFrom, window->springTo, window->fallFrom, window->fallTo)
               : SeasonOf(record.plantDate, "", "", "", "");
    bool used = false;
    for (auto& [name, planting] : shown) {
      if (name != record.name || planting->dates.found) continue;
      planting->dates = sheetDates;
      used = true;
    }
    if (!used) content->otherDates.emplace_back(record.name, sheetDates);
  }
  return {};
}

}  // namespace plot
