#pragma once

#include "platform/pc.h"

namespace plot {

// MAIN: the main menu, the hub from which every function is reached.
void MainModule(Pc& pc);

}  // namespace plot
