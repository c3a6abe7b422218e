/*
 * Passes the module to RunProgram, whose result becomes the exit status.
 */
#include "platform/host/run.h"
#include "plotgfx/plotgfx.h"

int main(int argc, char** argv) { return plot::RunProgram("PLOTGFX", &plot::PlotGfxModule, argc, argv); }
