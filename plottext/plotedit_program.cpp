/*
 * Runs PlotEditModule as the program PLOTEDIT with the command-line arguments.
 */
#include "platform/host/run.h"
#include "plottext/plotedit.h"

int main(int argc, char** argv) { return plot::RunProgram("PLOTEDIT", &plot::PlotEditModule, argc, argv); }
