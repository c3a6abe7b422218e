/*
 * Runs LAYTAB as its own program, with RunProgram's result as exit status.
 */
#include "chart/chart_modules.h"
#include "platform/host/run.h"

int main(int argc, char** argv) { return plot::RunProgram("LAYTAB", &plot::LaytabModule, argc, argv); }
