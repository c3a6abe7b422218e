/*
 * Program entry that runs the vegetable table revision as PLOTSYNC.
 */
#include "layout/plotsync.h"
#include "platform/host/run.h"

int main(int argc, char** argv) { return plot::RunProgram("PLOTSYNC", &plot::PlotSyncModule, argc, argv); }
