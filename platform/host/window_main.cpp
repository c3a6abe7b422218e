#include "platform/host/window_host.h"

int main(int argc, char** argv) { return plot::RunWindowHost(argc, argv); }
