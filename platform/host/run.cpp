/*
 * Starts a program in one of two roles, told apart by whether the machine descriptor's variable is
 * in the environment. Without it, RunProgram reads the command line and prints a text, starts the
 * sheet program or goes on to the host. With it, RunAttached joins a machine that already exists:
 * it takes three descriptors from the environment, maps and checks the shared memory, builds the
 * link, configuration and keys on it, and runs the module's main. That path ends by exiting the
 * process, so the command line is not looked at.
 */
#include "platform/host/run.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/host/host.h"
#include "platform/host/machine_environment.h"
#include "platform/host/process_link.h"

namespace plot {
namespace {

// Leaves *fd alone unless the whole text is a number in range.
bool FdFromEnvironment(const char* name, int* fd) {
  const char* text = std::getenv(name);
  if (!text || !*text) return false;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  // strtol stops at the first character it cannot use, so "12x" fails on the x and a lone space on
  // itself. The upper bound keeps the cast to int exact, and turns away the LONG_MAX that strtol
  // gives on overflow.
  if (*end != '\0' || value < 0 || value > 1'000'000) return false;
  *fd = static_cast<int>(value);
  return true;
}

constexpr const char* kHelpText = R"(Usage: plotplanner [--window | --help | --version]
       plotplanner --sheet [GARDEN] [--output FILE] [--paper letter|a4]
The Plot Planner: a planner for a home vegetable garden, on a PC of the
1980s shown in this terminal (at least 80x25) or in a window of its own.

  --window    show the PC's screen in a desktop window (PLOT_PRESENTER=window)
  --sheet     write the plan sheet of GARDEN (default: the current garden) and
              stop: the plan to scale, the beds' planting data and dates on one
              page; FILE ends in .pdf (the default, GARDEN-plan.pdf in the
              working diskette's folder), .svg or .png (300 dpi)
  --help      print this help and stop
  --version   print the version and stop

Settings (environment variables, all optional):
  PLOT_DISK       the working diskette's folder
                  (default: $XDG_DATA_HOME/plotplanner or ~/.local/share/plotplanner);
                  one planner at a time: a second one on the same folder says
                  which process has it and stops with status 2
  PLOT_DRIVE_A    drive A's folder (default: PLOT_DISK)
  PLOT_MODULES    the module programs' folder
                  (default: modules beside the program, then the installed one)
  PLOT_PRINTER    the printer: a file to append to, or |command
                  (default: LPT1.TXT in PLOT_DISK)
  PLOT_DISPLAY    colour, mono or both (default: colour, mono on a terminal without colours)
  PLOT_PAUSE_US   microseconds a step of the timed pauses (default: 800)
  PLOT_GRAPHICS   the graphics screen in a terminal: auto, kitty, sixel, braille
                  or halfblock (default: auto)
  PLOT_PRESENTER  terminal or window (default: terminal)
  PLOT_SNAPSHOT   a folder: a PNG picture of the screen at every wait for a key
                  (default: none)

Keys:
  arrows          move; Shift+arrows make the big moves (the keypad's 8, 2, 4, 6)
  F1-F8, F10      the PC's function keys; F9 gives F10 as well
  F12             a PNG picture of the screen in the working diskette's folder
  ENTER, BACKSPACE, ESC
  ?               help for the screen you are on
  !               back to the main menu without saving
  Ctrl-C          stop the system (closing the window does the same)
  Ctrl-Z          suspend, in a terminal; fg brings it back
)";

// Status 2 keeps a failed start apart from kExitStoppedOnError (3), a system that ran and then
// stopped.
[[noreturn]] void CannotAttach(const char* moduleName, const char* why) {
  std::fprintf(stderr, "plotplanner: %s cannot attach to the machine: %s\n", moduleName, why);
  std::exit(2);
}

}  // namespace

void RunAttached(const char* moduleName, ModuleMain main, const char* programPath) {
  int machineFd = -1, keyFd = -1, frameFd = -1;
  if (!FdFromEnvironment(kMachineFdVariable, &machineFd) || !FdFromEnvironment(kKeyFdVariable, &keyFd) ||
      !FdFromEnvironment(kFrameFdVariable, &frameFd))
    CannotAttach(moduleName, "the machine's descriptors are not set");
  struct stat info {};
  // mmap would accept a shorter file, but touching a page past its end kills the process with
  // SIGBUS, so the size is checked first.
  if (::fstat(machineFd, &info) != 0 || static_cast<std::size_t>(info.st_size) < sizeof(SharedMachine))
    CannotAttach(moduleName, "no machine memory");
  // Mapped whole at once: the module reads the machine and writes its
  // frames all over it, and a fault for each page would cost more.
  void* memory =
      ::mmap(nullptr, sizeof(SharedMachine), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, machineFd, 0);
  if (memory == MAP_FAILED) CannotAttach(moduleName, std::strerror(errno));
  auto* shared = static_cast<SharedMachine*>(memory);
  MachineState* machine = &shared->machine;
  // Checked before anything else in the memory is used: a module built with another layout would
  // read and write the wrong fields.
  if (machine->magic != kMachineMagic || machine->layoutVersion != kMachineLayoutVersion)
    CannotAttach(moduleName, "the machine is of another layout");

  // Made before the configuration is loaded, because the failure path below already needs a link
  // to stop through.
  ProcessLink link(frameFd, *shared);
  PcConfig config;
  std::string error;
  // The host has put its resolved configuration into the environment; what
  // fails now has changed under the running system (the disk folder
  // replaced by a file): the system stops, saying what.
  if (!LoadPcConfig(programPath, true, &config, &error)) {
    std::fprintf(stderr, "plotplanner: %s\n", error.c_str());
    Program(*machine, link, {}, 0).StopOnError(error);
  }
  PipeKeys keys(keyFd, *shared);
  {
    // The inner block destroys pc before Stop is called: Stop ends in std::exit, which does not
    // run the destructors of local objects.
    Pc pc(*machine, keys, link, config);
    pc.program.SetName(moduleName);
    main(pc);
  }
  // A main that simply returns counts as the user's stop, so the exit status is 0.
  link.Stop(StopKind::ByUser);
}

int RunProgram(const char* moduleName, ModuleMain main, int argc, char** argv) {
  const char* programPath = argc > 0 && argv[0] ? argv[0] : moduleName;
  // Exec passes a module no arguments but its path, so the environment alone marks an attached
  // start. A variable that is set but empty also leads here, and then fails as a missing
  // descriptor.
  if (std::getenv(kMachineFdVariable)) RunAttached(moduleName, main, programPath);
  bool help = false, version = false, window = false;
  // Flags are only noted here and acted on after the loop, so an unknown argument after --help
  // still ends with status 2. --sheet acts at once and takes all that follows: in "plotplanner
  // --sheet G --output F", i is 1 and argc 5, so 3 arguments are passed on, from G.
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--help") help = true;
    else if (argument == "--version") version = true;
    else if (argument == "--window") window = true;
    else if (argument == "--sheet") return StartSheetProgram(programPath, argc - i - 1, argv + i + 1);
    else {
      Say("unknown argument \"" + argument + "\": use --help, --version, --window or --sheet");
      return 2;
    }
  }
  if (help) {
    std::fputs(kHelpText, stdout);
    return 0;
  }
  if (version) {
    std::printf("plotplanner %s\n", PLOT_VERSION);
    return 0;
  }
  // The final 1 overwrites a PLOT_PRESENTER already set, so the flag wins over the environment.
  if (window) ::setenv("PLOT_PRESENTER", PresenterName(Presenter::Window), 1);
  return RunHost(moduleName, main, programPath);
}

}  // namespace plot
