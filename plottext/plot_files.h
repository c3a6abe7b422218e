#pragma once

#include <string_view>

#include "platform/disk.h"

// What the text plot and its editor read besides the layout and the
// charts: the garden's extent along and across the rows.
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

}  // namespace plot
