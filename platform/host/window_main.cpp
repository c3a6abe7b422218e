#include "platform/host/window_host.h"

// In a build with the leak checker, the desktop's own libraries (the
// message bus, the window system, the media library) keep allocations for
// the life of the process; they are not this program's leaks.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the leak checker's hooks have these names
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:libSDL2\nleak:libX11\nleak:libxcb\n";
}
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

int main(int argc, char** argv) { return plot::RunWindowHost(argc, argv); }
