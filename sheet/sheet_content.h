#pragma once

#include <string>
#include <vector>

#include "platform/disk.h"
#include "shared/chosen_vegetables.h"
#include "shared/garden_description.h"
#include "shared/layout_file.h"

// What a plan sheet shows, read from the garden's own files through the
// shared units: the description, the layout, the chosen vegetables, the
// planting-dimensions chart and the dates. Texts stay in the diskette's
// code page here; the page turns them into UTF-8. Nothing here draws.
namespace plot {

enum class PlantingSeason { Unknown, Spring, Fall };

// A vegetable's dates as the dates file holds them (MMDD text), and the
// season of its planting date.
struct SheetDates {
  bool found = false;
  std::string plantDate;
  std::string harvestDate;
  PlantingSeason season = PlantingSeason::Unknown;
};

// What the chart and the chosen-vegetable file say of one vegetable.
struct SheetPlanting {
  bool inChart = false;  // the planting-dimensions chart has the name
  float rowSpacingInches = 0;
  float plantSpacingInches = 0;
  float depthInches = 0;
  std::string units;
  bool chosen = false;  // a record of the chosen-vegetable file belongs to it
  float unitsToPlant = 0;
  int peopleToFeed = 0;
  float rowfeetToPlant = 0;
  SheetDates dates;
};

struct SheetBed {
  int number = 0;  // its line in the layout file, the number on every plot
  Bed bed;
  BedExtent extent;
  bool placed = true;         // x2 is not 0
  bool overEdge = false;      // reaches past the garden's outline
  std::vector<int> overlaps;  // numbers of the other beds it shares ground with
  SheetPlanting planting;
};

struct SheetVegetable {
  std::string name;
  SheetPlanting planting;
};

struct SheetContent {
  std::string gardenName;  // as GNAME.GT and the file names hold it
  GardenDescription description;
  GardenFrame frame;
  bool hasLayout = false;
  bool layoutCut = false;  // the layout file held more beds than a layout can
  std::vector<SheetBed> beds;
  // Without a layout: the chosen vegetables, in file order.
  std::vector<SheetVegetable> chosen;
  bool hasDates = false;
  // Vegetables of the dates file that no bed (or chosen vegetable) has.
  std::vector<std::pair<std::string, SheetDates>> otherDates;
};

// Reads the garden. Returns "" or the one line that says why the sheet
// cannot be made: no such garden, a file that exists but cannot be read, a
// description without length and width.
std::string LoadSheetContent(const Disk& disk, const std::string& gardenName, SheetContent* content);

// The season a planting date belongs to: the region chart's spring or fall
// window that holds it or lies nearer; without the vegetable's chart record,
// a date before July is a spring planting. Unknown without a date.
PlantingSeason SeasonOf(const std::string& plantDate, const std::string& springFrom, const std::string& springTo,
                        const std::string& fallFrom, const std::string& fallTo);

}  // namespace plot
