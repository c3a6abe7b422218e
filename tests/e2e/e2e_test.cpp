// End-to-end tests: the real host in a pseudo-terminal, the two test
// programs chained, keys typed, the screen read through a terminal model.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/host/vt_screen.h"

namespace plot {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWaitMs = 10000;  // bound on every wait; a passing test takes far less

const std::string kModules = PLOT_E2E_MODULES_DIR;

// The host run in a pseudo-terminal, with a temporary diskette and log.
class HostInPty {
 public:
  HostInPty() {
    char pattern[] = "/tmp/plot-e2e-XXXXXX";
    if (::mkdtemp(pattern)) root_ = pattern;
    fs::create_directories(root_ / "disk");
  }
  ~HostInPty() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      int status;
      ::waitpid(pid_, &status, 0);
    }
    if (master_ >= 0) ::close(master_);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  // Starts a program with the test's environment plus `env` (an empty value
  // removes the variable).
  void Start(const std::string& program, int cols = 80, int rows = 25,
             const std::map<std::string, std::string>& env = {}) {
    screen_.Resize(cols, rows);
    winsize size{};
    size.ws_col = static_cast<unsigned short>(cols);
    size.ws_row = static_cast<unsigned short>(rows);
    std::map<std::string, std::string> all = {
        {"PLOT_MODULES", kModules},  {"PLOT_DISK", (root_ / "disk").string()},
        {"PLOT_PAUSE_US", "0"},       {"XDG_STATE_HOME", (root_ / "state").string()},
        {"TERM", "xterm-256color"},  {"TMUX", ""},
        {"COLORTERM", ""},           {"NO_COLOR", ""},
        {"PLOT_DISPLAY", ""},        {"PLOT_GRAPHICS", ""},
        {"PLOT_MACHINE_FD", ""},
    };
    // In a sanitizer build the crash test needs SIGSEGV to stay a signal.
    const char* asan = std::getenv("ASAN_OPTIONS");
    all["ASAN_OPTIONS"] = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "handle_segv=0";
    for (const auto& [name, value] : env) all[name] = value;
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      for (const auto& [name, value] : all) {
        if (value.empty()) ::unsetenv(name.c_str());
        else ::setenv(name.c_str(), value.c_str(), 1);
      }
      std::string path = program.find('/') == std::string::npos ? kModules + "/" + program : program;
      char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
      ::execv(path.c_str(), argv);
      ::_exit(127);
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  }

  // Reads what the host wrote until `done` holds; false after the bound.
  bool WaitUntil(const std::function<bool()>& done, int timeoutMs = kWaitMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      if (done()) return true;
      if (Clock::now() >= deadline) return false;
      if (!ReadSome(20)) {
        if (done()) return true;
        if (hungUp_) return false;
      }
    }
  }
  bool WaitForText(const std::string& text) {
    return WaitUntil([&] { return screen_.Contains(text); });
  }

  void Type(const std::string& bytes) {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // Waits for the host to end (reading its last output); false after the bound.
  bool WaitExit(int* status, int timeoutMs = kWaitMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < deadline) {
      ReadSome(10);
      pid_t done = ::waitpid(pid_, status, WNOHANG);
      if (done == pid_) {
        exited_ = true;
        while (ReadSome(0)) {
        }
        return true;
      }
    }
    return false;
  }

  void Resize(int cols, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(cols);
    size.ws_row = static_cast<unsigned short>(rows);
    ::ioctl(master_, TIOCSWINSZ, &size);
    screen_.Resize(cols, rows);
  }

  // The terminal's line modes as the host left them.
  termios Modes() const {
    termios modes{};
    ::tcgetattr(master_, &modes);
    return modes;
  }

  std::string LogText() const {
    std::ifstream in(root_ / "state" / "plotplanner" / "modules.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  const testing::VtScreen& Screen() const { return screen_; }
  const std::string& Output() const { return output_; }
  pid_t Pid() const { return pid_; }
  const fs::path& Root() const { return root_; }

 private:
  bool ReadSome(int timeoutMs) {
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    char buffer[8192];
    ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) {
      if (n == 0 || errno == EIO) hungUp_ = true;
      return false;
    }
    std::string bytes(buffer, static_cast<std::size_t>(n));
    output_ += bytes;
    screen_.Feed(bytes);
    return true;
  }

  fs::path root_;
  pid_t pid_ = -1;
  int master_ = -1;
  bool exited_ = false;
  bool hungUp_ = false;
  std::string output_;
  testing::VtScreen screen_{80, 25};
};

