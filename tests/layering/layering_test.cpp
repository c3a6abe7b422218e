// The layers of the tree: module folders include only shared/, platform/
// and themselves; shared/ only platform/; nothing outside platform/host/
// includes the host's headers (a module's program files take its run
// entry, run.h), a terminal's or the window library's (SDL); the tests,
// tools and benchmarks may use the host, and the tests and benchmarks drive
// terminals and X servers. The plan sheet (sheet/) includes only platform/,
// shared/ and itself, and it alone the drawing library's headers (cairo).
// Every top-level folder of sources is a known one. No part of the
// system depends on itself through others (a header and its source file
// are one part).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace plot {
namespace {

namespace fs = std::filesystem;

struct Include {
  std::string header;
  bool system = false;  // <...> rather than "..."
};

// Names are matched whole, so a header that can be reached by several paths needs an entry for
// each.
const std::set<std::string> kTerminalHeaders = {"termios.h", "sys/ioctl.h", "curses.h",          "ncurses.h",
                                                "term.h",    "termcap.h",   "ncursesw/curses.h", "ncurses/curses.h"};

// The window library's headers: <SDL.h>, <SDL2/SDL.h>, <SDL_keyboard.h>, ...
bool IsWindowLibraryHeader(std::string_view header) {
  // substr stops at the end of a shorter name, so short headers are compared as they are and don't
  // throw.
  return header.substr(0, 3) == "SDL" || header.substr(0, 5) == "SDL2/";
}

// The drawing library's headers (cairo, the font library), for the plan sheet alone.
bool IsDrawingLibraryHeader(std::string_view header) {
  // "cairo" has no slash, so it covers cairo.h and cairo-pdf.h as well as a cairo/ folder.
  return header.substr(0, 5) == "cairo" || header.substr(0, 11) == "fontconfig/";
}

bool IsDesktopHeader(std::string_view header) {
  return header.substr(0, 4) == "X11/" || header.substr(0, 8) == "wayland-";
}

// A path without a slash comes back whole, because find gives npos. A header included as plain
// "what.h" thus counts as a folder of that name, and a module may not include it. Paths must use
// forward slashes.
std::string TopFolder(std::string_view path) { return std::string(path.substr(0, path.find('/'))); }

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// A module's program file: program.cpp, or <module>_program.cpp in a
// folder of several modules.
bool IsProgramFile(std::string_view path) {
  // "_program.cpp" has 12 characters, so the size test asks for a module name in front of it.
  // Folders are not looked at here; the caller checks those.
  const std::string name = fs::path(path).filename().string();
  return name == "program.cpp" || (name.size() > 12 && name.ends_with("_program.cpp"));
}

// What is wrong with file (a path from the source root) including the
// header, or "" when the layers allow it.
std::string IncludeProblem(std::string_view file, const Include& include, const std::set<std::string>& moduleFolders) {
  // The first rule that fits decides, so the order of the checks matters. The folders are taken
  // from the text of the two paths alone, and no file is opened.
  const std::string top = TopFolder(file);
  const bool inHost = StartsWith(file, "platform/host/");
  const bool usesHost = top == "tests" || top == "tools" || top == "bench";
  if (include.system) {
    // The tests and benchmarks drive the host through a pseudo-terminal.
    if (kTerminalHeaders.count(include.header) && !inHost && top != "tests" && top != "bench")
      return "only platform/host/ includes the terminal's headers";
    // Stricter than the terminal and desktop rules: tests and benchmarks get no exception here.
    if (IsWindowLibraryHeader(include.header) && !inHost)
      return "only platform/host/ includes the window library's headers";
    if (IsDesktopHeader(include.header) && !inHost && top != "tests" && top != "bench")
      return "only platform/host/ includes the desktop's headers";
    // Even platform/host/ and the tests are refused these.
    if (IsDrawingLibraryHeader(include.header) && top != "sheet")
      return "only sheet/ includes the drawing library's headers";
    return {};
  }
  const std::string& header = include.header;
  // Must come before the folder rules. Those see just "platform" as the header's top folder and
  // would let modules and shared/ include the host.
  if (StartsWith(header, "platform/host/")) {
    if (inHost || usesHost) return {};
    // All three must hold: the header is run.h, the file is in a module folder, and it is a
    // program file. what/program.cpp passes, while what/what.cpp gets the message below.
    if (header == "platform/host/run.h" && moduleFolders.count(top) && IsProgramFile(file)) return {};
    if (header == "platform/host/run.h") return "only a module's program file includes the run entry";
    return "only platform/host/ includes the host's headers";
  }
  const std::string headerTop = TopFolder(header);
  // The plan sheet reads the garden through shared/ as the modules do.
  if (top == "sheet") {
    if (headerTop != "platform" && headerTop != "shared" && headerTop != "sheet")
      return "sheet/ includes only platform/, shared/ and itself";
    return {};
  }
  // Holds for tools/ too, although tools may use the host.
  if (headerTop == "sheet" && top != "tests" && top != "bench") return "only the tests and benchmarks include sheet/";
  if (top == "platform") {
    if (headerTop != "platform") return "platform/ includes only platform/";
    return {};
  }
  if (top == "shared") {
    if (headerTop != "platform" && headerTop != "shared") return "shared/ includes only platform/ and shared/";
    return {};
  }
  if (moduleFolders.count(top)) {
    if (headerTop == top || headerTop == "shared" || headerTop == "platform") return {};
    // Reached once the module's own folder is ruled out, so this names another module; a header
    // from tests/, say, gets the more general message that follows.
    if (moduleFolders.count(headerTop)) return "a module folder includes another module folder (" + headerTop + "/)";
    return "a module folder includes only shared/, platform/ and itself";
  }
  // Tests, tools and benchmarks end up here, with no further limits on quoted includes.
  return {};
}

// The paths are plain strings and need not exist, and the module names are set here, so the
// outcome doesn't hang on the real tree. plotgfx is left out of the set, and its rows show that
// the cairo and sheet/ rules hold for folders that are not modules.
TEST(Layering, TheRuleOfOneInclude) {
  const std::set<std::string> modules = {"main", "what", "where", "season"};
  const struct {
    const char* file;
    Include include;
    bool allowed;
  } cases[] = {
      {"what/what.cpp", {"shared/session.h"}, true},
      {"what/what.cpp", {"platform/pc.h"}, true},
      {"what/what.cpp", {"what/quantities.h"}, true},
      {"what/what.cpp", {"where/where.h"}, false},
      {"season/season1.cpp", {"what/quantities.h"}, false},
      {"what/what.cpp", {"tests/support/module_test.h"}, false},
      {"what/program.cpp", {"platform/host/run.h"}, true},
      {"season/season2_program.cpp", {"platform/host/run.h"}, true},
      {"what/what.cpp", {"platform/host/run.h"}, false},
      {"what/program.cpp", {"platform/host/headless.h"}, false},
      {"shared/session.cpp", {"platform/console.h"}, true},
      {"shared/session.cpp", {"what/what.h"}, false},
      {"shared/session.cpp", {"platform/host/run.h"}, false},
      {"platform/console.cpp", {"shared/session.h"}, false},
      {"platform/console.cpp", {"platform/host/presenter.h"}, false},
      {"platform/host/host.cpp", {"platform/host/terminal.h"}, true},
      {"platform/host/terminal.cpp", {"termios.h", true}, true},
      {"platform/disk.cpp", {"termios.h", true}, false},
      {"where/where.cpp", {"sys/ioctl.h", true}, false},
      {"shared/charts.cpp", {"curses.h", true}, false},
      {"tools/logo/make_logo.cpp", {"platform/host/headless.h"}, true},
      {"tests/e2e/host_in_pty.h", {"termios.h", true}, true},
      {"bench/programs/floor.cpp", {"termios.h", true}, true},
      {"bench/host_bench.cpp", {"platform/host/presenter.h"}, true},
      {"platform/host/window.cpp", {"SDL.h", true}, true},
      {"platform/host/window.h", {"SDL2/SDL_events.h", true}, true},
      {"platform/console.cpp", {"SDL.h", true}, false},
      {"where/where.cpp", {"SDL2/SDL.h", true}, false},
      {"tests/window/window_test.cpp", {"SDL.h", true}, false},
      {"bench/window_bench.cpp", {"SDL_video.h", true}, false},
      {"tests/window/virtual_display.cpp", {"X11/Xlib.h", true}, true},
      {"shared/charts.cpp", {"X11/Xlib.h", true}, false},
      {"shared/charts.cpp", {"vector", true}, true},
      {"sheet/sheet_page.cpp", {"cairo.h", true}, true},
      {"sheet/plotsheet.cpp", {"fontconfig/fontconfig.h", true}, true},
      {"sheet/sheet_content.cpp", {"shared/layout_file.h"}, true},
      {"sheet/sheet_content.cpp", {"plottext/planting_data.h"}, false},
      {"sheet/plotsheet.cpp", {"platform/host/run.h"}, false},
      {"plotgfx/plotgfx.cpp", {"cairo.h", true}, false},
      {"platform/host/window.cpp", {"cairo-pdf.h", true}, false},
      {"plotgfx/plotgfx.cpp", {"sheet/sheet_page.h"}, false},
      {"shared/layout_file.cpp", {"sheet/sheet_page.h"}, false},
      {"tests/sheet/sheet_test.cpp", {"sheet/sheet_page.h"}, true},
  };
  // Compares whether there is a problem, not its wording, so messages can be reworded freely.
  for (const auto& c : cases)
    EXPECT_EQ(IncludeProblem(c.file, c.include, modules).empty(), c.allowed) << c.file << " -> " << c.include.header;
}

std::vector<Include> IncludesOf(const fs::path& path) {
  // Group 1 is the opening mark, which tells <...> from "...", and group 2 the header. Spaces
  // around '#' are allowed, and a line that starts with // does not match. It is static so that
  // the pattern is built once and not for each file.
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Include> includes;
  std::ifstream in(path);
  std::string line;
  std::smatch m;
  // Lines are read without running the preprocessor, so an include inside an #if that is switched
  // off counts as well. The layers therefore hold for all platforms at once.
  while (std::getline(in, line))
    if (std::regex_search(line, m, kInclude)) includes.push_back({m[2].str(), m[1].str() == "<"});
  return includes;
}

std::set<std::string> ModuleFolders() {
  std::set<std::string> folders;
  std::stringstream list(PLOT_MODULE_FOLDERS);
  std::string folder;
  // PLOT_MODULE_FOLDERS is a comma-separated list. Empty entries are dropped, so "what,where,"
  // gives two folders.
  while (std::getline(list, folder, ','))
    if (!folder.empty()) folders.insert(folder);
  return folders;
}

bool IsSource(const fs::path& path) {
  const std::string ext = path.extension().string();
  // Files with other extensions, such as .hpp or .c, are not checked by the tests below.
  return ext == ".cpp" || ext == ".h";
}

TEST(Layering, TheTreeKeepsItsLayers) {
  const fs::path root = PLOT_SOURCE_DIR;
  const std::set<std::string> modules = ModuleFolders();
  // Stops here, since with an empty list the module folders would all be reported as unknown.
  ASSERT_FALSE(modules.empty());
  const std::set<std::string> others = {"platform", "shared", "sheet", "tests", "tools", "bench"};
  std::vector<std::string> problems;
  int files = 0;
  for (const fs::directory_entry& top : fs::directory_iterator(root)) {
    // Files lying directly in the root are passed over here too, not being directories.
    const std::string name = top.path().filename().string();
    // Hidden folders and build folders (CMake's own sources live there).
    if (!top.is_directory() || name.starts_with(".") || fs::exists(top.path() / "CMakeCache.txt")) continue;
    const bool known = modules.count(name) || others.count(name);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top.path())) {
      if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
      // Relative to the root and with forward slashes on any platform, which is the form
      // IncludeProblem compares.
      const std::string file = fs::relative(entry.path(), root).generic_string();
      // An unknown folder is a problem once a source file turns up in it, so folders of documents
      // or data pass. The break keeps it to one message per folder.
      if (!known) {
        problems.push_back(file + ": " + name +
                           "/ is no known folder (a module folder belongs in PLOT_MODULE_FOLDERS)");
        break;
      }
      ++files;
      for (const Include& include : IncludesOf(entry.path())) {
        const std::string problem = IncludeProblem(file, include, modules);
        if (!problem.empty()) problems.push_back(file + " includes " + include.header + ": " + problem);
      }
    }
  }
  // With a wrong root there would be nothing to complain about and the test would pass. The floor
  // of 50 files rules that out.
  EXPECT_GT(files, 50) << "the sources were found under " << root;
  std::string report;
  // Problems are gathered first, so that one run lists them all.
  for (const std::string& p : problems) report += "\n  " + p;
  EXPECT_TRUE(problems.empty()) << report;
}

