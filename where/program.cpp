/*
 * Hands WhereModule to the host runner, whose result becomes the exit code.
 */
#include "platform/host/run.h"
#include "where/where.h"

int main(int argc, char** argv) { return plot::RunProgram("WHERE", &plot::WhereModule, argc, argv); }
