#pragma once

#include <cstdint>
#include <string>

#include "platform/machine.h"

// How the old machine maps onto this one: read from the PLOT_* environment.
namespace plot {

// What shows the machine: the terminal the system was started in, or a
// desktop window of its own.
enum class Presenter : uint8_t { Terminal = 0, Window = 1 };

// "terminal" or "window", as PLOT_PRESENTER names it.
const char* PresenterName(Presenter presenter);

struct PcConfig {
  std::string diskDir;        // PLOT_DISK: the working diskette (current drive)
  std::string driveADir;      // PLOT_DRIVE_A: drive A
  std::string modulesDir;     // PLOT_MODULES: the module program files
  std::string printer;        // PLOT_PRINTER: a file to append to, or "|command"
  bool printerNamed = false;  // PLOT_PRINTER named it (else the default file in the disk folder)
  DisplayConfig display = DisplayConfig::Colour;
  long pauseStepMicros = 800;                 // PLOT_PAUSE_US
  std::string graphics = "auto";              // PLOT_GRAPHICS
  std::string snapshotDir;                    // PLOT_SNAPSHOT: a picture at every wait for a key ("" = none)
  Presenter presenter = Presenter::Terminal;  // PLOT_PRESENTER
};

// Reads the environment. programPath is argv[0] of the running program (the
// modules folder beside it is the default). Returns false with a one-line
// reason in *error for a value that cannot be used (the window among them
// when there is no display to open it on).
bool LoadPcConfig(const std::string& programPath, bool colourTerminal, PcConfig* config, std::string* error);

// The running program's own file, links resolved (programPath is its argv[0]).
std::string ProgramFile(const std::string& programPath);

// Whether a desktop display is there for a window: DISPLAY (X11) or
// WAYLAND_DISPLAY is set.
bool DesktopDisplayAvailable();

// The user's data directory for the program (the default working diskette):
// under $XDG_DATA_HOME, else under the home folder; "" when the user has no
// home folder.
std::string DefaultDiskDir();

// The user's home folder: $HOME, else the one the password database names;
// "" when there is none (never a shared folder).
std::string UserHomeDir();

}  // namespace plot