// Parts (a path without its extension) and the parts each one includes.
using IncludeGraph = std::map<std::string, std::set<std::string>>;

// A chain of parts that leads back to its first one, or none.
std::vector<std::string> IncludeCycle(const IncludeGraph& graph) {
  // Open marks a part on the path being walked, Done one whose includes have all been followed
  // without finding a cycle. A part not yet reached has no mark.
  enum class Mark { Open, Done };
  std::map<std::string, Mark> marks;
  std::vector<std::string> path;
  std::vector<std::string> cycle;
  // A depth-first walk that returns true once cycle is filled. It is a std::function because it
  // calls itself by name.
  std::function<bool(const std::string&)> visit = [&](const std::string& part) {
    marks[part] = Mark::Open;
    path.push_back(part);
    // A part that is included but has no entry of its own is a dead end, not an error.
    if (const auto edges = graph.find(part); edges != graph.end()) {
      for (const std::string& next : edges->second) {
        const auto mark = marks.find(next);
        // An Open part is on the current path, so this edge closes a circle. Parts before it
        // merely lead there and are cut off: with the path x, y, z and an edge back to y, the
        // cycle is y, z, y.
        if (mark != marks.end() && mark->second == Mark::Open) {
          cycle.assign(std::find(path.begin(), path.end(), next), path.end());
          cycle.push_back(next);
          return true;
        }
        // Done parts are skipped, so each part is walked once however many others include it.
        if (mark == marks.end() && visit(next)) return true;
      }
    }
    // Marked Done on the way out, after its includes. Marking it sooner would hide an edge that
    // comes back to it.
    marks[part] = Mark::Done;
    path.pop_back();
    return false;
  };
  // Starts from each part not yet marked, since the graph may fall into separate pieces. The map
  // is sorted, so the same graph gives the same cycle on each run.
  for (const auto& [part, edges] : graph)
    if (!marks.count(part) && visit(part)) return cycle;
  return {};
}

