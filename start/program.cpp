/*
 * Hands START's module and the command line to the shared program runner.
 */
#include "platform/host/run.h"
#include "start/start.h"

int main(int argc, char** argv) { return plot::RunProgram("START", &plot::StartModule, argc, argv); }