// What a terminal needs after the host is gone: the main screen back, the
// cursor shown, autowrap on, the line modes of before.
void ExpectRestored(const HostInPty& host, const termios& before) {
  const std::string& out = host.Output();
  std::size_t entered = out.rfind("\x1b[?1049h");
  std::size_t left = out.rfind("\x1b[?1049l");
  ASSERT_NE(left, std::string::npos) << "the alternate screen was not left";
  EXPECT_TRUE(entered == std::string::npos || left > entered);
  EXPECT_NE(out.find("\x1b[?25h", left > 20 ? left - 20 : 0), std::string::npos) << "cursor not shown again";
  EXPECT_FALSE(host.Screen().AlternateScreen());
  EXPECT_TRUE(host.Screen().CursorVisible());
  EXPECT_TRUE(host.Screen().Autowrap());
  termios after = host.Modes();
  EXPECT_EQ(after.c_lflag & (ICANON | ECHO | ISIG), before.c_lflag & (ICANON | ECHO | ISIG));
  EXPECT_EQ(after.c_iflag & ICRNL, before.c_iflag & ICRNL);
}

termios FreshPtyModes() {
  int master = -1, slave = -1;
  termios modes{};
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
    ::tcgetattr(slave, &modes);
    ::close(master);
    ::close(slave);
  }
  return modes;
}

TEST(EndToEnd, ChainsFromOneProgramToTheNextWithoutLeavingTheScreen) {
  HostInPty host;
  host.Start("E2EONE.GT");
  ASSERT_TRUE(host.WaitForText("E2E ONE ready")) << host.Screen().Text();
  EXPECT_EQ(host.Screen().Row(0).substr(0, 13), "E2E ONE ready");
  EXPECT_EQ(host.Screen().Cell(0, 0).fg, "38;5;227");  // yellow on blue
  EXPECT_EQ(host.Screen().Cell(0, 0).bg, "48;5;19");
  EXPECT_EQ(host.Screen().Row(2).substr(0, 12), "╔══╗");
  EXPECT_TRUE(host.Screen().AlternateScreen());
  std::size_t before = host.Output().size();

  host.Type("c");
  ASSERT_TRUE(host.WaitForText("E2E TWO ready")) << host.Screen().Text();
  std::string during = host.Output().substr(before);
  EXPECT_EQ(during.find("\x1b[?1049l"), std::string::npos) << "the shell's screen showed between the programs";
  EXPECT_EQ(during.find("\x1b[?1049h"), std::string::npos);
  EXPECT_FALSE(host.Screen().Contains("E2E ONE ready"));

  host.Type("q");
  int status = 0;
  ASSERT_TRUE(host.WaitExit(&status));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ExpectRestored(host, FreshPtyModes());
  // The modules' own output went to the log, not to the terminal.
  EXPECT_NE(host.LogText().find("E2EONE writes to the log"), std::string::npos);
  EXPECT_EQ(host.Output().find("E2EONE writes"), std::string::npos);
}

struct TypedKey {
  const char* name;
  std::string bytes;
  std::string codes;  // as E2ETWO shows them
};

