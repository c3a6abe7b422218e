// The waits of the whole system, end to end: the real host and module
// programs run in a pseudo-terminal, a key is typed, and the wait is the time
// to the last byte of the complete screen it leads to. Each screen is checked
// whole (every cell with its colours, the cursor, the picture's pixels)
// against the one the same key led to before, and each sample is paired with
// a sample of the floor program (bench/programs/floor.cpp) taken just before
// it with the same bytes: the exec floor for a hand-over (as many trivial
// programs started in a row as the path starts modules), the relay floor for
// a key within a module. A wait that saves changed files has the floor of
// its own path: the exec floor after the same number of durable saves of the
// same sizes in the same folder (the planner's saves are checked to be the
// ones said, no more). The results are printed last as "name: value unit":
//   handover_<from>_to_<to>_ms, _floor_ms, _ratio  every hand-over the menus
//                       and chains offer (medians, and their ratio)
//   <wait>_exec_floor_ms, <wait>_exec_ratio  for a wait that saves: the plain
//                       exec floor, and the ratio to it
//   handover_worst_ratio, handover_median_ratio   over all of them, each
//                       against the floor of its path
//   handover_worst_exec_ratio  the worst against the plain exec floor
//   handover_ms, handover_floor_ms, handover_ratio  MAIN to WHERE, as before
//   key_echo_ms, ...    a letter typed at WHERE's garden name prompt
//   how_run_ms, ...     HOW's whole run on the big garden (bench/big_garden.h):
//                       from PLOTMENU's "1" to the layout saved and shown
//   plottext_page_ms, plottext_next_page_ms, ...  PLOTTEXT's first page of
//                       the big garden's layout on the screen, from the last
//                       scale question, and the page after it
// A sample that does not reach its screen in time, a screen that is not the
// one before, a byte after it or a byte count other than the one before
// (for a wait that shows one frame) is an error: the program says what and
// where, and ends with status 1.
#include <sys/stat.h>

#include <cstring>
#include <functional>

#include "bench/big_garden.h"
#include "bench/pty_bench.h"

