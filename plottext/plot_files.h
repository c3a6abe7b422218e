#pragma once

#include <functional>
#include <string_view>

#include "platform/disk.h"
#include "shared/charts.h"

// What the text plot and its editor read besides the layout: the garden's
// extent along and across the rows, and the planting-dimensions chart read
// record by record.
namespace plot {

// The garden assumed while it has no description: 40 by 40 feet.
inline constexpr float kAssumedGardenFeet = 40;

struct GardenExtent {
  float gardenX = kAssumedGardenFeet;  // along the rows
  float gardenY = kAssumedGardenFeet;  // across the rows
  bool assumed = true;                 // the description could not be read
};

// X is the garden's length and Y its width, exchanged when the rows run
// along the width (row direction "2"). A description that cannot be read,
// or that gives no length or no width, leaves the assumed 40 by 40 feet.
GardenExtent LoadGardenExtent(const Disk& disk, std::string_view gardenName);

// Calls take with every record of VGDIMTAB.GT in file order, to the end of
// the file (no limit of 100) or the first record that cannot be read.
// Reports the error of opening the file (kOk when it opened).
int ReadDimensionChart(const Disk& disk, const std::function<void(const DimensionRecord&)>& take);

}  // namespace plot
