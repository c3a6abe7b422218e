#include "platform/pc_config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>
#include <vector>

namespace plot {
namespace {

constexpr long kMaxPauseStepMicros = 10'000'000;

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string Parent(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Creates a directory and the missing ones above it, each for the user alone
// (0700). The ones it made are added to *made (outermost first), so that a
// failure can take them back.
bool MakeDirectories(const std::string& path, std::vector<std::string>* made, int* error) {
  if (IsDirectory(path)) return true;
  std::string parent = Parent(path);
  if (parent != path && !IsDirectory(parent) && !MakeDirectories(parent, made, error)) return false;
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    *error = errno;
    return false;
  }
  if (!IsDirectory(path)) {
    *error = ENOTDIR;
    return false;
  }
  made->push_back(path);
  return true;
}

void RemoveMade(const std::vector<std::string>& made) {
  for (auto it = made.rbegin(); it != made.rend(); ++it) ::rmdir(it->c_str());
}

// A drive folder: made when missing (whether it can be written is START's
// business, where it fills the diskette). The folders it made are added to
// *made.
bool PrepareDrive(const char* variable, const char* what, const std::string& dir, std::vector<std::string>* madeBefore,
                  std::string* error) {
  std::vector<std::string> made;
  int err = 0;
  struct stat info {};
  if (::stat(dir.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
    *error = std::string(what) + " " + Quoted(dir) + " (" + variable + ") is not a folder";
    return false;
  }
  if (!MakeDirectories(dir, &made, &err)) {
    RemoveMade(made);
    *error = std::string(variable) + " " + Quoted(dir) + " cannot be created: " + std::strerror(err);
    return false;
  }
  madeBefore->insert(madeBefore->end(), made.begin(), made.end());
  return true;
}

// The module folder for a program: its own folder for a module program
// ("MAIN.GT"), else "modules" beside it, else the installed one.
std::string DefaultModulesDir(const std::string& programPath) {
  std::string file = ProgramFile(programPath);
  std::string dir = Parent(file);
  std::string base = BaseName(file);
  if (base.size() > 3 && base.compare(base.size() - 3, 3, ".GT") == 0) return dir;
  if (IsDirectory(dir + "/modules")) return dir + "/modules";
  if (IsDirectory(dir + "/../lib/plotplanner/modules")) return dir + "/../lib/plotplanner/modules";
#ifdef PLOT_DEFAULT_MODULES_DIR
  return PLOT_DEFAULT_MODULES_DIR;
#else
  return dir + "/modules";
#endif
}

std::string Absolute(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  char cwd[PATH_MAX];
  if (!::getcwd(cwd, sizeof cwd)) return path;
  return std::string(cwd) + "/" + path;
}

}  // namespace

bool DesktopDisplayAvailable() { return !Env("DISPLAY").empty() || !Env("WAYLAND_DISPLAY").empty(); }

std::string ProgramFile(const std::string& programPath) {
  char resolved[PATH_MAX];
  if (programPath.find('/') != std::string::npos && ::realpath(programPath.c_str(), resolved)) return resolved;
  ssize_t n = ::readlink("/proc/self/exe", resolved, sizeof resolved - 1);
  if (n > 0) return std::string(resolved, static_cast<std::size_t>(n));
  return programPath;
}

const char* PresenterName(Presenter presenter) { return presenter == Presenter::Window ? "window" : "terminal"; }

namespace {

// The home folder the password file gives the user (the lookup through the
// name services is not available to the statically linked modules).
std::string PasswordFileHome(uid_t uid) {
  std::ifstream passwd("/etc/passwd");
  std::string line;
  while (std::getline(passwd, line)) {
    // name:password:uid:gid:comment:home:shell
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t colon; (colon = line.find(':', start)) != std::string::npos; start = colon + 1)
      fields.push_back(line.substr(start, colon - start));
    fields.push_back(line.substr(start));
    if (fields.size() >= 7 && fields[2] == std::to_string(uid)) return fields[5];
  }
  return {};
}

}  // namespace

std::string UserHomeDir() {
  std::string home = Env("HOME");
  if (!home.empty() && home[0] == '/') return home;
  // Never a shared folder such as /tmp, which another user could prepare.
  home = PasswordFileHome(::getuid());
  return !home.empty() && home[0] == '/' ? home : std::string();
}

std::string DefaultDiskDir() {
  std::string base = Env("XDG_DATA_HOME");
  if (base.empty() || base[0] != '/') {
    const std::string home = UserHomeDir();
    if (home.empty()) return {};
    base = home + "/.local/share";
  }
  return base + "/plotplanner";
}

bool LoadPcConfig(const std::string& programPath, bool colourTerminal, PcConfig* config, std::string* error) {
  PcConfig result;

  std::string display = Env("PLOT_DISPLAY");
  if (display.empty()) {
    result.display = colourTerminal ? DisplayConfig::Colour : DisplayConfig::Mono;
  } else if (display == "colour" || display == "color") {
    result.display = DisplayConfig::Colour;
  } else if (display == "mono") {
    result.display = DisplayConfig::Mono;
  } else if (display == "both") {
    result.display = DisplayConfig::Both;
  } else {
    *error = "PLOT_DISPLAY is " + Quoted(display) + ": use colour, mono or both";
    return false;
  }

  std::string graphics = Env("PLOT_GRAPHICS");
  if (graphics.empty()) graphics = "auto";
  if (graphics != "auto" && graphics != "kitty" && graphics != "sixel" && graphics != "braille" &&
      graphics != "halfblock") {
    *error = "PLOT_GRAPHICS is " + Quoted(graphics) + ": use auto, kitty, sixel, braille or halfblock";
    return false;
  }
  result.graphics = graphics;

  std::string presenter = Env("PLOT_PRESENTER");
  if (presenter == "window") {
    result.presenter = Presenter::Window;
    if (!DesktopDisplayAvailable()) {
      *error = "the window (PLOT_PRESENTER=window) needs a display: DISPLAY and WAYLAND_DISPLAY are unset";
      return false;
    }
  } else if (!presenter.empty() && presenter != "terminal") {
    *error = "PLOT_PRESENTER is " + Quoted(presenter) + ": use terminal or window";
    return false;
  }

  std::string pause = Env("PLOT_PAUSE_US");
  if (!pause.empty()) {
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(pause.c_str(), &end, 10);
    if (errno != 0 || end == pause.c_str() || *end != '\0' || value < 0 || value > kMaxPauseStepMicros ||
        pause[0] == '-' || pause[0] == '+' || pause[0] == ' ') {
      *error = "PLOT_PAUSE_US is " + Quoted(pause) + ": use a whole number of microseconds from 0 to 10000000";
      return false;
    }
    result.pauseStepMicros = value;
  }

  std::string modules = Env("PLOT_MODULES");
  if (!modules.empty()) {
    if (!IsDirectory(modules)) {
      *error = "PLOT_MODULES " + Quoted(modules) + " is not a folder";
      return false;
    }
    result.modulesDir = Absolute(modules);
  } else {
    result.modulesDir = DefaultModulesDir(programPath);
    if (!IsDirectory(result.modulesDir)) {
      *error = "no module folder at " + Quoted(result.modulesDir) + ": set PLOT_MODULES";
      return false;
    }
  }

  // The drives come last: only a configuration that is otherwise good may
  // create folders.
  std::string disk = Env("PLOT_DISK");
  if (disk.empty() && DefaultDiskDir().empty()) {
    *error = "no home folder for the working diskette: set PLOT_DISK or HOME";
    return false;
  }
  result.diskDir = Absolute(disk.empty() ? DefaultDiskDir() : disk);
  std::string driveA = Env("PLOT_DRIVE_A");
  result.driveADir = driveA.empty() ? result.diskDir : Absolute(driveA);
  std::string printer = Env("PLOT_PRINTER");
  result.printer = printer.empty() ? result.diskDir + "/LPT1.TXT" : printer;
  result.printerNamed = !printer.empty();

  std::string snapshots = Env("PLOT_SNAPSHOT");
  if (!snapshots.empty()) result.snapshotDir = Absolute(snapshots);

  // Drive A first: when the working diskette then fails, the folders made
  // for drive A are taken back and nothing is left half set up.
  std::vector<std::string> made;
  if (result.driveADir != result.diskDir &&
      !PrepareDrive("PLOT_DRIVE_A", "drive A's folder", result.driveADir, &made, error))
    return false;
  if (!PrepareDrive("PLOT_DISK", "the disk folder", result.diskDir, &made, error)) {
    RemoveMade(made);
    return false;
  }
  if (!result.snapshotDir.empty() &&
      !PrepareDrive("PLOT_SNAPSHOT", "the pictures' folder", result.snapshotDir, &made, error)) {
    RemoveMade(made);
    return false;
  }
  // The default diskette is the user's own folder, never one another user
  // has put there.
  struct stat info {};
  if (disk.empty() && (::stat(result.diskDir.c_str(), &info) != 0 || info.st_uid != ::getuid())) {
    RemoveMade(made);
    *error = "the working diskette " + Quoted(result.diskDir) + " belongs to another user: set PLOT_DISK";
    return false;
  }

  *config = std::move(result);
  return true;
}

}  // namespace plot
