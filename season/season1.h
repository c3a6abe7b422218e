#pragma once

#include "platform/pc.h"

// SEASON1: the first step of the planting calendar. Confirms the garden,
// gathers its region and its chosen vegetables, and hands them to SEASON2.
namespace plot {

void Season1Module(Pc& pc);

}  // namespace plot
