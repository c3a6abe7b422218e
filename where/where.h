#pragma once

#include "platform/pc.h"

namespace plot {

// WHERE: the garden description editor (size, orientation, row direction,
// region, family size), saved as the garden name + ".WHR".
void WhereModule(Pc& pc);

}  // namespace plot
