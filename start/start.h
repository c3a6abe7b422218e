#pragma once

#include "platform/pc.h"

namespace plot {

// START: display detection, the title picture and the title screen, then
// the hand-over to MAIN.
void StartModule(Pc& pc);

// The notice lines of the title screen (rows 3 and 5).
inline constexpr const char* kTitleNotice = "Garden Planning";
inline constexpr const char* kTitleSummary = "Plans what, how much, where and when to plant your garden";

}  // namespace plot
