// The host's benchmarks. Each result is printed last as "name: value unit":
//   handover_ms        exec of a module program to its first flush (median)
//   cell_update_bytes  bytes sent for one changed cell
//   full_redraw_bytes  bytes of a whole 80x25 screen of text in many colours
//   gfx_frame_ms       one full graphics frame rendered for the terminal
//                      (median; the slowest of the presentations)
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/presenter.h"
#include "platform/host/run.h"
#include "platform/machine.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Starts BENCHMOD.GT on an existing machine, the way a hand-over does, and
// takes the time from its exec to the first frame byte.
double HandoverMs(const std::string& modulesDir, int runs) {
  int machineFd = memfd_create("bench-machine", 0);
  if (machineFd < 0 || ftruncate(machineFd, sizeof(plot::MachineState)) != 0) return -1;
  auto* machine = static_cast<plot::MachineState*>(
      mmap(nullptr, sizeof(plot::MachineState), PROT_READ | PROT_WRITE, MAP_SHARED, machineFd, 0));
  plot::PowerOn(*machine, plot::DisplayConfig::Colour);
  int keys[2], frames[2];
  if (pipe(keys) != 0 || pipe(frames) != 0) return -1;
  fcntl(frames[1], F_SETFL, O_NONBLOCK);
  fcntl(keys[1], F_SETFD, FD_CLOEXEC);
  fcntl(frames[0], F_SETFD, FD_CLOEXEC);
  // The time of the exec, written by the child just before it.
  auto* execAt = static_cast<double*>(mmap(nullptr, sizeof(double), PROT_READ | PROT_WRITE,
                                           MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  char disk[] = "/tmp/plot-bench-XXXXXX";
  if (!mkdtemp(disk)) return -1;
  setenv(plot::kMachineFdVariable, std::to_string(machineFd).c_str(), 1);
  setenv(plot::kKeyFdVariable, std::to_string(keys[0]).c_str(), 1);
  setenv(plot::kFrameFdVariable, std::to_string(frames[1]).c_str(), 1);
  setenv("PLOT_DISK", disk, 1);
  setenv("PLOT_MODULES", modulesDir.c_str(), 1);
  setenv("PLOT_DISPLAY", "colour", 1);
  setenv("PLOT_PAUSE_US", "0", 1);
  std::string path = modulesDir + "/BENCHMOD.GT";
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    pid_t child = fork();
    if (child == 0) {
      char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
      *execAt = NowMs();
      execv(path.c_str(), argv);
      _exit(127);
    }
    pollfd p{frames[0], POLLIN, 0};
    if (poll(&p, 1, 5000) != 1) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
      std::fprintf(stderr, "handover: no frame from %s\n", path.c_str());
      return -1;
    }
    double at = NowMs();
    char byte;
    [[maybe_unused]] ssize_t n = read(frames[0], &byte, 1);
    times.push_back(at - *execAt);
    n = write(keys[1], "q", 1);
    int status = 0;
    waitpid(child, &status, 0);
    // Drain the flush of the stop.
    fcntl(frames[0], F_SETFL, O_NONBLOCK);
    while (read(frames[0], &byte, 1) == 1) {
    }
    fcntl(frames[0], F_SETFL, 0);
  }
  std::string cleanup = std::string("rm -rf ") + disk;
  [[maybe_unused]] int ignored = std::system(cleanup.c_str());
  return Median(times);
}

std::unique_ptr<plot::MachineState> TextMachine() {
  auto m = std::make_unique<plot::MachineState>();
  plot::PowerOn(*m, plot::DisplayConfig::Colour);
  m->cursorVisible = 1;
  m->cursorRow = 20;
  m->cursorColumn = 30;
  return m;
}

void Put(plot::MachineState& m, int row, int col, uint8_t code, uint8_t attr) {
  std::size_t offset = (static_cast<std::size_t>(row) * 80 + col) * 2;
  m.colourMemory[offset] = code;
  m.colourMemory[offset + 1] = attr;
}

// One cell of an 80x25 screen changes to a character in new colours.
std::size_t CellUpdateBytes() {
  auto m = TextMachine();
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) Put(*m, r, c, static_cast<uint8_t>('a' + (r + c) % 26), 0x17);
  plot::TerminalPresenter presenter({}, 80, 25);
  std::string out;
  presenter.Render(*m, out);
  Put(*m, 10, 40, 'X', 0x4E);  // yellow on red among grey on blue
  out.clear();
  presenter.Render(*m, out);
  return out.size();
}

