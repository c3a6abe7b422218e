// The window's host under an X server of the test's own: the window's
// pixels read back against the headless machine's pictures of the same
// screens, keys typed on the X server's keyboard read by the module, and the
// ways the window ends the system.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/headless.h"
#include "tests/host/process_group.h"
#include "tests/window/programs/window_screens.h"
#include "tests/window/virtual_display.h"

namespace plot {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testing::RgbPicture;
using testing::VirtualDisplay;

constexpr int kWaitMs = 10000;  // bound on every wait; a passing test takes far less

const std::string kModules = PLOT_WINDOW_MODULES_DIR;

// WINSHOW.GT started from a shell with the window asked for, on the
// display, in a process group of its own, with a diskette and log of its own.
class WindowRun {
 public:
  WindowRun(VirtualDisplay& x, const std::vector<std::string>& arguments = {}) : x_(x) {
    char pattern[] = "/tmp/plot-window-XXXXXX";
    if (::mkdtemp(pattern)) root_ = pattern;
    fs::create_directories(root_ / "disk");
    const std::map<std::string, std::string> env = {
        {"PLOT_MODULES", kModules},
        {"PLOT_DISK", (root_ / "disk").string()},
        {"PLOT_PAUSE_US", "0"},
        {"PLOT_DISPLAY", "both"},
        {"PLOT_PRESENTER", arguments.empty() ? "window" : ""},
        {"XDG_STATE_HOME", (root_ / "state").string()},
        {"DISPLAY", x.Name()},
        {"WAYLAND_DISPLAY", ""},
        {"PLOT_MACHINE_FD", ""},
        // No sound: a beep is a flash of the picture.
        {"SDL_AUDIODRIVER", "none"},
    };
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setpgid(0, 0);
      for (const auto& [name, value] : env) {
        if (value.empty()) ::unsetenv(name.c_str());
        else ::setenv(name.c_str(), value.c_str(), 1);
      }
      const int out = ::open((root_ / "output").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(out, STDOUT_FILENO);
      ::dup2(out, STDERR_FILENO);
      const std::string program = kModules + "/WINSHOW.GT";
      std::vector<char*> argv = {const_cast<char*>(program.c_str())};
      for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    ::setpgid(pid_, pid_);
    window_ = x.WaitForWindow(pid_);
  }
  ~WindowRun() {
    if (pid_ > 0 && !exited_) {
      ::kill(-pid_, SIGKILL);
      int status;
      ::waitpid(pid_, &status, 0);
    }
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  unsigned long Window() const { return window_; }
  pid_t Pid() const { return pid_; }

  bool WaitExit(int* status) {
    if (!testing::WaitForExit(pid_, status, kWaitMs)) return false;
    exited_ = true;
    return true;
  }

  std::string Read(const fs::path& file) const {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string Log() const { return Read(root_ / "state" / "plotplanner" / "modules.log"); }
  std::string Output() const { return Read(root_ / "output"); }

  // Waits until the window shows `expected` at (x, y) in a window that is
  // black around it; "" then, else how the last look differed.
  std::string WaitUntilShown(const RgbPicture& expected, int x, int y) {
    std::string difference = "nothing was read back";
    const auto deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
    while (Clock::now() < deadline) {
      const RgbPicture shown = x_.Grab(window_);
      difference = testing::Difference(shown, 0, 0, Framed(expected, shown.width, shown.height, x, y));
      if (difference.empty()) return difference;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return difference;
  }

  // Waits for a file on the diskette that `wanted` takes.
  bool WaitForFile(const std::function<bool(const fs::path&)>& wanted) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
    while (Clock::now() < deadline) {
      for (const auto& entry : fs::directory_iterator(root_ / "disk"))
        if (wanted(entry.path())) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  bool WaitForLogLine(const std::string& line) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
    while (Clock::now() < deadline) {
      if (Log().find(line + "\n") != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  // A black window of the size given with the picture at (x, y).
  static RgbPicture Framed(const RgbPicture& picture, int width, int height, int x, int y) {
    RgbPicture framed{width, height, std::vector<uint8_t>(static_cast<std::size_t>(width) * height * 3, 0)};
    for (int py = std::max(0, -y); py < picture.height && y + py < height; ++py)
      for (int px = std::max(0, -x); px < picture.width && x + px < width; ++px)
        for (int c = 0; c < 3; ++c)
          framed.rgb[(static_cast<std::size_t>(y + py) * width + x + px) * 3 + c] =
              picture.rgb[(static_cast<std::size_t>(py) * picture.width + px) * 3 + c];
    return framed;
  }

 private:
  VirtualDisplay& x_;
  fs::path root_;
  pid_t pid_ = -1;
  bool exited_ = false;
  unsigned long window_ = 0;
};

// The headless machine's picture of a screen at a scale.
RgbPicture HeadlessPicture(HeadlessPc& pc, int scale) {
  const std::string path = ::testing::TempDir() + "window_reference_" + std::to_string(::getpid()) + ".png";
  EXPECT_TRUE(pc.SaveScreenPng(path, scale));
  RgbPicture picture = testing::ReadPngFile(path);
  std::remove(path.c_str());
  return picture;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(x_.Started()) << x_.Problem(); }
  VirtualDisplay x_{1920, 1080};
};

TEST_F(WindowTest, ShowsEveryScreenAsTheHeadlessMachinesPictureOfIt) {
  WindowRun run(x_);
  ASSERT_NE(run.Window(), 0u) << run.Output();
  int width = 0, height = 0;
  x_.Size(run.Window(), &width, &height);
  // Twice 640x400: the largest whole scale that fits a 1920x1080 desktop.
  EXPECT_EQ(width, 1280);
  EXPECT_EQ(height, 800);

  HeadlessPc reference(DisplayConfig::Both);
  const struct {
    const char* name;
    const char* key;
    void (*draw)(Pc&);
  } screens[] = {
      {"colour text", "", &testing::ColourTextScreen},
      {"graphics", "g", &testing::GraphicsScreen},
      {"monochrome", "m", &testing::MonoScreen},
      {"40 columns", "w", &testing::FortyColumnScreen},
      {"graphics from text", "g", &testing::GraphicsScreen},
      {"colour text again", "t", &testing::ColourTextScreen},
  };
  for (const auto& screen : screens) {
    if (*screen.key) x_.Type(run.Window(), screen.key);
    screen.draw(reference.pc());
    EXPECT_EQ(run.WaitUntilShown(HeadlessPicture(reference, 2), 0, 0), "") << screen.name;
  }
}

TEST(WindowSize, ResizedWindowKeepsThePictureWholeScaledAndCentred) {
  // A desktop with room for three times 640x400.
  VirtualDisplay x(2048, 1280);
  ASSERT_TRUE(x.Started()) << x.Problem();
  WindowRun run(x);
  ASSERT_NE(run.Window(), 0u) << run.Output();
  HeadlessPc reference(DisplayConfig::Both);
  testing::ColourTextScreen(reference.pc());
  const struct {
    int width, height, scale, x, y;
  } sizes[] = {
      {1500, 900, 2, 110, 50},   // room for more than twice, not three times
      {1000, 700, 1, 180, 150},  // less than twice: once
      {1920, 1200, 3, 0, 0},     // three times, the window full
      {500, 300, 1, -70, -50},   // made smaller than the picture: its middle
  };
  for (const auto& size : sizes) {
    x.Resize(run.Window(), size.width, size.height);
    EXPECT_EQ(run.WaitUntilShown(HeadlessPicture(reference, size.scale), size.x, size.y), "")
        << size.width << "x" << size.height;
  }
}

struct TypedKey {
  const char* keysym;
  std::vector<std::string> held;
  const char* codes;  // as WINSHOW logs them
};

TEST_F(WindowTest, KeysReachTheModuleAsThePcsKeyValues) {
  const TypedKey keys[] = {
      {"Up", {}, "0 72"},
      {"Down", {}, "0 80"},
      {"Left", {}, "0 75"},
      {"Right", {}, "0 77"},
      {"Up", {"Shift_L"}, "56"},
      {"Down", {"Shift_L"}, "50"},
      {"Left", {"Shift_L"}, "52"},
      {"Right", {"Shift_L"}, "54"},
      {"F1", {}, "0 59"},
      {"F8", {}, "0 66"},
      {"F9", {}, "0 68"},  // the second F10 key
      {"F10", {}, "0 68"},
      {"Escape", {}, "27"},
      {"BackSpace", {}, "8"},
      {"Return", {}, "13"},
      {"KP_Enter", {}, "13"},
      {"Tab", {}, "9"},
      {"Tab", {"Shift_L"}, "0 15"},
      {"KP_Up", {}, "0 72"},         // the keypad's 8 without NumLock: up
      {"KP_Up", {"Shift_L"}, "56"},  // with Shift: the digit
      {"x", {}, "120"},
      {"x", {"Shift_L"}, "88"},
      {"a", {"Control_L"}, "1"},
      {"eacute", {}, "130"},  // typed text in code page 437
      {"sterling", {}, "156"},
      {"Delete", {}, nullptr},  // no PC key value: nothing
      {"Num_Lock", {}, nullptr},
      {"KP_Up", {}, "56"},  // with NumLock: the digit
      {"KP_Left", {}, "52"},
      {"KP_Up", {"Shift_L"}, "0 72"},  // and with Shift as well: up again
  };
  WindowRun run(x_);
  ASSERT_NE(run.Window(), 0u) << run.Output();
  int count = 0;
  for (const TypedKey& key : keys) {
    x_.Type(run.Window(), key.keysym, key.held);
    if (!key.codes) continue;
    const std::string line = "KEY " + std::to_string(++count) + ": " + key.codes;
    ASSERT_TRUE(run.WaitForLogLine(line))
        << key.keysym << (key.held.empty() ? "" : " with " + key.held[0]) << ": no \"" << line << "\" in the log:\n"
        << run.Log();
  }
  // F12, the picture key, is the machine's own: a picture on the diskette.
  x_.Type(run.Window(), "F12");
  EXPECT_TRUE(run.WaitForFile([](const fs::path& file) { return file.extension() == ".png"; })) << "no picture";
}

TEST_F(WindowTest, CtrlCOrClosingTheWindowStopsTheSystemAndLeavesNoProcess) {
  const struct {
    const char* name;
    std::function<void(VirtualDisplay&, unsigned long)> act;
  } ways[] = {
      {"closed", [](VirtualDisplay& x, unsigned long window) { x.Close(window); }},
      {"Ctrl-C", [](VirtualDisplay& x, unsigned long window) { x.Type(window, "c", {"Control_L"}); }},
  };
  for (const auto& way : ways) {
    WindowRun run(x_);
    ASSERT_NE(run.Window(), 0u) << run.Output();
    way.act(x_, run.Window());
    int status = 0;
    ASSERT_TRUE(run.WaitExit(&status)) << way.name;
    ASSERT_TRUE(WIFEXITED(status)) << way.name;
    EXPECT_EQ(WEXITSTATUS(status), 130) << way.name;
    EXPECT_TRUE(testing::RunningInGroup(run.Pid()).empty()) << way.name << ": a process of the system is left";
  }
}

TEST_F(WindowTest, TheUsersStopEndsWithStatusZero) {
  WindowRun run(x_, {"--window"});
  ASSERT_NE(run.Window(), 0u) << run.Output();
  x_.Type(run.Window(), "q");
  int status = 0;
  ASSERT_TRUE(run.WaitExit(&status));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(run.Output(), "");
}

TEST_F(WindowTest, WithoutSoundTheBeepFlashesThePicture) {
  WindowRun run(x_);
  ASSERT_NE(run.Window(), 0u) << run.Output();
  // A blank cell of the colour text screen, blue (0000AA) inside the frame.
  const int x = 40 * 8 * 2, y = 12 * 8 * 2 * 2;
  auto colourAt = [&] { return x_.Grab(run.Window(), x, y, 1, 1).At(0, 0); };
  auto waitFor = [&](std::array<uint8_t, 3> colour) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
    while (Clock::now() < deadline)
      if (colourAt() == colour) return true;
    return false;
  };
  ASSERT_TRUE(waitFor({0x00, 0x00, 0xAA}));
  x_.Type(run.Window(), "b");
  EXPECT_TRUE(waitFor({0xFF, 0xFF, 0x55})) << "no flash";
  EXPECT_TRUE(waitFor({0x00, 0x00, 0xAA})) << "the flash did not end";
}

}  // namespace
}  // namespace plot
