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
  const GardenFrame frame = FrameOf(d);
  extent.gardenX = frame.gardenX;
  extent.gardenY = frame.gardenY;
  return extent;
}

}  // namespace plot
