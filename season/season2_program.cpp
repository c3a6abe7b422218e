/*
 * Starts Season2Module through RunProgram under the name SEASON2, passing the command line on.
 */
#include "platform/host/run.h"
#include "season/season2.h"

int main(int argc, char** argv) { return plot::RunProgram("SEASON2", &plot::Season2Module, argc, argv); }