TEST(EndToEnd, KeysArriveAsPcKeyValues) {
  const TypedKey keys[] = {
      {"up", "\x1b[A", "0 72"},          {"down in SS3 form", "\x1bOB", "0 80"},
      {"left", "\x1b[D", "0 75"},        {"right", "\x1b[C", "0 77"},
      {"shift up", "\x1b[1;2A", "56"},   {"shift down", "\x1b[1;2B", "50"},
      {"shift left", "\x1b[1;2D", "52"}, {"shift right", "\x1b[1;2C", "54"},
      {"F10", "\x1b[21~", "0 68"},       {"F9, the second F10 key", "\x1b[20~", "0 68"},
      {"enter", "\r", "13"},             {"backspace", "\x7f", "8"},
      {"escape alone", "\x1b", "27"},    {"a letter", "x", "120"},
  };
  HostInPty host;
  host.Start("E2ETWO.GT");
  ASSERT_TRUE(host.WaitForText("E2E TWO ready")) << host.Screen().Text();
  int count = 0;
  for (const TypedKey& key : keys) {
    host.Type(key.bytes);
    std::string expected = "KEY #" + std::to_string(++count) + ": " + key.codes + " ";
    EXPECT_TRUE(host.WaitForText(expected)) << key.name << ": " << host.Screen().Row(2);
  }
  host.Type("q");
  int status = 0;
  ASSERT_TRUE(host.WaitExit(&status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(EndToEnd, CrashingModuleGivesTheTerminalBack) {
  termios before = FreshPtyModes();
  HostInPty host;
  host.Start("E2EONE.GT");
  ASSERT_TRUE(host.WaitForText("E2E ONE ready"));
  host.Type("c");
  ASSERT_TRUE(host.WaitForText("E2E TWO ready"));
  host.Type("s");
  int status = 0;
  ASSERT_TRUE(host.WaitExit(&status));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGSEGV);
  ExpectRestored(host, before);
  EXPECT_TRUE(host.Screen().Contains("plotplanner: a module stopped unexpectedly (signal 11"))
      << host.Screen().Text();
}

TEST(EndToEnd, CtrlCStopsTheSystem) {
  HostInPty host;
  host.Start("E2EONE.GT");
  ASSERT_TRUE(host.WaitForText("E2E ONE ready"));
  host.Type("\x03");
  int status = 0;
  ASSERT_TRUE(host.WaitExit(&status));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 130);
  ExpectRestored(host, FreshPtyModes());
}

TEST(EndToEnd, TerminatedHostStopsItsModuleAndRestores) {
  HostInPty host;
  host.Start("E2EONE.GT");
  ASSERT_TRUE(host.WaitForText("E2E ONE ready"));
  host.Type("c");
  ASSERT_TRUE(host.WaitForText("E2E TWO ready"));
  std::string pidRow = host.Screen().Row(1);
  pid_t module = static_cast<pid_t>(std::atoi(pidRow.substr(4).c_str()));
  ASSERT_GT(module, 0) << pidRow;
  ASSERT_EQ(::kill(module, 0), 0);
  ::kill(host.Pid(), SIGTERM);
  int status = 0;
  ASSERT_TRUE(host.WaitExit(&status));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
  ExpectRestored(host, FreshPtyModes());
  EXPECT_NE(::kill(module, 0), 0) << "the module outlived its host";
}

TEST(EndToEnd, ModuleStartedDirectlyIsItsOwnHostAndEndsByReturning) {
  HostInPty host;
  host.Start("E2ETWO.GT");
  ASSERT_TRUE(host.WaitForText("E2E TWO ready"));
  EXPECT_TRUE(host.Screen().AlternateScreen());
  host.Type("r");
  int status = 0;
  ASSERT_TRUE(host.WaitExit(&status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ExpectRestored(host, FreshPtyModes());
}

TEST(EndToEnd, GraphicsModeAsBrailleWithRealText) {
  HostInPty host;
  host.Start("E2ETWO.GT", 80, 25, {{"PLOT_GRAPHICS", "braille"}});
  ASSERT_TRUE(host.WaitForText("E2E TWO ready"));
  host.Type("g");
  // Text cell (4, 6) to (4, 8), 1-based, shows at terminal row 4, columns 11-16.
  ASSERT_TRUE(host.WaitUntil([&] { return host.Screen().Row(3).substr(10, 6) == "G F X "; }))
      << host.Screen().Text();
  std::string bottom;
  for (int i = 0; i < 80; ++i) bottom += "⣀";
  EXPECT_EQ(host.Screen().Row(24), bottom);
  EXPECT_FALSE(host.Screen().CursorVisible());
}

TEST(EndToEnd, GraphicsModeWithUnansweredQueriesFallsBackToCellArt) {
  HostInPty host;
  host.Start("E2ETWO.GT");  // PLOT_GRAPHICS unset: auto, and this terminal answers nothing
  ASSERT_TRUE(host.WaitForText("E2E TWO ready"));
  EXPECT_NE(host.Output().find("\x1b_Gi=31,"), std::string::npos) << "no kitty query";
  EXPECT_NE(host.Output().find("\x1b[c"), std::string::npos) << "no device attributes query";
  host.Type("g");
  ASSERT_TRUE(host.WaitUntil([&] { return host.Screen().Row(3).substr(10, 6) == "G F X "; }))
      << host.Screen().Text();
}

struct PixelCase {
  const char* name;
  std::map<std::string, std::string> env;
  std::string answer;   // what the terminal answers to the host's queries ("" for none)
  std::string picture;  // what the graphics frame must hold
};

// Which presentation the host takes for the graphics mode, by what the
// terminal answers and what PLOT_GRAPHICS says.
TEST(EndToEnd, GraphicsPresentationFollowsTheTerminalsAnswers) {
  const std::string kitty = "\x1b_Ga=T,f=100";
  const std::string sixel = "\x1bP0;1;0q";
  const PixelCase cases[] = {
      {"kitty answers", {}, "\x1b_Gi=31;OK\x1b\\\x1b[?62;22c", kitty},
      {"sixel in the device attributes", {}, "\x1b[?62;4;22c", sixel},
      {"kitty preferred to sixel", {}, "\x1b_Gi=31;OK\x1b\\\x1b[?62;4c", kitty},
      {"kitty through tmux passthrough", {{"TMUX", "/tmp/tmux-0/default,1,0"}}, "\x1b_Gi=31;OK\x1b\\\x1b[?1;2c",
       "\x1bPtmux;\x1b\x1b_Ga=T,f=100"},
      {"forced kitty", {{"PLOT_GRAPHICS", "kitty"}}, "", kitty},
      {"forced sixel", {{"PLOT_GRAPHICS", "sixel"}}, "", sixel},
      {"forced half blocks despite kitty", {{"PLOT_GRAPHICS", "halfblock"}}, "\x1b_Gi=31;OK\x1b\\", "\u2580"},
  };
  for (const PixelCase& c : cases) {
    HostInPty host;
    host.Start("E2ETWO.GT", 80, 25, c.env);
    ASSERT_TRUE(host.WaitForText("E2E TWO ready")) << c.name;
    if (!c.answer.empty()) {
      if (!c.env.count("PLOT_GRAPHICS")) {
        ASSERT_TRUE(host.WaitUntil([&] { return host.Output().find("\x1b[c") != std::string::npos; })) << c.name;
      }
      host.Type(c.answer);
      // The answers are no keys: nothing reaches the module.
      host.Type("x");
      ASSERT_TRUE(host.WaitForText("KEY #1: 120 ")) << c.name << ": " << host.Screen().Row(2);
    }
    std::size_t before = host.Output().size();
    host.Type("g");
    ASSERT_TRUE(host.WaitUntil([&] { return host.Screen().Row(3).substr(10, 6) == "G F X "; }))
        << c.name << ": " << host.Screen().Text();
    EXPECT_TRUE(host.WaitUntil([&] { return host.Output().find(c.picture, before) != std::string::npos; }))
        << c.name;
    if (c.picture.find("_Ga=T") == std::string::npos) {
      EXPECT_EQ(host.Output().find(kitty, before), std::string::npos) << c.name;
    }
    host.Type("q");
    int status = 0;
    ASSERT_TRUE(host.WaitExit(&status)) << c.name;
    if (c.picture.find("_Ga=T") != std::string::npos) {
      // The picture is removed on the way out.
      EXPECT_NE(host.Output().find("_Ga=d,d=I", before), std::string::npos) << c.name;
    }
  }
}

TEST(EndToEnd, BeepRingsTheBell) {
  HostInPty host;
  host.Start("E2ETWO.GT");
  ASSERT_TRUE(host.WaitForText("E2E TWO ready"));
  int bells = host.Screen().Bells();
  host.Type("b");
  EXPECT_TRUE(host.WaitUntil([&] { return host.Screen().Bells() > bells; }));
}

TEST(EndToEnd, SmallTerminalShowsANoticeUntilEnlarged) {
  HostInPty host;
  host.Start("E2EONE.GT", 70, 20);
  ASSERT_TRUE(host.WaitForText("80 columns and 25 lines")) << host.Screen().Text();
  EXPECT_FALSE(host.Screen().Contains("E2E ONE ready"));
  host.Resize(80, 25);
  ASSERT_TRUE(host.WaitForText("E2E ONE ready")) << host.Screen().Text();
  EXPECT_FALSE(host.Screen().Contains("80 columns"));
}

TEST(EndToEnd, TerminalWithoutColoursGetsTheMonochromeDisplay) {
  HostInPty host;
  host.Start("E2EONE.GT", 80, 25, {{"NO_COLOR", "1"}});
  ASSERT_TRUE(host.WaitForText("E2E ONE ready")) << host.Screen().Text();
  EXPECT_EQ(host.Screen().Cell(0, 0).fg, "39");
  EXPECT_EQ(host.Screen().Cell(0, 0).bg, "49");
  EXPECT_EQ(host.Output().find("38;5;"), std::string::npos);
}

struct BadSetting {
  const char* name;
  std::string variable;
  std::string value;  // "{root}" is the test's folder
  std::string message;
};

TEST(EndToEnd, BadSettingsGiveOneLineAndSetUpNothing) {
  const BadSetting settings[] = {
      {"unknown display", "PLOT_DISPLAY", "vga", "plotplanner: PLOT_DISPLAY is \"vga\""},
      {"missing modules", "PLOT_MODULES", "{root}/none", "plotplanner: PLOT_MODULES \""},
      {"disk that cannot be made", "PLOT_DISK", "{root}/file/disk", "plotplanner: PLOT_DISK \""},
      {"unknown graphics", "PLOT_GRAPHICS", "vga", "plotplanner: PLOT_GRAPHICS is \"vga\""},
  };
  for (const BadSetting& setting : settings) {
    HostInPty host;
    std::ofstream(host.Root() / "file") << "not a folder";
    std::string value = setting.value;
    if (std::size_t at = value.find("{root}"); at != std::string::npos) value.replace(at, 6, host.Root().string());
    host.Start("E2EONE.GT", 80, 25, {{setting.variable, value}});
    int status = 0;
    ASSERT_TRUE(host.WaitExit(&status)) << setting.name;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2) << setting.name;
    const std::string& out = host.Output();
    EXPECT_EQ(out.find("\x1b["), std::string::npos) << setting.name << ": the terminal was set up";
    EXPECT_EQ(out.rfind(setting.message, 0), 0u) << setting.name << ": " << out;
    std::size_t end = out.find('\n');
    EXPECT_EQ(end, out.size() - 1) << setting.name << ": more than one line: " << out;
    EXPECT_FALSE(fs::exists(host.Root() / "state")) << setting.name << ": a log was made";
  }
}

}  // namespace
}  // namespace plot
