// The host's benchmarks, measured end to end: the real host and module
// programs run in a pseudo-terminal, keys are typed, and what comes back is
// counted and timed to its last byte (a frame is whole when the terminal
// then stays quiet). The results are printed last as "name: value unit":
//   handover_floor_ms   a key, a tiny program started, 2000 bytes back (median)
//   handover_ms         a key at MAIN to WHERE's first screen (median)
//   handover_ratio      the two against each other
//   where_to_main_bytes_160x50  WHERE back to MAIN in a 160x50 terminal
//   region_prompt_key_bytes_*   one digit typed at the region map's prompt
//   cursor_pixel_move_bytes_*   one pixel changed on a graphics screen
//   full_redraw_bytes   MAIN drawn afresh in an 80x25 terminal
//   gfx_frame_ms_*      a key to a whole new graphics screen shown (median)
//   gfx_pixel_frame_ms_*  a key to one changed pixel shown (median)
//   key_echo_floor_ms   a key to 8 bytes back from a program that answers at
//                       once: the terminal's own part of the times above
//   gfx_render_ms_*, gfx_pixel_render_ms_*  the host's own work for those
//                       frames: the presenter alone on the same screens
//   plotgfx_cursor_move_bytes_*, plotgfx_cursor_move_ms_*  PLOTGFX's cross
//                       cursor moved one pixel by a cursor key (median)
//   plotgfx_cursor_15_keys_ms_*  fifteen cursor keys typed at once, to the
//                       last byte of the cross in its place
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/programs/busy_picture.h"
#include "platform/host/headless.h"
#include "platform/host/presenter.h"
#include "tests/host/vt_screen.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kQuietMs = 60;      // no byte for this long: the frame is whole
constexpr int kWaitMs = 10000;    // bound on waiting for a screen
constexpr int kSamples = 31;
constexpr int kHandOverSamples = 51;  // the ratio wants the steadier medians

const std::string kSystemModules = PLOT_SYSTEM_MODULES_DIR;
const std::string kBenchModules = PLOT_BENCH_MODULES_DIR;
const std::string kPlanner = PLOT_PLANNER_PROGRAM;
const std::string kFloor = PLOT_FLOOR_PROGRAM;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? -1 : values[values.size() / 2];
}

// What came back for a key: its bytes, and the time to the last of them.
struct Burst {
  std::size_t bytes = 0;
  double ms = 0;
};

// A program in a pseudo-terminal, with a diskette and log of its own.
class PtyRun {
 public:
  PtyRun(const std::string& program, int cols, int rows, std::map<std::string, std::string> env,
         const std::string& modules = kSystemModules, const std::string& argument = "")
      : screen_(cols, rows) {
    char pattern[] = "/tmp/plot-bench-XXXXXX";
    if (::mkdtemp(pattern)) root_ = pattern;
    fs::create_directories(root_ / "disk");
    std::map<std::string, std::string> all = {
        {"PLOT_MODULES", modules},     {"PLOT_DISK", (root_ / "disk").string()},
        {"PLOT_PAUSE_US", "0"},        {"XDG_STATE_HOME", (root_ / "state").string()},
        {"TERM", "xterm-256color"},    {"COLORTERM", "truecolor"},
        {"PLOT_GRAPHICS", "braille"},  {"TMUX", ""},
        {"NO_COLOR", ""},              {"PLOT_DISPLAY", ""},
        {"PLOT_MACHINE_FD", ""},
    };
    for (const auto& [name, value] : env) all[name] = value;
    winsize size = Size(cols, rows);
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      for (const auto& [name, value] : all) {
        if (value.empty()) ::unsetenv(name.c_str());
        else ::setenv(name.c_str(), value.c_str(), 1);
      }
      char* argv[] = {const_cast<char*>(program.c_str()), argument.empty() ? nullptr : const_cast<char*>(argument.c_str()),
                      nullptr};
      ::execv(program.c_str(), argv);
      ::_exit(127);
    }
  }
  ~PtyRun() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    if (master_ >= 0) ::close(master_);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  bool Started() const { return pid_ > 0; }

  bool WaitForText(const std::string& text) {
    auto deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
    while (!screen_.Contains(text)) {
      if (Clock::now() >= deadline || !ReadSome(20)) {
        if (Clock::now() >= deadline) {
          std::fprintf(stderr, "bench: \"%s\" did not come; the screen:\n%s\n", text.c_str(), screen_.Text().c_str());
          return false;
        }
      }
    }
    return true;
  }

  // Types the bytes and reads until the terminal stays quiet.
  Burst Key(const std::string& bytes) {
    const auto start = Clock::now();
    [[maybe_unused]] ssize_t n = ::write(master_, bytes.data(), bytes.size());
    return Settle(start);
  }

  // Reads until nothing comes for a while: what came since `start`.
  Burst Settle(Clock::time_point start = Clock::now()) {
    Burst burst;
    auto last = start;
    for (;;) {
      std::size_t got = 0;
      if (!ReadSome(kQuietMs, &got)) break;
      burst.bytes += got;
      last = lastRead_;
    }
    burst.ms = std::chrono::duration<double, std::milli>(last - start).count();
    return burst;
  }

  Burst Resize(int cols, int rows) {
    const auto start = Clock::now();
    winsize size = Size(cols, rows);
    ::ioctl(master_, TIOCSWINSZ, &size);
    screen_.Resize(cols, rows);
    return Settle(start);
  }

  const plot::testing::VtScreen& Screen() const { return screen_; }

 private:
  // Cells of 10x20 pixels, for sixel pictures.
  static winsize Size(int cols, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(cols);
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_xpixel = static_cast<unsigned short>(cols * 10);
    size.ws_ypixel = static_cast<unsigned short>(rows * 20);
    return size;
  }

  bool ReadSome(int timeoutMs, std::size_t* count = nullptr) {
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    char buffer[65536];
    ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    lastRead_ = Clock::now();
    screen_.Feed(std::string(buffer, static_cast<std::size_t>(n)));
    if (count) *count = static_cast<std::size_t>(n);
    return true;
  }

  fs::path root_;
  pid_t pid_ = -1;
  int master_ = -1;
  Clock::time_point lastRead_;
  plot::testing::VtScreen screen_;
};

