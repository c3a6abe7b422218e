/*
 * Program entry that runs the main menu module as MAIN.
 */
#include "main/main_menu.h"
#include "platform/host/run.h"

int main(int argc, char** argv) { return plot::RunProgram("MAIN", &plot::MainModule, argc, argv); }
