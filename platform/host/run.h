#pragma once

#include "platform/pc.h"

// How every module program starts. Its main() is
//   return plot::RunProgram("MAIN", &plot::MainModule, argc, argv);
// The name given here is the module's one name: the module's Pc carries it
// (Program::Name) and its Session takes the module's profile by it.
namespace plot {

// Started by a host (the PLOT_MACHINE_FD environment names the machine's
// shared memory) the module runs on that machine and the process ends when
// it stops or returns. Started from a shell the program becomes the host: it
// creates the machine, runs the module in one child process (where the
// modules hand over to one another by exec) and presents the machine on the
// terminal until the chain ends; with the window asked for it hands its
// process over to the window's host program, which does the same in a
// window. From a shell it takes --help (the settings and keys), --version
// and --window (as PLOT_PRESENTER=window). Returns the exit status: 0 after
// the user's stop (or --help, --version), 1 when the host cannot set up, 2
// for a configuration or an argument that cannot be used (one line on
// standard error, nothing set up), 3 (kExitStoppedOnError) when the system
// stopped on its own, 128 + n when a module or the host was ended by signal
// n (130 for Ctrl-C or a closed window). Whenever the system ends other than
// by the user's stop, its last screen stays on the terminal.
int RunProgram(const char* moduleName, ModuleMain main, int argc, char** argv);

}  // namespace plot
