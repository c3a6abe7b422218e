#include "plottext/plot_files.h"

#include <string>

#include "platform/error_codes.h"
#include "shared/garden_description.h"

namespace plot {

GardenExtent LoadGardenExtent(const Disk& disk, std::string_view gardenName) {
  GardenDescription d;
  GardenExtent extent;
  // A garden without a length or a width has no extent to plot over: a
  // scale worked out over 0 feet would fail at every plot.
  if (LoadGardenDescription(disk, std::string(gardenName), &d) != kOk || !(d.length > 0) || !(d.width > 0))
    return extent;
  extent.assumed = false;
  extent.gardenX = d.rowDirection == "2" ? d.width : d.length;
  extent.gardenY = d.rowDirection == "2" ? d.length : d.width;
  return extent;
}

}  // namespace plot
