#pragma once

#include "platform/pc.h"

namespace plot {

// PLOTGFX: the garden's layout drawn to scale on the 320x200 graphics
// screen, with a window on any part of it, the vegetable names, and the
// editing of the beds with a cross cursor (delete, move and resize, add);
// the edited layout is saved as the garden name + ".HOW".
void PlotGfxModule(Pc& pc);

}  // namespace plot