// Graphics-mode text shows each character in the first of its cells.
std::string Spaced(const std::string& text, int gap = 1) {
  std::string out;
  for (char c : text) {
    out.push_back(c);
    out.append(static_cast<std::size_t>(gap), ' ');
  }
  out.resize(out.size() - static_cast<std::size_t>(gap));
  return out;
}

// From START to MAIN: the title picture, the title screen, the menu.
bool ToMain(PtyRun& run, int gap = 1) {
  if (!run.WaitForText(Spaced("Press ENTER", gap))) return false;
  run.Settle();
  run.Key("\r");
  if (!run.WaitForText("Useful Features")) return false;
  run.Settle();
  run.Key("\r");
  if (!run.WaitForText("1 - Describe WHERE you live")) return false;
  run.Settle();
  return true;
}

struct Results {
  std::vector<std::pair<std::string, std::string>> lines;
  void Add(const std::string& name, double value, const char* unit, int decimals = 3) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f %s", decimals, value, unit);
    lines.emplace_back(name, text);
  }
  void Bytes(const std::string& name, std::size_t bytes) { lines.emplace_back(name, std::to_string(bytes) + " bytes"); }
};

// The floor program: a process started for each key, or an answer at once.
class Floor {
 public:
  explicit Floor(bool echo) : echo_(echo), run_(kFloor, 80, 25, {}, kSystemModules, echo ? "echo" : "") {
    ready_ = run_.WaitForText("ready");
    run_.Settle();
  }
  ~Floor() { run_.Key("q"); }
  // One key's time; -1 when the bytes did not come.
  double Sample() {
    Burst burst = run_.Key("k");
    return ready_ && burst.bytes == (echo_ ? 8u : 2000u) ? burst.ms : -1;
  }

 private:
  bool echo_;
  PtyRun run_;
  bool ready_ = false;
};

