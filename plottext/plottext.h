#pragma once

#include "platform/pc.h"

// PLOTTEXT: the garden's layout drawn with text characters on the screen or
// the printer, at a scale the user chooses, and the planting data of every
// bed; leads to the text-mode layout editor.
namespace plot {

void PlotTextModule(Pc& pc);

}  // namespace plot
