#pragma once

#include "platform/pc.h"

namespace plot {

// START: display detection, the title picture and the title screen, then
// the hand-over to MAIN.
void StartModule(Pc& pc);

}  // namespace plot
