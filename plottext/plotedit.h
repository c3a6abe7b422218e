#pragma once

#include "platform/pc.h"

// PLOTEDIT: the garden's layout edited on one page of the text plot: beds
// moved with the cursor keys, deleted and added, then saved for PLOTSYNC.
namespace plot {

void PlotEditModule(Pc& pc);

}  // namespace plot
