#pragma once

// What the end-to-end benchmarks share: a program run in a pseudo-terminal
// with a diskette of its own, keys typed, what comes back read through the
// tests' terminal model and timed to its last byte; the floor program that
// takes the same paths with nothing to do; the result lines.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/host/vt_screen.h"

namespace plot::bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline constexpr int kQuietMs = 60;    // no byte for this long: what was on its way has come
inline constexpr int kWaitMs = 10000;  // bound on waiting for a screen
// Idle before each sample of a wait and of its floor, so that both start from
// a machine at rest whatever came before them.
inline constexpr int kIdleMs = 20;

inline const std::string kSystemModules = PLOT_SYSTEM_MODULES_DIR;
inline const std::string kPlanner = PLOT_PLANNER_PROGRAM;
inline const std::string kFloor = PLOT_FLOOR_PROGRAM;

inline double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The median, the least and the most of some samples.
struct Spread {
  double median = -1, least = -1, most = -1;
};
inline Spread SpreadOf(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  return {values[values.size() / 2], values.front(), values.back()};
}
inline double Median(const std::vector<double>& values) { return SpreadOf(values).median; }

// What came back for a key: its bytes, and the time to the last of them.
struct Burst {
  std::size_t bytes = 0;
  double ms = 0;
};

// Everything a terminal shows, as one string to compare: the text and
// colours of every cell, the cursor where it shows, the kitty picture's pixels and, with
// `sixel`, the sixel pixels.
inline std::string ScreenState(const testing::VtScreen& screen, bool sixel) {
  std::string state;
  state.reserve(static_cast<std::size_t>(screen.Cols() * screen.Rows()) * 12);
  for (int r = 0; r < screen.Rows(); ++r) {
    for (int c = 0; c < screen.Cols(); ++c) {
      const testing::VtCell& cell = screen.Cell(r, c);
      state.append(reinterpret_cast<const char*>(&cell.ch), sizeof cell.ch);
      // A blank shows its background alone (testing::LookAlike).
      if (!cell.image && cell.ch == U' ' && !cell.underline && !cell.reverse) {
        state += cell.bg + ";";
        continue;
      }
      state += cell.fg + "/" + cell.bg;
      state.push_back(static_cast<char>('0' + (cell.bold ? 1 : 0) + (cell.underline ? 2 : 0) + (cell.reverse ? 4 : 0) +
                                        (cell.blink ? 8 : 0) + (cell.image ? 16 : 0)));
    }
  }
  // A hidden cursor is wherever the last bytes left it.
  state += screen.CursorVisible()
               ? "cursor " + std::to_string(screen.CursorRow()) + "," + std::to_string(screen.CursorCol())
               : std::string("cursor hidden");
  uint64_t hash = 1469598103934665603ull;
  auto mix = [&](uint64_t value) { hash = (hash ^ value) * 1099511628211ull; };
  const testing::KittyPicture& kitty = screen.Kitty();
  if (kitty.shown) {
    mix(static_cast<uint64_t>(kitty.row * 1000 + kitty.col));
    for (uint8_t byte : kitty.rgb) mix(byte);
  }
  if (sixel) {
    for (int y = 0; y < screen.Rows() * screen.CellHeightPx(); ++y)
      for (int x = 0; x < screen.Cols() * screen.CellWidthPx(); ++x)
        mix(static_cast<uint64_t>(screen.SixelPixel(x, y) + 1));
  }
  state += " pixels " + std::to_string(hash);
  return state;
}

