/*
 * Program entry that runs the layout menu module as PLOTMENU.
 */
#include "layout/plotmenu.h"
#include "platform/host/run.h"

int main(int argc, char** argv) { return plot::RunProgram("PLOTMENU", &plot::PlotMenuModule, argc, argv); }
