#pragma once

#include "platform/pc.h"

namespace plot {

// HOW: the automatic layout. Places every chosen vegetable of the current
// garden as a bed and saves the beds as the garden name + ".HOW".
void HowModule(Pc& pc);

}  // namespace plot