// A program in a pseudo-terminal, with a diskette and a log of its own (or
// the diskette named by PLOT_DISK in `env`).
class PtyRun {
 public:
  // `prepare` puts files on the diskette before the program starts.
  PtyRun(const std::string& program, int cols, int rows, const std::map<std::string, std::string>& env,
         const std::string& argument = "", const std::function<void(const fs::path& disk)>& prepare = {})
      : screen_(cols, rows) {
    char pattern[] = "/tmp/plot-bench-XXXXXX";
    if (::mkdtemp(pattern)) root_ = pattern;
    fs::create_directories(root_ / "disk");
    std::map<std::string, std::string> all = {
        {"PLOT_MODULES", kSystemModules},
        {"PLOT_DISK", (root_ / "disk").string()},
        {"PLOT_PAUSE_US", "0"},
        {"XDG_STATE_HOME", (root_ / "state").string()},
        {"TERM", "xterm-256color"},
        {"COLORTERM", "truecolor"},
        {"PLOT_GRAPHICS", "braille"},
        {"TMUX", ""},
        {"NO_COLOR", ""},
        {"PLOT_DISPLAY", ""},
        {"PLOT_MACHINE_FD", ""},
    };
    for (const auto& [name, value] : env) all[name] = value;
    disk_ = all["PLOT_DISK"];
    if (prepare) prepare(disk_);
    sixel_ = all["PLOT_GRAPHICS"] == "sixel";
    winsize size = Size(cols, rows);
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      for (const auto& [name, value] : all) {
        if (value.empty()) ::unsetenv(name.c_str());
        else ::setenv(name.c_str(), value.c_str(), 1);
      }
      char* argv[] = {const_cast<char*>(program.c_str()),
                      argument.empty() ? nullptr : const_cast<char*>(argument.c_str()), nullptr};
      ::execv(program.c_str(), argv);
      ::_exit(127);
    }
    if (master_ >= 0) {
      ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
      reader_ = std::thread([this] { Receive(); });
    }
  }
  ~PtyRun() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      ending_ = true;
    }
    if (reader_.joinable()) reader_.join();
    if (master_ >= 0) ::close(master_);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;

  bool Started() const { return pid_ > 0; }
  const fs::path& Disk() const { return disk_; }

  bool WaitForText(const std::string& text) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
    while (!screen_.Contains(text)) {
      if (Clock::now() >= deadline) {
        std::fprintf(stderr, "bench: \"%s\" did not come; the screen:\n%s\n", text.c_str(), screen_.Text().c_str());
        return false;
      }
      ReadSome(20);
    }
    return true;
  }

  // Types the bytes and reads until the terminal stays quiet.
  Burst Key(const std::string& bytes) {
    const auto start = Clock::now();
    Type(bytes);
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
    burst.ms = Millis(last - start);
    return burst;
  }

  // Types the bytes and reads until the terminal shows `state` (ScreenState)
  // with at least `bytes` bytes come: the time to the byte that completed
  // it. False when that does not happen within the bound.
  bool KeyTo(const std::string& keys, const std::string& state, std::size_t bytes, Burst* burst) {
    return KeyUntil(keys, burst, [&] { return burst->bytes >= bytes && State() == state; });
  }

  // Types the bytes and reads until `count` bytes came: the time to the last.
  bool KeyFor(const std::string& keys, std::size_t count, Burst* burst) {
    return KeyUntil(keys, burst, [&] { return burst->bytes >= count; });
  }

  // True when no byte comes for `ms`; the bytes that did come are counted.
  bool Quiet(int ms, std::size_t* came = nullptr) {
    std::size_t got = 0, total = 0;
    while (ReadSome(ms, &got)) total += got;
    if (came) *came = total;
    return total == 0;
  }

  Burst Resize(int cols, int rows) {
    const auto start = Clock::now();
    winsize size = Size(cols, rows);
    ::ioctl(master_, TIOCSWINSZ, &size);
    screen_.Resize(cols, rows);
    return Settle(start);
  }

  std::string State() const { return ScreenState(screen_, sixel_); }
  const testing::VtScreen& Screen() const { return screen_; }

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

  bool KeyUntil(const std::string& keys, Burst* burst, const std::function<bool()>& done) {
    const auto start = Clock::now();
    Type(keys);
    *burst = {};
    auto last = start;
    const auto deadline = start + std::chrono::milliseconds(kWaitMs);
    while (!done()) {
      std::size_t got = 0;
      if (!ReadSome(static_cast<int>(std::max<double>(1, Millis(deadline - Clock::now()))), &got)) {
        if (Clock::now() >= deadline) return false;
        continue;
      }
      burst->bytes += got;
      last = lastRead_;
    }
    burst->ms = Millis(last - start);
    return true;
  }

  void Type(const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
      const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
      if (n > 0) done += static_cast<std::size_t>(n);
      else if (n < 0 && errno != EAGAIN && errno != EINTR) return;
    }
  }

  // The reader: takes the bytes as they come and notes when, so that the
  // time of a byte is when it came, whatever the terminal model was doing.
  void Receive() {
    char buffer[65536];
    for (;;) {
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (ending_) return;
      }
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      std::string bytes;
      bool closed = false;
      for (;;) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) {
          bytes.append(buffer, static_cast<std::size_t>(n));
          continue;
        }
        closed = n == 0 || (errno != EAGAIN && errno != EINTR);
        break;
      }
      const Clock::time_point now = Clock::now();
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!bytes.empty()) {
          received_ += bytes;
          receivedAt_ = now;
        }
      }
      if (!bytes.empty()) came_.notify_one();
      if (closed) return;
    }
  }

  // Waits up to timeoutMs for bytes, then gives all that came to the
  // terminal model; the time of the last of them is lastRead_.
  bool ReadSome(int timeoutMs, std::size_t* count = nullptr) {
    std::string bytes;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (!came_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !received_.empty(); }))
        return false;
      bytes.swap(received_);
      lastRead_ = receivedAt_;
    }
    screen_.Feed(bytes);
    if (count) *count = bytes.size();
    return true;
  }

  fs::path root_;
  fs::path disk_;
  bool sixel_ = false;
  pid_t pid_ = -1;
  int master_ = -1;
  Clock::time_point lastRead_;
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable came_;
  std::string received_;  // come and not yet given to the terminal model
  Clock::time_point receivedAt_;
  bool ending_ = false;
  testing::VtScreen screen_;
};

