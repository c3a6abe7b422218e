#pragma once

#include "platform/pc.h"

// SEASON2: planting and harvest dates. Started by SEASON1 with the season
// hand-over block; shows the region chart's suggested planting dates for a
// spring or fall planting, takes the user's planting dates, works out the
// harvest dates, prints them and keeps them in the garden's dates file.
namespace plot {

void Season2Module(Pc& pc);

}  // namespace plot
