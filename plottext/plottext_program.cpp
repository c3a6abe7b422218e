/*
 * Runs PlotTextModule through RunProgram, whose result becomes the exit status.
 */
#include "platform/host/run.h"
#include "plottext/plottext.h"

int main(int argc, char** argv) { return plot::RunProgram("PLOTTEXT", &plot::PlotTextModule, argc, argv); }
