#pragma once

// The window's host program (plotwindow): the host of a machine shown in a
// desktop window. `plotwindow PROGRAM` creates the machine and the window,
// runs the module program PROGRAM in its child (where the modules hand over
// to one another by exec, as under the terminal's host) and shows the
// machine until the chain ends. The module programs hand their process over
// to it when the window is asked for (PLOT_PRESENTER=window, --window).
// Returns the exit status as RunProgram does.
namespace plot {

int RunWindowHost(int argc, char** argv);

}  // namespace plot