// The floor program (bench/programs/floor.cpp) in a terminal of its own:
// the same processes as the host and its module, and nothing to do.
class Floor {
 public:
  Floor() : run_(kFloor, 80, 25, {}) {
    ready_ = run_.WaitForText("ready");
    run_.Settle();
  }
  ~Floor() { run_.Key("q"); }
  bool Ready() const { return ready_; }
  // A key within a module: terminal, host, child, host, terminal with
  // `bytes` bytes back. The time, or -1 when they did not come.
  double Relay(std::size_t bytes) { return Sample("r" + std::to_string(bytes) + ";", bytes); }
  // A hand-over: the child starts a trivial program `execs` times in a
  // row, the last answers with `bytes` bytes.
  double Exec(std::size_t bytes, int execs) {
    return Sample("e" + std::to_string(bytes) + "," + std::to_string(execs) + ";", bytes);
  }
  // A hand-over that saves changed files: as Exec, after the child has
  // saved a file of each of `sizes` bytes in `folder` as the planner does
  // (a temporary synced and renamed over the file, the folder synced).
  double Save(std::size_t bytes, int execs, const std::vector<std::size_t>& sizes, const fs::path& folder) {
    std::string command = "s" + std::to_string(bytes) + "," + std::to_string(execs);
    for (std::size_t size : sizes) command += "," + std::to_string(size);
    return Sample(command + "@" + folder.string() + ";", bytes);
  }

 private:
  double Sample(const std::string& command, std::size_t bytes) {
    Burst burst;
    if (!ready_ || !run_.KeyFor(command, std::max<std::size_t>(bytes, 3), &burst)) return -1;
    return burst.ms;
  }

  PtyRun run_;
  bool ready_ = false;
};

// The result lines, printed last as "name: value unit".
struct Results {
  std::vector<std::pair<std::string, std::string>> lines;
  void Add(const std::string& name, double value, const char* unit, int decimals = 3) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f %s", decimals, value, unit);
    lines.emplace_back(name, text);
  }
  void Bytes(const std::string& name, std::size_t bytes) { lines.emplace_back(name, std::to_string(bytes) + " bytes"); }
  // A wait and its floor: <stem>_ms<suffix>, <stem>_floor_ms<suffix> and
  // <stem>_ratio<suffix> (of the medians), with the spreads on a line of
  // their own.
  void Paired(const std::string& stem, const std::string& suffix, const std::vector<double>& ms,
              const std::vector<double>& floor) {
    const Spread a = SpreadOf(ms), b = SpreadOf(floor);
    std::printf("  %-44s %7.3f ms (%.3f-%.3f)  floor %.3f ms (%.3f-%.3f)  %zu samples\n", (stem + suffix).c_str(),
                a.median, a.least, a.most, b.median, b.least, b.most, ms.size());
    Add(stem + "_ms" + suffix, a.median, "ms");
    Add(stem + "_floor_ms" + suffix, b.median, "ms");
    Add(stem + "_ratio" + suffix, a.median / b.median, "ratio", 2);
  }
  void Print() const {
    for (const auto& [name, value] : lines) std::printf("%s: %s\n", name.c_str(), value.c_str());
  }
};

// Graphics-mode text shows each character in the first of its cells.
inline std::string Spaced(const std::string& text, int gap = 1) {
  std::string out;
  for (char c : text) {
    out.push_back(c);
    out.append(static_cast<std::size_t>(gap), ' ');
  }
  out.resize(out.size() - static_cast<std::size_t>(gap));
  return out;
}

inline const std::string kMainMenu = "1 - Describe WHERE you live";

// From START to MAIN: the title picture (its text spaced by gap; a
// monochrome display has none), the title screen, the menu.
inline bool ToMain(PtyRun& run, int gap = 1, bool mono = false) {
  if (!mono) {
    if (!run.WaitForText(Spaced("Press ENTER", gap))) return false;
    run.Settle();
    run.Key("\r");
  }
  if (!run.WaitForText("Useful Features")) return false;
  run.Settle();
  run.Key("\r");
  if (!run.WaitForText(kMainMenu)) return false;
  run.Settle();
  return true;
}

inline void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace plot::bench
