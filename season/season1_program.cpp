/*
 * Starts Season1Module through RunProgram under the name SEASON1, passing the command line on.
 */
#include "platform/host/run.h"
#include "season/season1.h"

int main(int argc, char** argv) { return plot::RunProgram("SEASON1", &plot::Season1Module, argc, argv); }
