#pragma once

#include <string>

#include "platform/host/host_machine.h"
#include "platform/pc.h"

// The two halves of RunProgram.
namespace plot {

// The window's host program: a host of its own, the one program that links
// the window library, found beside the running program or the modules
// folder.
inline constexpr const char* kWindowHostName = "plotwindow";
// The plan sheet's program, the one program that links the drawing library,
// found the same way.
inline constexpr const char* kSheetProgramName = "plotsheet";

// Hands the process over to the plan sheet's program with the arguments
// that follow --sheet; returns 1 only when it cannot be started.
int StartSheetProgram(const char* programPath, int argc, char** argv);

// Becomes the host of a new machine and runs the module in its child; with
// the window asked for, the window's host program takes the process over
// and runs the module program in its child.
int RunHost(const char* moduleName, ModuleMain main, const char* programPath);

// Runs the module on the machine of the host that started this process.
// Never returns: the process exits when the module stops or returns.
[[noreturn]] void RunAttached(const char* moduleName, ModuleMain main, const char* programPath);

}  // namespace plot
