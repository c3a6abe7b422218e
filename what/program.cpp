/*
 * Hands the WHAT module to the shared runner and returns its result.
 */
#include "platform/host/run.h"
#include "what/what.h"

int main(int argc, char** argv) { return plot::RunProgram("WHAT", &plot::WhatModule, argc, argv); }