namespace plot::bench {
namespace {

constexpr int kSamples = 21;
constexpr int kWarmUps = 3;          // passes before the reference screens are taken
constexpr int kSettledQuietMs = 20;  // after a wait of several frames: nothing more comes

// How many frames the host may show for a wait. A module that shows a
// message and pauses before its next screen flushes a frame of its own; the
// host draws it or not depending on when it wakes (with the benchmark's
// pauses of no length), so only the last screen is sure.
enum class Frames : uint8_t { One = 0, Several = 1 };

struct Step {
  std::string keys;
  std::string shows;  // a text of the screen reached
  std::string name;   // the wait's name; empty for a step on the way
  int execs = 0;      // programs started on the way; 0 for a key within a module
  Frames frames = Frames::One;
  std::function<void(const fs::path& disk)> before = {};  // done before the keys are typed
  std::vector<std::string> saves = {};                    // the files of the diskette it saves, changed
};

Step Wait(std::string keys, std::string shows, std::string name, int execs, Frames frames = Frames::One) {
  return {
      .keys = std::move(keys), .shows = std::move(shows), .name = std::move(name), .execs = execs, .frames = frames};
}
// A wait that saves changed files: its floor also saves as many files of
// the same sizes in the same folder, as durably.
Step Saving(Step step, std::vector<std::string> files) {
  step.saves = std::move(files);
  return step;
}
// A step on the way; several keys typed at once may show several frames.
Step Way(std::string keys, std::string shows) {
  return {.keys = std::move(keys), .shows = std::move(shows), .frames = Frames::Several};
}

// A round from one screen back to it, taken over and over in one run of the
// planner; `toStart` leads from MAIN to its first screen.
struct Tour {
  std::string title;
  std::map<std::string, std::string> env;
  std::function<void(const fs::path& disk)> garden;
  std::vector<Step> toStart;
  std::vector<Step> round;
};

// What a step led to in the warm-ups.
struct Reference {
  std::string state;
  std::size_t bytes = 0;                // of the last warm-up
  std::size_t leastBytes = 0;           // of all but the first
  std::vector<std::size_t> savedBytes;  // of each file the step saves
};

// The files of a diskette with their inodes: a save puts a new one in
// place. The floor's own files are left out.
using DiskFiles = std::map<std::string, std::pair<ino_t, std::size_t>>;
DiskFiles FilesOf(const fs::path& disk) {
  DiskFiles files;
  for (const fs::directory_entry& entry : fs::directory_iterator(disk)) {
    const std::string name = entry.path().filename().string();
    struct stat info {};
    if (name.rfind("FLOOR", 0) == 0 || ::lstat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    files[name] = {info.st_ino, static_cast<std::size_t>(info.st_size)};
  }
  return files;
}

// The files new or put in place between the two.
std::vector<std::string> Replaced(const DiskFiles& before, const DiskFiles& after) {
  std::vector<std::string> names;
  for (const auto& [name, file] : after) {
    const auto was = before.find(name);
    if (was == before.end() || was->second.first != file.first) names.push_back(name);
  }
  return names;
}

std::string Listed(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text.empty() ? "none" : text;
}

// The samples of every wait, in the order the waits were first met.
// A wait that saves has two floors: the exec floor and the floor of its own
// path (the exec floor with the same saves); for any other they are one.
struct Waits {
  std::vector<std::string> order;
  std::map<std::string, std::vector<double>> ms, floorMs, execFloorMs, bytes;
  std::map<std::string, bool> saves;
  void Add(const std::string& name, double sample, double floorSample, double execFloorSample, bool saving,
           std::size_t byteCount) {
    if (!ms.count(name)) order.push_back(name);
    ms[name].push_back(sample);
    floorMs[name].push_back(floorSample);
    execFloorMs[name].push_back(execFloorSample);
    saves[name] = saving;
    bytes[name].push_back(static_cast<double>(byteCount));
  }
};

bool Fail(const PtyRun& run, const std::string& what) {
  std::fprintf(stderr, "bench: %s; the screen:\n%s\n", what.c_str(), run.Screen().Text().c_str());
  return false;
}

// The garden of most tours: three vegetables laid out in 250 by 127 feet,
// which PLOTGFX shows at a pixel a foot, so that a bed moved a pixel east
// and back west is where it was, to the digit.
void HomeGarden(const fs::path& disk) {
  WriteFile(disk / "GNAME.GT", "HOME\r\n");
  WriteFile(disk / "HOME.WHR", " 250 , 127 ,1, 1 , 3 , 4 \r\n");
  WriteFile(disk / "HOME.WHT", "BEANS, 4 , 1 , 40 ,Y\r\nCARROTS, 4 , .5 , 30 ,Y\r\nTOMATOES, 4 , 6 , 20 ,Y\r\n");
  WriteFile(disk / "HOME.HOW",
            "BEANS, 0 , 40 , 5 , 7 , 1 \r\nCARROTS, 0 , 30 , 3 , 5 , 1 \r\nTOMATOES, 0 , 20 , 0 , 3 , 1 \r\n");
}

void BigGardenOnDisk(const fs::path& disk) {
  const BigGardenFiles files = BigGardenFilesOf(FiftyVegetables());
  WriteFile(disk / "GNAME.GT", files.gardenName);
  WriteFile(disk / "BIG.WHR", files.description);
  WriteFile(disk / "BIG.WHT", files.chosen);
  WriteFile(disk / "VGLAYTAB.GT", files.layoutChart);
  WriteFile(disk / "VGDIMTAB.GT", files.dimensionChart);
}

bool RunTour(const Tour& tour, Floor& floor, Waits& waits) {
  PtyRun run(kPlanner, 80, 25, tour.env, "", tour.garden);
  const auto display = tour.env.find("PLOT_DISPLAY");
  if (!ToMain(run, 1, display != tour.env.end() && display->second == "mono")) return false;
  for (const Step& step : tour.toStart) {
    run.Key(step.keys);
    if (!run.Screen().Contains(step.shows))
      return Fail(run, tour.title + ": on the way, \"" + step.shows + "\" did not come");
  }
  const std::size_t steps = tour.round.size();
  std::vector<Reference> refs(steps);
  std::vector<std::string> states(steps);
  for (int pass = 0; pass < kWarmUps; ++pass) {
    for (std::size_t i = 0; i < steps; ++i) {
      const Step& step = tour.round[i];
      if (step.before) step.before(run.Disk());
      const DiskFiles before = FilesOf(run.Disk());
      const Burst burst = run.Key(step.keys);
      if (!run.Screen().Contains(step.shows))
        return Fail(run, tour.title + ": \"" + step.shows + "\" did not come after step " + std::to_string(i + 1));
      // A wait saves the files it is said to save, and no other.
      const DiskFiles after = FilesOf(run.Disk());
      if (pass > 0 && !step.name.empty() && Replaced(before, after) != step.saves)
        return Fail(run, tour.title + ": step " + std::to_string(i + 1) + " saves " + Listed(Replaced(before, after)) +
                             ", not " + Listed(step.saves));
      refs[i].savedBytes.clear();
      for (const std::string& name : step.saves) refs[i].savedBytes.push_back(after.at(name).second);
      // The floor's files made before it is timed, as the planner's are.
      if (pass == kWarmUps - 1 && !step.saves.empty() && floor.Save(1, 1, refs[i].savedBytes, run.Disk()) < 0)
        return Fail(run, tour.title + ": the floor's save did not come");
      const std::string state = run.State();
      if (pass == kWarmUps - 1 && state != refs[i].state)
        return Fail(run,
                    tour.title + ": step " + std::to_string(i + 1) + " does not lead to the same screen each time");
      if (pass > 0 && step.frames == Frames::One && refs[i].bytes != 0 && burst.bytes != refs[i].bytes)
        return Fail(run, tour.title + ": step " + std::to_string(i + 1) + " sent " + std::to_string(burst.bytes) +
                             " bytes, before " + std::to_string(refs[i].bytes));
      refs[i].state = state;
      refs[i].bytes = burst.bytes;
      if (pass > 0)
        refs[i].leastBytes = refs[i].leastBytes == 0 ? burst.bytes : std::min(refs[i].leastBytes, burst.bytes);
    }
  }
  for (int sample = 0; sample < kSamples; ++sample) {
    for (std::size_t i = 0; i < steps; ++i) {
      const Step& step = tour.round[i];
      const Reference& ref = refs[i];
      const std::string where = tour.title + ", step " + std::to_string(i + 1) + " (" + step.shows + ")";
      if (step.before) step.before(run.Disk());
      double floorMs = 0, execFloorMs = 0;
      std::size_t stray = 0;
      if (!step.name.empty()) {
        // The floors and the wait each start from a machine left idle, as a
        // user's key finds it.
        if (!run.Quiet(kIdleMs, &stray))
          return Fail(run, where + ": " + std::to_string(stray) + " bytes came before the key");
        execFloorMs = floorMs = step.execs > 0 ? floor.Exec(ref.bytes, step.execs) : floor.Relay(ref.bytes);
        if (floorMs < 0) return Fail(run, where + ": the floor's bytes did not come");
        if (!step.saves.empty()) {
          if (!run.Quiet(kIdleMs, &stray))
            return Fail(run, where + ": " + std::to_string(stray) + " bytes came before the key");
          floorMs = floor.Save(ref.bytes, step.execs, ref.savedBytes, run.Disk());
          if (floorMs < 0) return Fail(run, where + ": the floor's save did not come");
        }
      }
      if (!run.Quiet(step.name.empty() ? 0 : kIdleMs, &stray))
        return Fail(run, where + ": " + std::to_string(stray) + " bytes came before the key");
      Burst burst;
      const std::size_t least = step.frames == Frames::One ? ref.bytes : 1;
      const DiskFiles before = FilesOf(run.Disk());
      if (!run.KeyTo(step.keys, ref.state, least, &burst)) {
        const std::string now = run.State();
        std::size_t at = 0;
        while (at < now.size() && at < ref.state.size() && now[at] == ref.state[at]) ++at;
        return Fail(run, where + ": the screen did not come in time (" + std::to_string(burst.bytes) + " bytes, " +
                             std::to_string(ref.bytes) + " before; the state differs at " + std::to_string(at) + ": " +
                             now.substr(at, 40) + " | " + ref.state.substr(std::min(at, ref.state.size()), 40) + ")");
      }
      if (step.frames == Frames::One && burst.bytes != ref.bytes)
        return Fail(run, where + ": " + std::to_string(burst.bytes) + " bytes, before " + std::to_string(ref.bytes));
      if (step.frames == Frames::Several && !run.Quiet(kSettledQuietMs, &stray))
        return Fail(run, where + ": " + std::to_string(stray) + " bytes came after the screen");
      if (!step.name.empty() && Replaced(before, FilesOf(run.Disk())) != step.saves)
        return Fail(run,
                    where + ": saves " + Listed(Replaced(before, FilesOf(run.Disk()))) + ", not " + Listed(step.saves));
      if (!step.name.empty()) waits.Add(step.name, burst.ms, floorMs, execFloorMs, !step.saves.empty(), burst.bytes);
    }
  }
  return true;
}

// START to MAIN, the ENTER at the title screen: a new planner each time.
bool StartToMain(Floor& floor, Waits& waits) {
  Reference ref;
  for (int sample = -kWarmUps; sample < kSamples; ++sample) {
    PtyRun run(kPlanner, 80, 25, {}, "", HomeGarden);
    if (!run.WaitForText(Spaced("Press ENTER"))) return false;
    run.Settle();
    run.Key("\r");
    if (!run.WaitForText("Useful Features")) return false;
    run.Settle();
    if (sample < 0) {
      const Burst burst = run.Key("\r");
      if (!run.Screen().Contains(kMainMenu)) return Fail(run, "START: MAIN did not come");
      if (sample == -1 && run.State() != ref.state) return Fail(run, "START: MAIN is not the same each time");
      ref.state = run.State();
      ref.bytes = burst.bytes;
      continue;
    }
    if (!run.Quiet(kIdleMs)) return Fail(run, "START: bytes came before the key");
    const double floorMs = floor.Exec(ref.bytes, 1);
    if (floorMs < 0) return Fail(run, "START: the floor's bytes did not come");
    if (!run.Quiet(kIdleMs)) return Fail(run, "START: bytes came before the key");
    Burst burst;
    if (!run.KeyTo("\r", ref.state, ref.bytes, &burst)) return Fail(run, "START: MAIN did not come in time");
    if (burst.bytes != ref.bytes)
      return Fail(run, "START: " + std::to_string(burst.bytes) + " bytes, before " + std::to_string(ref.bytes));
    waits.Add("handover_start_to_main", burst.ms, floorMs, floorMs, false, burst.bytes);
  }
  return true;
}

// MAIN to each module and back, and the saves on the way back.
Tour MainTour() {
  const std::string whereName = Spaced("garden name");
  return {
      .title = "MAIN",
      .env = {},
      .garden = HomeGarden,
      .toStart = {},
      .round =
          {
              Wait("1", whereName, "handover_main_to_where", 1),
              Wait("H", whereName, "key_echo", 0),
              Way("\x7f", whereName),
              Way("!", whereName),
              Wait("\r", kMainMenu, "handover_where_to_main", 1, Frames::Several),
              Way("1", whereName),
              Way("\r", Spaced("7 - All Done")),
              Way("7", Spaced("Type   MORE   and press ENTER")),
              Wait("\r", kMainMenu, "handover_where_saved_to_main", 1, Frames::Several),
              Wait("2", "Currently working on garden HOME", "handover_main_to_what", 1),
              Way("\r", "1 - Choose Vegetables"),
              Way("3", "Type   MORE  and press ENTER"),
              Wait("\r", kMainMenu, "handover_what_saved_to_main", 1, Frames::Several),
              Wait("3", "Currently working on garden HOME", "handover_main_to_plotmenu", 1),
              Way("\r", "    HOW Menu"),
              Wait("4", kMainMenu, "handover_plotmenu_to_main", 1, Frames::Several),
              Wait("4", "CURRENTLY WORKING ON GARDEN HOME", "handover_main_to_season1", 1),
              Wait("\r", "Enter an -S- if you are doing a spring", "handover_season1_to_season2", 1),
              Wait("!", kMainMenu, "handover_season2_to_main", 1, Frames::Several),
              Wait("5", "You do not need to use this option", "handover_main_to_chart", 1),
              Way("\r", "1 - Plant dimension table"),
              Wait("4", kMainMenu, "handover_chart_to_main", 1, Frames::Several),
          },
  };
}

// The chart menu to each chart and back; a chart changed and saved.
Tour ChartTour() {
  const std::string chartMenu = "1 - Plant dimension table";
  const std::string chartIntro = "You do not need to use this option";
  const std::string closing = "Just press ENTER if you were";
  const std::string region = "Please enter the region (1-7)";
  std::vector<Step> round = {
      Wait("1", "Planting Dimensions Chart", "handover_chart_to_dimtab", 1),
      Way("3", closing),
      Wait("\r", chartIntro, "handover_dimtab_to_chart", 1, Frames::Several),
      Way("\r", chartMenu),
      Wait("2", "Garden Layout Parameters", "handover_chart_to_laytab", 1),
      Way("3", closing),
      Wait("\r", chartIntro, "handover_laytab_to_chart", 1, Frames::Several),
      Way("\r", chartMenu),
      Wait("3", region, "handover_chart_to_daytab", 1),
      Way("3", "Region 3"),
      Way("4", closing),
      Wait("\r", chartIntro, "handover_daytab_to_chart", 1, Frames::Several),
      Way("\r", chartMenu),
      Way("3", region),
      Way("3", "Region 3"),
      Way("5", closing),
      Wait("\r", kMainMenu, "handover_daytab_to_main", 1, Frames::Several),
      Way("5", chartIntro),
      Way("\r", chartMenu),
      Way("2", "Garden Layout Parameters"),
      Way("4", closing),
      Wait("\r", kMainMenu, "handover_laytab_saved_to_main", 1, Frames::Several),
      Way("5", chartIntro),
      Way("\r", chartMenu),
  };
  // BEETS, the third vegetable: its rows 30 inches apart, saved, then 15
  // again, saved.
  for (const char* inches : {"30", "15"}) {
    const std::vector<Step> change = {
        Way("1", "Planting Dimensions Chart"),
        Way("1", "Use Cursor Keys and make entries"),
        Way(std::string("\x1b[B\x1b[B\x1b[C\x1b[C\x1b[C\x1b[C\x1b[C") + inches + "\r/", "4 - Return to MAIN MENU"),
        Way("4", closing),
        Saving(Wait("\r", kMainMenu, "handover_dimtab_changed_to_main", 1, Frames::Several), {"VGDIMTAB.GT"}),
        Way("5", chartIntro),
        Way("\r", chartMenu),
    };
    round.insert(round.end(), change.begin(), change.end());
  }
  return {.title = "CHART",
          .env = {},
          .garden = HomeGarden,
          .toStart = {Way("5", chartIntro), Way("\r", chartMenu)},
          .round = round};
}

// The HOW menu to HOW, PLOTGFX, PLOTTEXT and PLOTEDIT, and their ways out.
Tour LayoutTour() {
  const std::string garden = "Currently working on garden HOME";
  const std::string howMenu = "    HOW Menu";
  const std::string plotGfx = Spaced("Do an option (Press  O  to see options)");
  const std::string plotText = Spaced("Press a  P  to show data on printer");
  const std::string plotEdit = Spaced("F  to return to HOW MENU?");
  const std::string vegName = Spaced("Enter Veg name (or X to exit):?");
  const std::string xStart = Spaced("Xstart:");  // the status lines after a function
  const std::vector<Step> toHowMenu = {Way("3", garden), Way("\r", howMenu)};
  std::vector<Step> round = {
      Wait("1", "We did a Layout in a previous session", "handover_plotmenu_to_how", 1),
      Wait("Y", garden, "handover_how_to_plotmenu", 1, Frames::Several),
      Way("\r", howMenu),
      Way("1", "We did a Layout in a previous session"),
      Wait("!", kMainMenu, "handover_how_to_main", 1, Frames::Several),
  };
  auto add = [&](std::vector<Step> steps) { round.insert(round.end(), steps.begin(), steps.end()); };
  add(toHowMenu);
  add({Wait("2", plotGfx, "handover_plotmenu_to_plotgfx_braille", 1, Frames::Several),
       Wait("!", kMainMenu, "handover_plotgfx_to_main", 1, Frames::Several)});
  add(toHowMenu);
  add({Way("2", plotGfx), Wait("P", plotText, "handover_plotgfx_to_plottext", 1, Frames::Several),
       Wait("R", garden, "handover_plottext_to_plotmenu", 1, Frames::Several), Way("\r", howMenu),
       Wait("3", plotText, "handover_plotmenu_to_plottext", 1),
       Wait("!", kMainMenu, "handover_plottext_to_main", 1, Frames::Several)});
  add(toHowMenu);
  add({Way("3", plotText), Wait("M", plotEdit, "handover_plottext_to_plotedit", 1, Frames::Several), Way("!", plotEdit),
       Wait("\r", kMainMenu, "handover_plotedit_to_main", 1, Frames::Several)});
  add(toHowMenu);
  add({Way("3", plotText), Way("M", plotEdit), Way("F", plotEdit),
       Wait("\r", kMainMenu, "handover_plotedit_to_plotsync_to_main", 2, Frames::Several)});
  add(toHowMenu);
  // "D" and "X": nothing changed, but the layout is saved and PLOTSYNC runs.
  add({Way("2", plotGfx), Way("D", vegName), Way("X\r", xStart),
       Wait("F", kMainMenu, "handover_plotgfx_to_plotsync_to_main", 2, Frames::Several)});
  add(toHowMenu);
  // BEANS moved a pixel east and saved, then back west.
  for (const char* key : {"\x1b[C", "\x1b[D"}) {
    add({Way("2", plotGfx), Way("M", vegName), Way("BEANS\r", Spaced("Move ULC with Cursor Keys")),
         Way(std::string(key) + "/", Spaced("Move LRC with Cursor Keys")),
         Way("/", Spaced("Press a Y to revise, ENTER if OK")), Way("\r", vegName), Way("X\r", xStart),
         Saving(Wait("F", kMainMenu, "handover_plotgfx_moved_to_plotsync_to_main", 2, Frames::Several), {"HOME.HOW"})});
    add(toHowMenu);
  }
  return {.title = "HOW menu", .env = {}, .garden = HomeGarden, .toStart = toHowMenu, .round = round};
}

// PLOTMENU to PLOTGFX and PLOTGFX to MAIN with a pixel protocol or cell art.
Tour PlotGfxTour(const std::string& mode) {
  const std::string garden = "Currently working on garden HOME";
  const std::vector<Step> toHowMenu = {Way("3", garden), Way("\r", "    HOW Menu")};
  std::vector<Step> round = {Wait("2", Spaced("Do an option (Press  O  to see options)"),
                                  "handover_plotmenu_to_plotgfx_" + mode, 1, Frames::Several),
                             Wait("!", kMainMenu, "handover_plotgfx_to_main_" + mode, 1, Frames::Several)};
  round.insert(round.end(), toHowMenu.begin(), toHowMenu.end());
  return {.title = "PLOTGFX " + mode,
          .env = {{"PLOT_GRAPHICS", mode}},
          .garden = HomeGarden,
          .toStart = toHowMenu,
          .round = round};
}

// The hand-overs only some gardens and displays have: PLOTGFX on a
// monochrome display, which says it cannot draw there and goes back to
// PLOTMENU, and SEASON1 for a garden without vegetables, which goes back to
// MAIN.
Tour MonoTour() {
  const std::string garden = "Currently working on garden HOME";
  return {.title = "mono",
          .env = {{"PLOT_DISPLAY", "mono"}},
          .garden = HomeGarden,
          .toStart = {Way("3", garden), Way("\r", "    HOW Menu")},
          .round = {Wait("2", garden, "handover_plotmenu_to_plotgfx_to_plotmenu_mono", 2, Frames::Several),
                    Way("\r", "    HOW Menu")}};
}

Tour NoVegetablesTour() {
  return {.title = "no vegetables",
          .env = {},
          .garden =
              [](const fs::path& disk) {
                WriteFile(disk / "GNAME.GT", "BARE\r\n");
                WriteFile(disk / "BARE.WHR", " 40 , 30 ,1, 1 , 3 , 4 \r\n");
              },
          .toStart = {},
          .round = {Way("4", "CURRENTLY WORKING ON GARDEN BARE"),
                    Wait("\r", kMainMenu, "handover_season1_without_vegetables_to_main", 1, Frames::Several)}};
}

// HOW's whole run on the big garden, a new garden each time: from PLOTMENU's
// "1" to the layout saved and on the screen, which waits for ENTER after the
// lines of the vegetables it skipped; then the way back to PLOTMENU.
Tour HowRunTour() {
  const std::string garden = "Currently working on garden BIG";
  Step run = Saving(Wait("1", "Press ENTER to continue", "how_run", 1, Frames::Several), {"BIG.HOW"});
  run.before = [](const fs::path& disk) { fs::remove(disk / "BIG.HOW"); };
  return {.title = "HOW run",
          .env = {},
          .garden = BigGardenOnDisk,
          .toStart = {Way("3", garden), Way("\r", "    HOW Menu")},
          .round = {run, Wait("\r", garden, "handover_how_saved_to_plotmenu", 1, Frames::Several),
                    Way("\r", "    HOW Menu")}};
}

// A page of PLOTTEXT's plot of the big garden's layout on the screen.
Tour PlotTextTour() {
  const std::string garden = "Currently working on garden BIG";
  const std::string plotText = Spaced("Press a  P  to show data on printer");
  const std::string page = "PRESS RETURN TO CONTINUE?";
  return {.title = "PLOTTEXT page",
          .env = {},
          .garden = BigGardenOnDisk,
          .toStart = {Way("3", garden), Way("\r", "    HOW Menu"), Way("1", "Press ENTER to continue"),
                      Way("\r", garden), Way("\r", "    HOW Menu")},
          .round = {
              Way("3", plotText),
              Way("S", Spaced("Press a  Y  to print planting data")),
              Way("N", Spaced("Press a  Y  to produce a layout")),
              Way("Y", Spaced("ENTER YOUR SCREEN WIDTH (COLS):")),
              Way("80\r", "Enter Feet per SCREEN width"),
              Way("\r", "Enter feet per  20  lines"),
              Wait("\r", page, "plottext_page", 0, Frames::Several),
              Wait("\r", page, "plottext_next_page", 0),
              // A key waiting when the next page starts ends the plot.
              Way("\rx", "Press a  P  to show data on printer"),
              Way("R", garden),
              Way("\r", "    HOW Menu"),
          }};
}

}  // namespace
}  // namespace plot::bench

// With an argument, only the tours whose title starts with it ("START" for
// the start).
int main(int argc, char** argv) {
  using namespace plot::bench;
  const std::string only = argc > 1 ? argv[1] : "";
  auto chosen = [&](const std::string& title) { return title.rfind(only, 0) == 0; };
  Results results;
  Waits waits;
  bool ok = true;
  {
    Floor floor;
    if (!floor.Ready()) return 1;
    if (chosen("START")) ok = StartToMain(floor, waits) && ok;
    for (const Tour& tour : {MainTour(), ChartTour(), LayoutTour(), PlotGfxTour("halfblock"), PlotGfxTour("kitty"),
                             PlotGfxTour("sixel"), MonoTour(), NoVegetablesTour(), HowRunTour(), PlotTextTour()})
      if (chosen(tour.title)) ok = RunTour(tour, floor, waits) && ok;
  }
  double worst = 0, worstExec = 0, median = -1;
  std::string worstName, worstExecName;
  std::vector<double> ratios;
  for (const std::string& name : waits.order) {
    results.Paired(name, "", waits.ms[name], waits.floorMs[name]);
    const double ms = Median(waits.ms[name]);
    const double execFloorMs = Median(waits.execFloorMs[name]);
    if (waits.saves[name]) {
      std::printf("  %-44s exec floor %.3f ms (%.3f-%.3f)\n", "", execFloorMs, SpreadOf(waits.execFloorMs[name]).least,
                  SpreadOf(waits.execFloorMs[name]).most);
      results.Add(name + "_exec_floor_ms", execFloorMs, "ms");
      results.Add(name + "_exec_ratio", ms / execFloorMs, "ratio", 2);
    }
    std::printf("  %-44s %zu bytes (%zu-%zu)\n", "", static_cast<std::size_t>(Median(waits.bytes[name])),
                static_cast<std::size_t>(SpreadOf(waits.bytes[name]).least),
                static_cast<std::size_t>(SpreadOf(waits.bytes[name]).most));
    if (name.rfind("handover_", 0) != 0) continue;
    const double ratio = ms / Median(waits.floorMs[name]);
    ratios.push_back(ratio);
    if (ratio > worst) worst = ratio, worstName = name;
    if (ms / execFloorMs > worstExec) worstExec = ms / execFloorMs, worstExecName = name;
  }
  median = Median(ratios);
  if (waits.ms.count("handover_main_to_where")) {
    const double ms = Median(waits.ms["handover_main_to_where"]);
    const double floorMs = Median(waits.floorMs["handover_main_to_where"]);
    results.Add("handover_floor_ms", floorMs, "ms");
    results.Add("handover_ms", ms, "ms");
    results.Add("handover_ratio", ms / floorMs, "ratio", 2);
  }
  if (!worstName.empty()) std::printf("  the worst hand-over: %s\n", worstName.c_str());
  if (!worstExecName.empty()) std::printf("  the worst against the exec floor: %s\n", worstExecName.c_str());
  results.Add("handover_worst_ratio", worst, "ratio", 2);
  results.Add("handover_worst_exec_ratio", worstExec, "ratio", 2);
  results.Add("handover_median_ratio", median, "ratio", 2);
  results.Print();
  return ok ? 0 : 1;
}