// A full screen: a double-line frame, and inside it rows of ten-character
// fields in every foreground and background colour (200 colour changes).
void ManyColours(plot::MachineState& m) {
  for (int c = 1; c < 79; ++c) {
    Put(m, 0, c, 0xCD, 0x1F);
    Put(m, 24, c, 0xCD, 0x1F);
  }
  for (int r = 1; r < 24; ++r) {
    Put(m, r, 0, 0xBA, 0x1F);
    Put(m, r, 79, 0xBA, 0x1F);
  }
  Put(m, 0, 0, 0xC9, 0x1F);
  Put(m, 0, 79, 0xBB, 0x1F);
  Put(m, 24, 0, 0xC8, 0x1F);
  Put(m, 24, 79, 0xBC, 0x1F);
  const char* words = "Tomatoes  Beans     Carrots   Lettuce   Peppers   Squash    Onions    Peas      ";
  for (int r = 1; r < 24; ++r) {
    for (int c = 1; c < 79; ++c) {
      int field = (c - 1) / 10;
      uint8_t fg = static_cast<uint8_t>((r + field) % 16);
      uint8_t bg = static_cast<uint8_t>((r / 2 + field * 3) % 8);
      if (fg == bg) fg = static_cast<uint8_t>(15 - fg);
      Put(m, r, c, static_cast<uint8_t>(words[(c - 1) % 80]), static_cast<uint8_t>(bg << 4 | fg));
    }
  }
}

std::size_t FullRedrawBytes() {
  auto m = TextMachine();
  ManyColours(*m);
  plot::TerminalPresenter presenter({}, 80, 25);
  std::string out;
  presenter.Render(*m, out);
  return out.size();
}

void SetPixel(plot::MachineState& m, int x, int y, int colour) {
  uint8_t& byte = m.colourMemory[plot::GraphicsLineOffset(y) + x / 4];
  int shift = 6 - 2 * (x & 3);
  byte = static_cast<uint8_t>((byte & ~(3 << shift)) | ((colour & 3) << shift));
}

// A busy graphics screen: filled boxes, lines, a circle and a row of text.
std::unique_ptr<plot::MachineState> GraphicsMachine() {
  auto m = TextMachine();
  m->mode = plot::VideoMode::Graphics320;
  m->columns = 40;
  m->graphicsBackground = 0;
  m->graphicsPalette = 1;
  std::memset(m->colourMemory, 0, plot::kColourMemorySize);
  for (int b = 0; b < 12; ++b)
    for (int y = 20 + b * 12; y < 28 + b * 12; ++y)
      for (int x = 10 + b * 20; x < 60 + b * 20; ++x) SetPixel(*m, x, y, 1 + b % 3);
  for (int x = 0; x < 320; ++x) {
    SetPixel(*m, x, (x * 199) / 319, 3);
    SetPixel(*m, x, 199 - (x * 199) / 319, 2);
  }
  for (int a = 0; a < 720; ++a) {
    double t = a * 3.14159265 / 360;
    SetPixel(*m, 160 + static_cast<int>(70 * std::cos(t)), 100 + static_cast<int>(60 * std::sin(t)), 3);
  }
  const char* title = "GARDEN LAYOUT";
  for (int i = 0; title[i]; ++i) m->graphicsText[1][2 + i] = static_cast<uint8_t>(title[i]);
  return m;
}

double GraphicsFrameMs(plot::GraphicsStyle style, int runs) {
  auto m = GraphicsMachine();
  plot::TerminalCaps caps;
  caps.graphics = style;
  caps.cellWidthPx = 10;
  caps.cellHeightPx = 20;
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    plot::TerminalPresenter presenter(caps, 80, 25);
    std::string out;
    auto start = Clock::now();
    presenter.Render(*m, out);
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return Median(times);
}

}  // namespace

int main(int argc, char** argv) {
  std::string modulesDir = argc > 1 ? argv[1] : PLOT_BENCH_MODULES_DIR;
  double handover = HandoverMs(modulesDir, 51);
  std::size_t cell = CellUpdateBytes();
  std::size_t full = FullRedrawBytes();
  const std::pair<const char*, plot::GraphicsStyle> styles[] = {
      {"braille", plot::GraphicsStyle::Braille},
      {"halfblock", plot::GraphicsStyle::HalfBlock},
      {"kitty", plot::GraphicsStyle::Kitty},
      {"sixel", plot::GraphicsStyle::Sixel}};
  double slowest = 0;
  for (const auto& [name, style] : styles) {
    double ms = GraphicsFrameMs(style, 41);
    std::printf("  gfx frame as %s: %.3f ms\n", name, ms);
    slowest = std::max(slowest, ms);
  }
  std::printf("handover_ms: %.3f ms\n", handover);
  std::printf("cell_update_bytes: %zu bytes\n", cell);
  std::printf("full_redraw_bytes: %zu bytes\n", full);
  std::printf("gfx_frame_ms: %.3f ms\n", slowest);
  return handover < 0 ? 1 : 0;
}