// A key at MAIN to WHERE's first screen, back to MAIN each time, taken in
// turn with the floor so that both see the machine as busy; then MAIN drawn
// afresh after the terminal changed size and back.
bool HandOverAndRedraw(Results& results) {
  Floor floor(false);
  PtyRun run(kPlanner, 80, 25, {});
  if (!ToMain(run)) return false;
  std::vector<double> times, floorTimes;
  for (int i = 0; i < kHandOverSamples; ++i) {
    floorTimes.push_back(floor.Sample());
    if (floorTimes.back() < 0) return false;
    Burst burst = run.Key("1");
    if (!run.Screen().Contains(Spaced("garden name"))) {
      std::fprintf(stderr, "bench: WHERE's first screen is not whole:\n%s\n", run.Screen().Text().c_str());
      return false;
    }
    times.push_back(burst.ms);
    run.Key("!");
    run.Key("\r");
    if (!run.WaitForText("1 - Describe WHERE you live")) return false;
    run.Settle();
  }
  const double handover = Median(times);
  const double floorMs = Median(floorTimes);
  results.Add("handover_floor_ms", floorMs, "ms");
  results.Add("handover_ms", handover, "ms");
  results.Add("handover_ratio", handover / floorMs, "ratio", 2);
  run.Resize(100, 30);
  Burst redraw = run.Resize(80, 25);
  if (!run.Screen().Contains("1 - Describe WHERE you live")) return false;
  results.Bytes("full_redraw_bytes", redraw.bytes);
  return true;
}

bool WhereToMain(Results& results) {
  PtyRun run(kPlanner, 160, 50, {});
  if (!ToMain(run, 3)) return false;
  run.Key("1");
  run.Key("!");
  Burst back = run.Key("\r");
  if (!run.Screen().Contains("1 - Describe WHERE you live")) return false;
  results.Bytes("where_to_main_bytes_160x50", back.bytes);
  return true;
}

bool RegionPromptKey(Results& results, const char* mode) {
  PtyRun run(kPlanner, 80, 25, {{"PLOT_GRAPHICS", mode}});
  if (!ToMain(run)) return false;
  run.Key("1");
  for (const char* answer : {"Plot1\r", "50\r", "40\r", "1\r", "1\r"}) run.Key(answer);
  if (!run.Screen().Contains(Spaced("Region of the US"))) {
    std::fprintf(stderr, "bench: no region prompt:\n%s\n", run.Screen().Text().c_str());
    return false;
  }
  std::vector<double> sizes;
  for (int i = 0; i < 5; ++i) {
    sizes.push_back(static_cast<double>(run.Key("3").bytes));
    run.Key("\x7f");
  }
  results.Bytes(std::string("region_prompt_key_bytes_") + mode, static_cast<std::size_t>(Median(sizes)));
  return true;
}

bool GraphicsFrames(Results& results, const char* mode, double* pixelMs) {
  PtyRun run(kBenchModules + "/BENCHMOD.GT", 80, 25, {{"PLOT_GRAPHICS", mode}}, kBenchModules);
  if (!run.WaitForText("bench ready")) return false;
  run.Settle();
  run.Key("g");
  std::vector<double> full, pixel, bytes;
  for (int i = 0; i < 15; ++i) full.push_back(run.Key("f").ms);
  for (int i = 0; i < kSamples; ++i) {
    Burst burst = run.Key("p");
    pixel.push_back(burst.ms);
    bytes.push_back(static_cast<double>(burst.bytes));
  }
  results.Bytes(std::string("cursor_pixel_move_bytes_") + mode, static_cast<std::size_t>(Median(bytes)));
  results.Add(std::string("gfx_frame_ms_") + mode, Median(full), "ms");
  results.Add(std::string("gfx_pixel_frame_ms_") + mode, Median(pixel), "ms");
  *pixelMs = std::max(*pixelMs, Median(pixel));
  return true;
}

