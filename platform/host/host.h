#pragma once

#include <string>

#include "platform/pc.h"

// The two halves of RunProgram.
namespace plot {

// Becomes the host of a new machine and runs the module in its child.
int RunHost(const char* moduleName, ModuleMain main, const char* programPath);

// Runs the module on the machine of the host that started this process.
// Never returns: the process exits when the module stops or returns.
[[noreturn]] void RunAttached(const char* moduleName, ModuleMain main, const char* programPath);

// Where the modules' standard output and error go:
// $XDG_STATE_HOME/plotplanner/modules.log (~/.local/state/plotplanner/...);
// "" when the user has no home folder (then there is no log).
std::string ModuleLogPath();

}  // namespace plot
