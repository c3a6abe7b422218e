#pragma once

#include "platform/pc.h"

namespace plot {

// PLOTSYNC: the vegetable table revised from a layout. Works out the row
// feet, units and people of every bed of the current garden's layout and
// writes them as its chosen-vegetable file, then returns to MAIN.
void PlotSyncModule(Pc& pc);

}  // namespace plot