// In "two paths to one part", c is met again from a after b has finished it; being Done and not
// Open, it makes no cycle. The expected chains depend on the sorted start, a or x.
TEST(Layering, ACycleOfIncludesIsFound) {
  const struct {
    const char* what;
    IncludeGraph graph;
    std::vector<std::string> cycle;
  } cases[] = {
      {"a chain", {{"a", {"b"}}, {"b", {"c"}}}, {}},
      {"two paths to one part", {{"a", {"b", "c"}}, {"b", {"c"}}}, {}},
      {"three parts round", {{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}}, {"a", "b", "c", "a"}},
      {"a part and its user", {{"x", {"y"}}, {"y", {"z"}}, {"z", {"y"}}}, {"y", "z", "y"}},
  };
  for (const auto& c : cases) EXPECT_EQ(IncludeCycle(c.graph), c.cycle) << c.what;
}

TEST(Layering, NoPartOfTheSystemDependsOnItself) {
  const fs::path root = PLOT_SOURCE_DIR;
  std::set<std::string> folders = ModuleFolders();
  // Tests, tools and benchmarks are left out of the graph. The folders named here must exist,
  // because the iterator below throws on a missing one.
  folders.insert({"platform", "shared", "sheet"});
  IncludeGraph graph;
  for (const std::string& folder : folders) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
      if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
      // Without its extension, shared/session.h and shared/session.cpp become the one part
      // shared/session, and their includes are merged.
      const std::string part = fs::relative(entry.path(), root).replace_extension().generic_string();
      // Creates the entry even for a file that includes nothing, so the graph's size counts the
      // parts found.
      std::set<std::string>& edges = graph[part];
      for (const Include& include : IncludesOf(entry.path())) {
        if (include.system) continue;
        // Matches the part names only when the include is written from the source root, as in
        // "shared/session.h".
        const std::string included = fs::path(include.header).replace_extension().generic_string();
        // A source file includes its own header; kept as an edge, that would make the part a cycle
        // by itself.
        if (included != part) edges.insert(included);
      }
    }
  }
  // Guards against a wrong root, where an empty graph would have no cycle and pass.
  EXPECT_GT(graph.size(), 50u) << "the sources were found under " << root;
  const std::vector<std::string> cycle = IncludeCycle(graph);
  std::string chain;
  // Prints the way round, such as a -> b -> a, so the include to cut can be picked from the
  // message.
  for (const std::string& part : cycle) chain += (chain.empty() ? "" : " -> ") + part;
  EXPECT_TRUE(cycle.empty()) << chain;
}

}  // namespace
}  // namespace plot
