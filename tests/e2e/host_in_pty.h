#pragma once

// The real host run in a pseudo-terminal, for end-to-end tests: programs
// started with a temporary diskette, keys typed, the screen read through a
// terminal model, the terminal's state checked after the host is gone.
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
#include <thread>
#include <vector>

#include "tests/host/process_group.h"
#include "tests/host/vt_screen.h"

namespace plot {
namespace e2e {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline constexpr int kWaitMs = 10000;  // bound on every wait; a passing test takes far less

inline const std::string kModules = PLOT_E2E_MODULES_DIR;

// In the pseudo-terminal's session, a shell's part in job control: the
// program runs as a job in a process group of its own in the foreground.
// When the job stops, the shell takes the terminal back (leaving its modes
// as the job left them), writes "[stopped]" and waits for a line; then it
// gives the terminal back and continues the job, as "fg" does. Ends with
// the job's status.
[[noreturn]] inline void RunAsShellJob(const std::string& path) {
  ::signal(SIGTTOU, SIG_IGN);
  ::signal(SIGTTIN, SIG_IGN);
  ::signal(SIGTSTP, SIG_IGN);
  const pid_t job = ::fork();
  if (job == 0) {
    ::setpgid(0, 0);
    ::tcsetpgrp(STDIN_FILENO, ::getpid());
    for (int signal : {SIGTTOU, SIGTTIN, SIGTSTP}) ::signal(signal, SIG_DFL);
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    ::execv(path.c_str(), argv);
    ::_exit(127);
  }
  ::setpgid(job, job);
  ::tcsetpgrp(STDIN_FILENO, job);
  for (;;) {
    int status = 0;
    if (::waitpid(job, &status, WUNTRACED) < 0) {
      if (errno == EINTR) continue;
      ::_exit(126);
    }
    if (WIFEXITED(status)) ::_exit(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) ::_exit(128 + WTERMSIG(status));
    ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
    const char said[] = "[stopped]\r\n";
    [[maybe_unused]] ssize_t n = ::write(STDOUT_FILENO, said, sizeof said - 1);
    char line[64];
    n = ::read(STDIN_FILENO, line, sizeof line);
    ::tcsetpgrp(STDIN_FILENO, job);
    ::kill(-job, SIGCONT);
  }
}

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
        {"PLOT_MODULES", kModules}, {"PLOT_DISK", (root_ / "disk").string()},
        {"PLOT_PAUSE_US", "0"},     {"XDG_STATE_HOME", (root_ / "state").string()},
        {"TERM", "xterm-256color"}, {"TMUX", ""},
        {"COLORTERM", ""},          {"NO_COLOR", ""},
        {"PLOT_DISPLAY", ""},       {"PLOT_GRAPHICS", ""},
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
      if (asShellJob_) RunAsShellJob(path);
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

  // The next Start runs the program as a job of a shell (RunAsShellJob).
  void StartAsShellJob() { asShellJob_ = true; }

  void Type(const std::string& bytes) {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // Types bytes far faster than any module reads them: all of them, as fast
  // as the terminal takes them, reading the host's output whenever the
  // terminal's input is full. False when the terminal took no byte within
  // the bound.
  bool TypeFlood(const std::string& bytes) {
    std::size_t done = 0;
    auto deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
    while (done < bytes.size()) {
      const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
        deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
        continue;
      }
      if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
      if (Clock::now() >= deadline) return false;
      ReadSome(5);
    }
    return true;
  }

  // Types as much of the bytes as the terminal takes at once, reading
  // nothing of the host's output; how many it took.
  std::size_t TypeUnread(const std::string& bytes) {
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    return n > 0 ? static_cast<std::size_t>(n) : 0;
  }

  // Reads the host's output until it has been quiet for quietMs; false when
  // it never was within the bound.
  bool WaitQuiet(int quietMs = 300) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
    auto quietSince = Clock::now();
    while (Clock::now() < deadline) {
      if (ReadSome(20)) quietSince = Clock::now();
      else if (Clock::now() - quietSince >= std::chrono::milliseconds(quietMs)) return true;
    }
    return false;
  }

  // Closes the terminal under the program, as when its window is closed:
  // the host gets SIGHUP.
  void HangUp() {
    ::close(master_);
    master_ = -1;
    hungUp_ = true;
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

  // Waits for the host to end without reading a byte of its output, as a
  // terminal that has stopped reading; false after the bound.
  bool WaitExitUnread(int* status, int timeoutMs = kWaitMs) {
    if (!testing::WaitForExit(pid_, status, timeoutMs)) return false;
    exited_ = true;
    return true;
  }

  // Bytes the host wrote that the terminal has not read.
  int Unread() const {
    int count = 0;
    return ::ioctl(master_, FIONREAD, &count) == 0 ? count : -1;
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
    if (master_ < 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
      return false;
    }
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
  bool asShellJob_ = false;
  std::string output_;
  testing::VtScreen screen_{80, 25};
};

// What a terminal needs after the host is gone: the main screen back, the
// cursor shown, autowrap on, the line modes of before.
inline void ExpectRestored(const HostInPty& host, const termios& before) {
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

inline termios FreshPtyModes() {
  int master = -1, slave = -1;
  termios modes{};
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
    ::tcgetattr(slave, &modes);
    ::close(master);
    ::close(slave);
  }
  return modes;
}

}  // namespace e2e
}  // namespace plot
