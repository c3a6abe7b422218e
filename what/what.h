#pragma once

#include "platform/pc.h"

// WHAT: choosing the garden's vegetables and how much of each to plant, on a
// scrolling table of the planting-dimensions chart, and printing the choice.
namespace plot {

void WhatModule(Pc& pc);

}  // namespace plot
