/*
 * Runs HOW as its own program, with RunProgram's result as exit status.
 */
#include "layout/how.h"
#include "platform/host/run.h"

int main(int argc, char** argv) { return plot::RunProgram("HOW", &plot::HowModule, argc, argv); }
