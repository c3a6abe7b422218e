/*
 * Runs the planting dimensions editor as a program of its own.
 */
#include "chart/chart_modules.h"
#include "platform/host/run.h"

int main(int argc, char** argv) { return plot::RunProgram("DIMTAB", &plot::DimtabModule, argc, argv); }
