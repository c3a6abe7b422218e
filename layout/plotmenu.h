#pragma once

#include "platform/pc.h"

namespace plot {

// PLOTMENU: the layout menu. Confirms the current garden, then hands over
// to the automatic layout (HOW), the graphics view (PLOTGFX), the text and
// printer view (PLOTTEXT) or back to MAIN.
void PlotMenuModule(Pc& pc);

}  // namespace plot
