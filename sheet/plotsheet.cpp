// plotsheet: the plan sheet of a garden, a program of its own beside the
// planner and its modules, the only one linked with the drawing library.
// `plotplanner --sheet [GARDEN] [--output FILE] [--paper letter|a4]` hands
// its arguments on to it.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "platform/basic_text.h"
#include "platform/disk.h"
#include "platform/pc_config.h"
#include "shared/session.h"
#include "sheet/sheet_content.h"
#include "sheet/sheet_file.h"

// In a build with the leak checker, the font library keeps its caches for
// the life of the process; they are not this program's leaks.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the leak checker's hooks have these names
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\nleak:libcairo\n"; }
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace plot {
namespace {

constexpr const char* kUsage = "plotplanner --sheet [GARDEN] [--output FILE.pdf|.svg|.png] [--paper letter|a4]";

struct Arguments {
  std::string garden;  // as typed (UTF-8); "" for the current garden
  std::string output;
  Paper paper = Paper::Letter;
};

int Refuse(const std::string& line) {
  std::fprintf(stderr, "plotplanner: %s\n", line.c_str());
  return 2;
}

bool ReadArguments(int argc, char** argv, Arguments* a, std::string* error) {
  bool haveGarden = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--output" || argument == "--paper") {
      if (i + 1 == argc) {
        *error = argument + " needs a value: " + kUsage;
        return false;
      }
      const std::string value = argv[++i];
      if (argument == "--output") {
        if (value.empty()) {
          *error = "--output needs a file name: " + std::string(kUsage);
          return false;
        }
        a->output = value;
      } else if (value == "letter") {
        a->paper = Paper::Letter;
      } else if (value == "a4" || value == "A4") {
        a->paper = Paper::A4;
      } else {
        *error = "--paper is \"" + value + "\": use letter or a4";
        return false;
      }
    } else if (argument.starts_with("-") || haveGarden) {
      *error = "unknown argument \"" + argument + "\": " + kUsage;
      return false;
    } else {
      a->garden = argument;
      haveGarden = true;
    }
  }
  return true;
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string Absolute(const std::string& path) {
  if (path.empty()) return path;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

std::string EnvOr(const char* name, const std::string& otherwise) {
  const char* value = std::getenv(name);
  return value && *value ? std::string(value) : otherwise;
}

// The day the sheet is printed; SOURCE_DATE_EPOCH, when set, fixes it (for
// pictures made again byte for byte).
std::string PrintedOn() {
  static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::time_t now = std::time(nullptr);
  const char* fixed = std::getenv("SOURCE_DATE_EPOCH");
  char* end = nullptr;
  if (fixed && *fixed) {
    const long long seconds = std::strtoll(fixed, &end, 10);
    if (*end == '\0' && seconds >= 0) now = static_cast<std::time_t>(seconds);
  }
  std::tm day{};
  if (fixed && *fixed && *end == '\0') ::gmtime_r(&now, &day);
  else ::localtime_r(&now, &day);
  return std::to_string(day.tm_mday) + " " + kMonths[day.tm_mon] + " " + std::to_string(day.tm_year + 1900);
}

int Run(int argc, char** argv) {
  Arguments arguments;
  std::string error;
  if (!ReadArguments(argc, argv, &arguments, &error)) return Refuse(error);

  // The working diskette, as the planner finds it; the sheet makes no folder.
  const std::string diskDir = Absolute(EnvOr("PLOT_DISK", DefaultDiskDir()));
  if (diskDir.empty()) return Refuse("no home folder for the working diskette: set PLOT_DISK or HOME");
  if (!IsDirectory(diskDir)) return Refuse("the working diskette " + diskDir + " is no folder (PLOT_DISK)");
  const Disk disk(diskDir, Absolute(EnvOr("PLOT_DRIVE_A", diskDir)));

  // The garden: the one named, else the current one of GNAME.GT.
  const std::string garden = arguments.garden.empty() ? GardenNameOnDisk(disk) : Utf8ToCp437(arguments.garden);
  if (garden.empty()) return Refuse("there is no current garden in " + diskDir + ": name one, " + kUsage);
  if (const std::string problem = GardenNameProblem(garden); !problem.empty() || garden == "..")
    return Refuse("the garden name \"" + Cp437ToUtf8(garden) + "\" cannot name a garden's files");

  SheetContent content;
  error = LoadSheetContent(disk, garden, &content);
  if (!error.empty()) return Refuse(error);

  const std::string output =
      Absolute(arguments.output.empty() ? diskDir + "/" + Cp437ToUtf8(garden) + "-plan.pdf" : arguments.output);
  SheetKind kind = SheetKind::Pdf;
  if (!SheetKindOf(output, &kind)) return Refuse("the sheet's file must end in .pdf, .svg or .png: " + output);

  const SheetOptions options{.paper = arguments.paper, .printedOn = PrintedOn()};
  error = WriteSheet(content, options, kind, output);
  if (!error.empty()) return Refuse(error);
  std::printf("%s\n", output.c_str());
  return 0;
}

}  // namespace
}  // namespace plot

int main(int argc, char** argv) {
  const int status = plot::Run(argc, argv);
  // The font caches given back, so that a leak checker sees only ours.
  cairo_debug_reset_static_data();
  FcFini();
  return status;
}
