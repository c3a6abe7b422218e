// WHERE's region map in a real xterm with sixel graphics (xterm -ti vt340,
// its default font) under an X server of the test's own: a screenshot of
// the terminal holds exactly the machine's own picture of the screen (the
// PNG the module saved with PLOT_SNAPSHOT), its labels in their boxes, and
// the module's text on the grid row below, in line with the picture.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/host/pc_palette.h"
#include "tests/window/virtual_display.h"

namespace plot {
namespace {

namespace fs = std::filesystem;
using testing::RgbPicture;
using testing::VirtualDisplay;
using Clock = std::chrono::steady_clock;

constexpr int kWaitMs = 15000;  // bound on every wait; a passing test takes far less
// The region question's prompt, on the 40-column grid's last row.
const std::string kPrompt = "Please enter your Region of the US:? ";

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  for (std::size_t start = 0; start <= dirs.size();) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    if (::access((dirs.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// The PC colour nearest a pixel of the screenshot (the terminal rounds the
// sixel colours, given in percent, its own way).
int NearestPcColour(const std::array<uint8_t, 3>& rgb) {
  int best = 0, bestDistance = 1 << 30;
  for (int c = 0; c < 16; ++c) {
    const auto pc = PcColourRgb(c);
    int distance = 0;
    for (int i = 0; i < 3; ++i) distance += (pc[i] - rgb[i]) * (pc[i] - rgb[i]);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = c;
    }
  }
  return best;
}

// xterm started on the display with WHERE.GT in it, on a diskette whose
// garden has every answer but its region.
class XtermWithWhere {
 public:
  XtermWithWhere(VirtualDisplay& display, int cols, int rows) : display_(display) {
    char pattern[] = "/tmp/plot-xterm-XXXXXX";
    if (::mkdtemp(pattern)) root_ = pattern;
    fs::create_directories(root_ / "disk");
    fs::create_directories(root_ / "snapshots");
    std::ofstream(root_ / "disk" / "GNAME.GT", std::ios::binary) << "HOME\r\n";
    std::ofstream(root_ / "disk" / "HOME.WHR", std::ios::binary) << " 50 , 40 ,1, 1 , 0 , 4 \r\n";
    for (const char* file : {"MAP.BAS", "HELP.GT"})
      fs::copy_file(fs::path(PLOT_SOURCE_DATA_DIR) / file, root_ / "disk" / file);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setenv("DISPLAY", display.Name().c_str(), 1);
      ::setenv("PLOT_DISK", (root_ / "disk").c_str(), 1);
      ::setenv("PLOT_MODULES", PLOT_SYSTEM_MODULES_DIR, 1);
      ::setenv("PLOT_SNAPSHOT", (root_ / "snapshots").c_str(), 1);
      ::setenv("PLOT_PAUSE_US", "0", 1);
      ::setenv("XDG_STATE_HOME", (root_ / "state").c_str(), 1);
      for (const char* name : {"PLOT_GRAPHICS", "PLOT_DISPLAY", "PLOT_PRESENTER", "PLOT_MACHINE_FD", "COLORTERM",
                               "NO_COLOR", "TMUX", "XENVIRONMENT"})
        ::unsetenv(name);
      const std::string geometry = std::to_string(cols) + "x" + std::to_string(rows);
      const std::string where = std::string(PLOT_SYSTEM_MODULES_DIR) + "/WHERE.GT";
      ::execlp("xterm", "xterm", "-ti", "vt340", "-geometry", geometry.c_str(), "-e", where.c_str(),
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    window_ = display.WaitForWindow(pid_);
  }
  ~XtermWithWhere() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  unsigned long Window() const { return window_; }
  // The pictures the module saved, one at each wait for a key.
  int Snapshots() const {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(root_ / "snapshots"))
      n += entry.path().extension() == ".png" && entry.path().filename().string()[0] != '.';
    return n;
  }
  bool WaitForSnapshots(int count) const {
    const auto deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
    while (Snapshots() < count) {
      if (Clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }
  fs::path Snapshot(int n) const {
    char name[32];
    std::snprintf(name, sizeof name, "%06d-WHERE.png", n);
    return root_ / "snapshots" / name;
  }
  // Types a key once the module waits for its next one.
  void Type(const std::string& keysym) { display_.Type(window_, keysym); }

 private:
  VirtualDisplay& display_;
  fs::path root_;
  pid_t pid_ = -1;
  unsigned long window_ = 0;
};

// Where the terminal's cells lie in its window: the cell size and the
// border around them, from the window's size in cells and pixels.
struct CellGeometry {
  int cellW = 0, cellH = 0, border = 0;
};

CellGeometry Geometry(int width, int height, int cols, int rows) {
  for (int border = 0; border <= 10; ++border) {
    const int w = width - 2 * border, h = height - 2 * border;
    if (w > 0 && h > 0 && w % cols == 0 && h % rows == 0) return {w / cols, h / rows, border};
  }
  return {};
}

// Compares the sixel picture in the screenshot with the machine's picture
// (one pixel of 320x200 at 2x, 2y of the 640x400 PNG), over the grid rows
// above the last (which holds the prompt): "" when every pixel is the
// machine's, else the first that is not and how many are not.
std::string PictureDifference(const RgbPicture& shot, const RgbPicture& machine, const CellGeometry& g, int originRow,
                              int originCol) {
  const int areaW = 80 * g.cellW, areaH = 25 * g.cellH;
  const int left = g.border + originCol * g.cellW, top = g.border + originRow * g.cellH;
  int wrong = 0;
  std::string first;
  for (int y = 0; y < 24 * g.cellH; ++y) {
    for (int x = 0; x < areaW; ++x) {
      const int mx = x * 320 / areaW, my = y * 200 / areaH;
      const int want = NearestPcColour(machine.At(2 * mx, 2 * my));
      const int got = NearestPcColour(shot.At(left + x, top + y));
      if (want == got) continue;
      if (wrong++ == 0)
        first = "pixel " + std::to_string(x) + "," + std::to_string(y) + " (the machine's " + std::to_string(mx) + "," +
                std::to_string(my) + ") shows PC colour " + std::to_string(got) + ", the machine's is " +
                std::to_string(want);
    }
  }
  return wrong == 0 ? "" : first + "; " + std::to_string(wrong) + " pixels differ";
}

// Whether a cell of the screenshot shows anything but its background: a
// character's strokes.
bool CellHasStrokes(const RgbPicture& shot, const CellGeometry& g, int row, int col) {
  const int left = g.border + col * g.cellW, top = g.border + row * g.cellH;
  const auto background = shot.At(left, top);
  for (int y = top; y < top + g.cellH; ++y)
    for (int x = left; x < left + g.cellW; ++x)
      if (shot.At(x, y) != background) return true;
  return false;
}

class XtermSixel : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(XtermSixel, RegionMapIsTheMachinesPictureWithTheTextInLine) {
  ASSERT_TRUE(OnPath("xterm")) << "xterm is not installed (scripts/ensure-deps.sh installs it)";
  const auto [cols, rows] = GetParam();
  VirtualDisplay display;
  ASSERT_TRUE(display.Started()) << display.Problem();
  XtermWithWhere xterm(display, cols, rows);
  ASSERT_NE(xterm.Window(), 0u) << "no xterm window";
  // The garden name (kept with ENTER), the revise menu, its "5": the map.
  ASSERT_TRUE(xterm.WaitForSnapshots(1));
  xterm.Type("Return");
  ASSERT_TRUE(xterm.WaitForSnapshots(2));
  xterm.Type("5");
  ASSERT_TRUE(xterm.WaitForSnapshots(3));
  const RgbPicture machine = testing::ReadPngFile(xterm.Snapshot(3).string());
  ASSERT_EQ(machine.width, 640);

  int width = 0, height = 0;
  display.Size(xterm.Window(), &width, &height);
  const CellGeometry g = Geometry(width, height, cols, rows);
  ASSERT_GT(g.cellW, 0) << "the window's " << width << "x" << height << " is no grid of " << cols << "x" << rows;
  const int originRow = (rows - 25) / 2, originCol = (cols - 80) / 2;

  // The terminal draws in its own time: the picture is looked at until it
  // is the machine's, or the wait is over.
  std::string difference = "never looked";
  RgbPicture shot;
  for (auto deadline = Clock::now() + std::chrono::milliseconds(kWaitMs); Clock::now() < deadline;) {
    shot = display.Grab(xterm.Window());
    difference = PictureDifference(shot, machine, g, originRow, originCol);
    if (difference.empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(difference, "") << cols << "x" << rows;
  // The prompt in the grid's last row: a character of it in the first cell
  // of each of its 40-column cells, nothing past its end.
  for (std::size_t i = 0; i < 40; ++i) {
    const char ch = i < kPrompt.size() ? kPrompt[i] : ' ';
    EXPECT_EQ(CellHasStrokes(shot, g, originRow + 24, originCol + 2 * static_cast<int>(i)), ch != ' ')
        << "cell " << i << " of the prompt row ('" << ch << "')";
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, XtermSixel, ::testing::Values(std::pair{80, 25}, std::pair{160, 50}),
                         [](const auto& param) {
                           return std::to_string(param.param.first) + "x" + std::to_string(param.param.second);
                         });

}  // namespace
}  // namespace plot