// PLOTGFX on a small garden, its cross cursor at a bed's corner: one pixel
// a key, east and back west, and then keys typed ahead.
bool PlotGfxCursor(Results& results, const char* mode) {
  const fs::path disk = fs::temp_directory_path() / ("plot-bench-plotgfx-" + std::to_string(::getpid()));
  fs::create_directories(disk);
  auto write = [&](const char* name, const char* text) { std::ofstream(disk / name, std::ios::binary) << text; };
  write("GNAME.GT", "HOME\r\n");
  write("HOME.WHR", " 50 , 25.4 ,1, 1 , 3 , 4 \r\n");
  write("HOME.HOW", "BEANS, 10 , 25 , 5 , 9 , 2 \r\nCARROTS, 0 , 15 , 12 , 16 , 4 \r\n");
  write("VGDIMTAB.GT", "BEANS, 18 , 1 ,LB, 1 , 24 , 6 \r\nCARROTS, 10 , 1 ,OZ, .5 , 12 , 2 \r\n");
  bool ok = false;
  {
    PtyRun run(kSystemModules + "/PLOTGFX.GT", 80, 25, {{"PLOT_GRAPHICS", mode}, {"PLOT_DISK", disk.string()}});
    if (run.WaitForText(Spaced("Do an option"))) {
      run.Settle();
      run.Key("M");
      run.Key("BEANS\r");
      if (run.WaitForText(Spaced("Move ULC with Cursor Keys"))) {
        run.Settle();
        std::vector<double> bytes, ms;
        for (int i = 0; i < kSamples; ++i) {
          const Burst burst = run.Key(i % 2 == 0 ? "\x1b[C" : "\x1b[D");
          bytes.push_back(static_cast<double>(burst.bytes));
          ms.push_back(burst.ms);
        }
        std::string ahead;
        for (int i = 0; i < 15; ++i) ahead += "\x1b[C";
        const Burst typedAhead = run.Key(ahead);
        results.Bytes(std::string("plotgfx_cursor_move_bytes_") + mode, static_cast<std::size_t>(Median(bytes)));
        results.Add(std::string("plotgfx_cursor_move_ms_") + mode, Median(ms), "ms");
        results.Add(std::string("plotgfx_cursor_15_keys_ms_") + mode, typedAhead.ms, "ms");
        ok = true;
      }
    }
  }
  std::error_code ignored;
  fs::remove_all(disk, ignored);
  return ok;
}

// The presenter alone: a whole new picture, and one pixel changed, on the
// screens BENCHMOD.GT draws (median of many frames).
void RenderTimes(Results& results, plot::GraphicsStyle style, const char* mode, double* pixelMs) {
  plot::HeadlessPc pc;
  plot::Console& con = pc.pc().console;
  con.GraphicsMode(true);
  plot::TerminalCaps caps;
  caps.colours = plot::ColourMode::Direct;
  caps.graphics = style;
  caps.cellWidthPx = 10;
  caps.cellHeightPx = 20;
  plot::TerminalPresenter presenter(caps, 80, 25);
  auto render = [&] {
    std::string out;
    const auto start = Clock::now();
    presenter.Render(pc.machine(), out);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  std::vector<double> full, pixel;
  for (int i = 0; i < 40; ++i) {
    plot::bench::BusyPicture(con, i % 8);
    full.push_back(render());
  }
  for (int i = 0; i < 2000; ++i) {
    plot::bench::TogglePixel(con, i % 2 == 0);
    pixel.push_back(render());
  }
  results.Add(std::string("gfx_render_ms_") + mode, Median(full), "ms");
  results.Add(std::string("gfx_pixel_render_ms_") + mode, Median(pixel), "ms");
  *pixelMs = std::max(*pixelMs, Median(pixel));
}

}  // namespace

int main() {
  Results results;
  bool ok = true;
  ok = HandOverAndRedraw(results) && ok;
  ok = WhereToMain(results) && ok;
  for (const char* mode : {"braille", "kitty", "sixel"}) ok = RegionPromptKey(results, mode) && ok;
  double pixelMs = 0;
  for (const char* mode : {"braille", "halfblock", "kitty", "sixel"}) ok = GraphicsFrames(results, mode, &pixelMs) && ok;
  results.Add("gfx_pixel_frame_ms", pixelMs, "ms");
  for (const char* mode : {"braille", "halfblock", "kitty", "sixel"}) ok = PlotGfxCursor(results, mode) && ok;
  {
    Floor echo(true);
    std::vector<double> times;
    for (int i = 0; i < kSamples; ++i) times.push_back(echo.Sample());
    ok = *std::min_element(times.begin(), times.end()) >= 0 && ok;
    results.Add("key_echo_floor_ms", Median(times), "ms");
  }
  double renderMs = 0;
  const std::pair<plot::GraphicsStyle, const char*> styles[] = {{plot::GraphicsStyle::Braille, "braille"},
                                                                {plot::GraphicsStyle::HalfBlock, "halfblock"},
                                                                {plot::GraphicsStyle::Kitty, "kitty"},
                                                                {plot::GraphicsStyle::Sixel, "sixel"}};
  for (const auto& [style, mode] : styles) RenderTimes(results, style, mode, &renderMs);
  results.Add("gfx_pixel_render_ms", renderMs, "ms");
  for (const auto& [name, value] : results.lines) std::printf("%s: %s\n", name.c_str(), value.c_str());
  return ok ? 0 : 1;
}
