#include "platform/host/host.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/host/key_decoder.h"
#include "platform/host/pixel_protocol.h"
#include "platform/host/process_link.h"
#include "platform/host/presenter.h"
#include "platform/host/run.h"
#include "platform/host/shared_machine.h"
#include "platform/host/terminal.h"
#include "platform/printer.h"

namespace plot {
namespace {

using Clock = std::chrono::steady_clock;

// How long the host keeps the last screen of a module that hands over,
// waiting for the next module's first one.
constexpr int kHandOverWaitMs = 250;
// How long the first frame waits for the terminal to answer the queries
// about its pixel protocols (every terminal answers the last one).
constexpr int kDetectWaitMs = 200;
constexpr int kChildStopWaitMs = 1000;       // after SIGTERM, before SIGKILL
constexpr off_t kLogLimitBytes = 1 << 20;    // a longer log starts afresh
constexpr int kHandledSignals[] = {SIGCHLD, SIGWINCH, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kInterruptStatus = 130;        // as a shell reports Ctrl-C

int g_signalPipe[2] = {-1, -1};
volatile sig_atomic_t g_child = 0;

void OnSignal(int signal) {
  int saved = errno;
  unsigned char byte = static_cast<unsigned char>(signal);
  [[maybe_unused]] ssize_t n = ::write(g_signalPipe[1], &byte, 1);
  errno = saved;
}

// A fault in the host itself: the terminal is put back and the module
// stopped before the fault takes its course.
void OnCrash(int signal) {
  RestoreTerminalFromSignal();
  if (g_child > 0) ::kill(g_child, SIGTERM);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void Say(const std::string& line) { std::fprintf(stderr, "plotplanner: %s\n", line.c_str()); }

bool SetFlags(int fd, int add) {
  int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags | add) == 0;
}

bool ClearCloseOnExec(int fd) {
  int flags = ::fcntl(fd, F_GETFD);
  return flags >= 0 && ::fcntl(fd, F_SETFD, flags & ~FD_CLOEXEC) == 0;
}

const char* DisplayName(DisplayConfig display) {
  switch (display) {
    case DisplayConfig::Colour: return "colour";
    case DisplayConfig::Mono: return "mono";
    case DisplayConfig::Both: return "both";
  }
  return "colour";
}

GraphicsStyle StartingStyle(const std::string& graphics, const TerminalKind& kind) {
  if (graphics == "kitty") return GraphicsStyle::Kitty;
  if (graphics == "sixel") return GraphicsStyle::Sixel;
  if (graphics == "braille") return GraphicsStyle::Braille;
  if (graphics == "halfblock") return GraphicsStyle::HalfBlock;
  // Until the terminal proves a pixel protocol: braille, or half blocks where
  // the font surely has no braille.
  return kind.linuxConsole ? GraphicsStyle::HalfBlock : GraphicsStyle::Braille;
}

// The modules' log, for the user alone: the folders on the way are made
// 0700, the last one must be the user's own, and the log itself is a regular
// file of the user's, made 0600 and never reached through a symbolic link.
// A failure only means no log (/dev/null).
int OpenModuleLog() {
  const std::string path = ModuleLogPath();
  const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (path.empty()) return nowhere;
  const std::string dir = path.substr(0, path.find_last_of('/'));
  for (std::size_t slash = 1; slash != std::string::npos;) {
    slash = dir.find('/', slash + 1);
    ::mkdir(dir.substr(0, slash).c_str(), 0700);
  }
  struct stat info {};
  if (::stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) return nowhere;
  // Not blocking: a FIFO put in its place would hold the host in open.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) return nowhere;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid()) {
    ::close(fd);
    return nowhere;
  }
  ::close(nowhere);
  if (info.st_size > kLogLimitBytes) {
    [[maybe_unused]] const int cut = ::ftruncate(fd, 0);  // a log that cannot be cut is written on
  }
  ::fcntl(fd, F_SETFL, O_APPEND);  // blocking again
  return fd;
}

// The non-blank rows of the active display, trailing blanks cut, each ended
// by a line feed.
std::string LastScreenText(const MachineState& machine) {
  std::string text;
  for (int row = 1; row <= kTextRows; ++row) {
    std::string line = DisplayRowText(machine, row);
    line.erase(line.find_last_not_of(' ') + 1);
    if (!line.empty()) text += line + "\n";
  }
  return text;
}

// Waits for the child to end; after a while it is killed.
int ReapChild(pid_t child, int waitMs) {
  int status = 0;
  auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) return status;
    if (done < 0 && errno != EINTR) return 0;
    if (Clock::now() >= deadline) break;
    ::usleep(2000);
  }
  ::kill(child, SIGKILL);
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

class Host {
 public:
  Host(const TerminalKind& kind, const PcConfig& config) : kind_(kind), config_(config) {}
  int Run(const char* moduleName, ModuleMain main, const char* programPath);

 private:
  bool CreateMachine(std::string* error);
  [[noreturn]] void RunChild(const char* moduleName, ModuleMain main, const char* programPath, int logFd);
  int Loop();
  void TakeFrames();
  void Render();
  void ReadTerminal();
  void HandleReplies(const std::vector<TerminalReply>& replies);
  void Deliver(const KeyDecoder::Output& out);
  void DeliverKeys(const std::string& keys);
  void Resize();
  void UseCaps(const TerminalCaps& caps);
  // Ctrl-Z or SIGTSTP: the terminal is put back and the host and its module
  // stop as a shell's job does; when continued, they take the terminal back.
  void Suspend();
  // After a stop (or when continued by anyone): the terminal is taken back
  // if it was given up, and the whole screen is drawn anew.
  void Resume();
  // Puts the terminal back, ends what is left of a printer command, and
  // says the message. With showScreen (the system did not end by the
  // user's stop) the last screen's text comes first, on the terminal and
  // in the log.
  int Finish(int status, const std::string& message, bool showScreen = false);
  int StopChildAndFinish(int status);
  int ChildEnded(int status);

  TerminalKind kind_;
  PcConfig config_;
  SharedMachine* shared_ = nullptr;
  std::unique_ptr<MachineState> frame_ = std::make_unique<MachineState>();  // the last frame published
  bool haveFrame_ = false;
  bool renderDue_ = false;     // a new frame, size or capability is not shown yet
  bool handingOver_ = false;   // the module is handing over: its last frame waits
  Clock::time_point handOverAt_;
  Clock::time_point detectUntil_;
  int machineFd_ = -1;
  int keyPipe_[2] = {-1, -1};
  int framePipe_[2] = {-1, -1};
  pid_t child_ = -1;
  Terminal terminal_;
  TerminalSize size_;
  TerminalPresenter presenter_{TerminalCaps{}, kScreenCols, kScreenRows};
  KeyDecoder decoder_;
  Clock::time_point lastInput_;
  uint32_t beeps_ = 0;
  bool detecting_ = false;  // PLOT_GRAPHICS=auto: listening for the terminal's answers
  bool answered_ = false;   // the device attributes came: the answers are all in
  bool kittyAnswered_ = false;
  bool frameHangUp_ = false;
};

bool Host::CreateMachine(std::string* error) {
  // Not close-on-exec: the descriptor is inherited by every module program.
  machineFd_ = ::memfd_create("plotplanner-machine", 0);
  if (machineFd_ < 0 || ::ftruncate(machineFd_, sizeof(SharedMachine)) != 0) {
    *error = std::string("cannot create the machine's memory: ") + std::strerror(errno);
    return false;
  }
  void* memory = ::mmap(nullptr, sizeof(SharedMachine), PROT_READ | PROT_WRITE, MAP_SHARED, machineFd_, 0);
  if (memory == MAP_FAILED) {
    *error = std::string("cannot map the machine's memory: ") + std::strerror(errno);
    return false;
  }
  shared_ = static_cast<SharedMachine*>(memory);
  std::memset(shared_, 0, sizeof(SharedMachine));
  PowerOn(shared_->machine, config_.display);
  if (::pipe2(keyPipe_, O_CLOEXEC) != 0 || ::pipe2(framePipe_, O_CLOEXEC) != 0 ||
      ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    *error = std::string("cannot create the host's pipes: ") + std::strerror(errno);
    return false;
  }
  // The module never waits on the frame pipe; the host never waits on keys.
  SetFlags(framePipe_[0], O_NONBLOCK);
  SetFlags(framePipe_[1], O_NONBLOCK);
  SetFlags(keyPipe_[1], O_NONBLOCK);
  return true;
}

void Host::RunChild(const char* moduleName, ModuleMain main, const char* programPath, int logFd) {
  for (int signal : kHandledSignals) ::signal(signal, SIG_DFL);
  for (int signal : kCrashSignals) ::signal(signal, SIG_DFL);
  ::signal(SIGPIPE, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  // The module ends with the host, however the host ends.
  pid_t host = ::getppid();
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() != host) ::_exit(1);

  ::close(g_signalPipe[0]);
  ::close(g_signalPipe[1]);
  ::close(keyPipe_[1]);
  ::close(framePipe_[0]);
  // Modules never touch the terminal: input from nowhere, output to the log.
  int devNull = ::open("/dev/null", O_RDONLY);
  if (devNull >= 0) {
    ::dup2(devNull, STDIN_FILENO);
    if (devNull != STDIN_FILENO) ::close(devNull);
  }
  ::dup2(logFd, STDOUT_FILENO);
  ::dup2(logFd, STDERR_FILENO);
  if (logFd > STDERR_FILENO) ::close(logFd);
  ClearCloseOnExec(keyPipe_[0]);
  ClearCloseOnExec(framePipe_[1]);

  ::setenv(kMachineFdVariable, std::to_string(machineFd_).c_str(), 1);
  ::setenv(kKeyFdVariable, std::to_string(keyPipe_[0]).c_str(), 1);
  ::setenv(kFrameFdVariable, std::to_string(framePipe_[1]).c_str(), 1);
  // Every module of the chain sees the configuration the host resolved.
  ::setenv("PLOT_DISK", config_.diskDir.c_str(), 1);
  ::setenv("PLOT_DRIVE_A", config_.driveADir.c_str(), 1);
  ::setenv("PLOT_MODULES", config_.modulesDir.c_str(), 1);
  ::setenv("PLOT_PRINTER", config_.printer.c_str(), 1);
  ::setenv("PLOT_DISPLAY", DisplayName(config_.display), 1);
  ::setenv("PLOT_PAUSE_US", std::to_string(config_.pauseStepMicros).c_str(), 1);
  ::setenv("PLOT_GRAPHICS", config_.graphics.c_str(), 1);
  if (!config_.snapshotDir.empty()) ::setenv("PLOT_SNAPSHOT", config_.snapshotDir.c_str(), 1);
  RunAttached(moduleName, main, programPath);
}

int Host::Run(const char* moduleName, ModuleMain main, const char* programPath) {
  std::string error;
  if (!CreateMachine(&error)) {
    Say(error);
    return 1;
  }
  int logFd = OpenModuleLog();

  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : kHandledSignals) ::sigaction(signal, &action, nullptr);
  struct sigaction crash {};
  crash.sa_handler = OnCrash;
  sigemptyset(&crash.sa_mask);
  crash.sa_flags = SA_RESETHAND;
  for (int signal : kCrashSignals) ::sigaction(signal, &crash, nullptr);
  ::signal(SIGPIPE, SIG_IGN);

  if (!terminal_.Enter(STDIN_FILENO, STDOUT_FILENO)) {
    Say(std::string("cannot set up the terminal: ") + std::strerror(errno));
    return 1;
  }
  if (!terminal_.Size(&size_)) size_ = {kScreenCols, kScreenRows, 0, 0};

  TerminalCaps caps;
  // The monochrome display is shown in the terminal's own colours whatever
  // this says; it matters for the colour display only.
  caps.colours = kind_.colour ? kind_.colours : ColourMode::None;
  caps.graphics = StartingStyle(config_.graphics, kind_);
  caps.throughTmux = kind_.insideTmux;
  caps.colourErase = kind_.colourErase;
  if (size_.widthPx > 0 && size_.heightPx > 0) {
    caps.cellWidthPx = size_.widthPx / size_.cols;
    caps.cellHeightPx = size_.heightPx / size_.rows;
  }
  presenter_ = TerminalPresenter(caps, size_.cols, size_.rows);
  UseCaps(caps);

  std::string queries;
  detecting_ = config_.graphics == "auto";
  detectUntil_ = Clock::now() + std::chrono::milliseconds(detecting_ ? kDetectWaitMs : 0);
  if (detecting_) {
    // Answers come in with the keys; until they do, cell art is shown. The
    // Linux console has no pixel protocol and would print the kitty query.
    if (!kind_.linuxConsole) queries += KittyQuery(kind_.insideTmux);
    queries += "\x1b[c";
  } else if (caps.graphics == GraphicsStyle::Sixel && caps.cellWidthPx == 0) {
    queries += "\x1b[16t";
  }
  terminal_.Write(queries);

  child_ = ::fork();
  if (child_ < 0) {
    int err = errno;
    terminal_.Leave("");
    Say(std::string("cannot start the module: ") + std::strerror(err));
    return 1;
  }
  if (child_ == 0) RunChild(moduleName, main, programPath, logFd);
  g_child = child_;
  ::close(logFd);
  ::close(keyPipe_[0]);
  ::close(framePipe_[1]);
  return Loop();
}

void Host::UseCaps(const TerminalCaps& caps) {
  presenter_.SetCaps(caps);
  std::string extra;
  if (caps.graphics == GraphicsStyle::Kitty) AppendKittyDelete(extra, caps.throughTmux);
  if (caps.graphics == GraphicsStyle::Sixel) {
    // Sixel pictures leave the cursor beside their last row, so that one
    // reaching the bottom line does not scroll the screen.
    terminal_.Write("\x1b[?8452h");
    extra += "\x1b[?8452l";
  }
  terminal_.SetLeaveExtra(extra);
}

void Host::Suspend() {
  std::string leave;
  presenter_.Leave(leave);
  terminal_.Leave(leave);
  // The default action stops the whole process group, the module with it;
  // the shell sees its job stopped. (A group no shell controls is not
  // stopped: the host goes on at once.)
  struct sigaction stop {}, handled {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  ::sigaction(SIGTSTP, &stop, &handled);
  ::kill(0, SIGTSTP);
  ::sigaction(SIGTSTP, &handled, nullptr);
  Resume();
}

void Host::Resume() {
  if (terminal_.Entered()) terminal_.Reenter();
  else if (!terminal_.Enter(STDIN_FILENO, STDOUT_FILENO)) return;
  UseCaps(presenter_.Caps());
  Resize();
  presenter_.Invalidate();
  renderDue_ = true;  // drawn at once
}

void Host::Render() {
  renderDue_ = false;
  std::string out;
  presenter_.Render(*frame_, out);
  if (frame_->beepCount != beeps_) {
    beeps_ = frame_->beepCount;
    out.push_back('\a');
  }
  if (!out.empty()) terminal_.Write(out);
}

// Takes what the module said down the frame pipe: a new frame is read from
// the shared machine; a hand-over keeps it back for a while.
void Host::TakeFrames() {
  char bytes[256];
  ssize_t n;
  bool published = false;
  while ((n = ::read(framePipe_[0], bytes, sizeof bytes)) > 0) {
    published = true;
    handingOver_ = bytes[n - 1] == kFrameHandOver;
    if (handingOver_) handOverAt_ = Clock::now();
  }
  if (published && ReadFrame(*shared_, frame_.get())) {
    haveFrame_ = true;
    renderDue_ = true;
  }
}

void Host::Resize() {
  TerminalSize size;
  if (!terminal_.Size(&size)) return;
  size_ = size;
  renderDue_ = true;
  presenter_.Resize(size.cols, size.rows);
  TerminalCaps caps = presenter_.Caps();
  if (size.widthPx > 0 && size.heightPx > 0) {
    caps.cellWidthPx = size.widthPx / size.cols;
    caps.cellHeightPx = size.heightPx / size.rows;
    presenter_.SetCaps(caps);
  }
}

void Host::HandleReplies(const std::vector<TerminalReply>& replies) {
  renderDue_ = true;
  for (const TerminalReply& reply : replies) {
    TerminalCaps caps = presenter_.Caps();
    switch (reply.kind) {
      case TerminalReply::Kind::KittyGraphicsOk:
        if (!detecting_) break;
        kittyAnswered_ = true;
        caps.graphics = GraphicsStyle::Kitty;
        UseCaps(caps);
        break;
      case TerminalReply::Kind::KittyGraphicsError:
        break;
      case TerminalReply::Kind::DeviceAttributes:
        answered_ = true;
        if (!detecting_ || kittyAnswered_) break;
        if (std::find(reply.values.begin(), reply.values.end(), 4) != reply.values.end()) {
          caps.graphics = GraphicsStyle::Sixel;
          UseCaps(caps);
          if (caps.cellWidthPx == 0) terminal_.Write("\x1b[16t");
        }
        break;
      case TerminalReply::Kind::CellPixels:
        if (reply.values.size() == 2 && reply.values[0] > 0 && reply.values[1] > 0) {
          caps.cellHeightPx = reply.values[0];
          caps.cellWidthPx = reply.values[1];
          presenter_.SetCaps(caps);
        }
        break;
      case TerminalReply::Kind::WindowPixels:
        if (reply.values.size() == 2 && reply.values[0] > 0 && reply.values[1] > 0 && size_.cols > 0) {
          caps.cellHeightPx = reply.values[0] / size_.rows;
          caps.cellWidthPx = reply.values[1] / size_.cols;
          presenter_.SetCaps(caps);
        }
        break;
    }
  }
}

void Host::Deliver(const KeyDecoder::Output& out) {
  if (!out.replies.empty()) HandleReplies(out.replies);
  // While the notice asks for a larger terminal the keys would go unseen.
  if (out.keys.empty() || presenter_.TooSmall()) return;
  DeliverKeys(out.keys);
}

// Puts the keys into the module's key pipe, as long as the module has fewer
// than a keyboard buffer's worth waiting; a further key beeps and is dropped.
void Host::DeliverKeys(const std::string& keys) {
  std::string given;
  bool dropped = false;
  for (std::size_t i = 0; i < keys.size();) {
    // A key value is one byte, or 0 and a scan code.
    const std::size_t length = keys[i] == '\0' && i + 1 < keys.size() ? 2 : 1;
    if (KeysWaiting(*shared_) < kKeyBufferKeys) {
      given.append(keys, i, length);
      CountKeyGiven(*shared_);
    } else {
      dropped = true;
    }
    i += length;
  }
  if (!given.empty()) {
    [[maybe_unused]] ssize_t n = ::write(keyPipe_[1], given.data(), given.size());
  }
  if (dropped) terminal_.Write("\a");
}

int Host::Finish(int status, const std::string& message, bool showScreen) {
  std::string leave;
  presenter_.Leave(leave);
  terminal_.Leave(leave);
  EndPrinterGroup(shared_->machine.printerGroup);
  shared_->machine.printerGroup = 0;
  if (showScreen) {
    const std::string screen = LastScreenText(shared_->machine);
    terminal_.Write(screen);
    const int log = OpenModuleLog();
    const std::string entry = "plotplanner: the last screen:\n" + screen + "plotplanner: " + message + "\n";
    [[maybe_unused]] ssize_t n = ::write(log, entry.data(), entry.size());
    ::close(log);
  }
  if (!message.empty()) Say(message);
  return status;
}

int Host::StopChildAndFinish(int status) {
  ::kill(child_, SIGTERM);
  ReapChild(child_, kChildStopWaitMs);
  g_child = 0;
  return Finish(status, "");
}

int Host::ChildEnded(int status) {
  g_child = 0;
  if (WIFSIGNALED(status)) {
    int signal = WTERMSIG(status);
    return Finish(128 + signal,
                  "a module stopped unexpectedly (signal " + std::to_string(signal) + ", " + strsignal(signal) + ")",
                  true);
  }
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
  if (code == 0) return Finish(0, "");
  if (code == kExitStoppedOnError) {
    const std::string reason(shared_->machine.stopReason, strnlen(shared_->machine.stopReason, kStopReasonSize));
    return Finish(code, "the system stopped: " + (reason.empty() ? std::string("an error it cannot go on from") : reason),
                  true);
  }
  return Finish(code, "a module ended with status " + std::to_string(code), true);
}

int Host::Loop() {
  auto millisUntil = [](Clock::time_point when) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now()).count();
    return static_cast<int>(std::max<decltype(left)>(left, 0));
  };
  for (;;) {
    // Frames wait while the terminal's answers are due and while a hand-over
    // is on its way; poll wakes up when such a wait ends.
    const bool holding = detecting_ && !answered_ && Clock::now() < detectUntil_;
    int timeout = -1;
    auto wakeAt = [&](Clock::time_point when) {
      int left = millisUntil(when);
      timeout = timeout < 0 ? left : std::min(timeout, left);
    };
    if (decoder_.Pending()) wakeAt(lastInput_ + std::chrono::milliseconds(decoder_.WaitMillis()));
    if (renderDue_ && holding) wakeAt(detectUntil_);
    if (renderDue_ && handingOver_) wakeAt(handOverAt_ + std::chrono::milliseconds(kHandOverWaitMs));
    // Once the module's end of the frame pipe is closed (it is ending), the
    // pipe is left out until SIGCHLD tells the rest.
    pollfd fds[3] = {{g_signalPipe[0], POLLIN, 0},
                     {terminal_.InFd(), POLLIN, 0},
                     {frameHangUp_ ? -1 : framePipe_[0], POLLIN, 0}};
    int ready = ::poll(fds, 3, timeout);
    if (ready < 0 && errno != EINTR) return StopChildAndFinish(1);

    if (fds[0].revents & POLLIN) {
      unsigned char signals[64];
      ssize_t n = ::read(g_signalPipe[0], signals, sizeof signals);
      for (ssize_t i = 0; i < n; ++i) {
        int signal = signals[i];
        if (signal == SIGCHLD) {
          int status = 0;
          if (::waitpid(child_, &status, WNOHANG) == child_) return ChildEnded(status);
        } else if (signal == SIGWINCH) {
          Resize();
        } else if (signal == SIGTSTP) {
          Suspend();
        } else if (signal == SIGCONT) {
          Resume();
        } else {
          return StopChildAndFinish(128 + signal);
        }
      }
    }
    if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
      uint8_t bytes[4096];
      ssize_t n = ::read(terminal_.InFd(), bytes, sizeof bytes);
      if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
        // The terminal has gone: nothing is left to show the machine on.
        return StopChildAndFinish(128 + SIGHUP);
      }
      if (n > 0) {
        KeyDecoder::Output out;
        decoder_.Feed(bytes, static_cast<std::size_t>(n), &out);
        lastInput_ = Clock::now();
        if (out.interrupt) return StopChildAndFinish(kInterruptStatus);
        Deliver(out);
        if (out.suspend) Suspend();
      }
    }
    if (decoder_.Pending() &&
        Clock::now() - lastInput_ >= std::chrono::milliseconds(decoder_.WaitMillis())) {
      KeyDecoder::Output out;
      decoder_.Expire(&out);
      Deliver(out);
    }
    if (fds[2].revents & POLLIN) {
      TakeFrames();
    } else if (fds[2].revents & (POLLHUP | POLLERR)) {
      frameHangUp_ = true;
    }
    if (handingOver_ && Clock::now() >= handOverAt_ + std::chrono::milliseconds(kHandOverWaitMs)) handingOver_ = false;
    const bool held = detecting_ && !answered_ && Clock::now() < detectUntil_;
    if (renderDue_ && haveFrame_ && !handingOver_ && !held) Render();
  }
}

}  // namespace

std::string ModuleLogPath() {
  const char* state = std::getenv("XDG_STATE_HOME");
  std::string base;
  if (state && state[0] == '/') {
    base = state;
  } else {
    const std::string home = UserHomeDir();
    if (home.empty()) return {};
    base = home + "/.local/state";
  }
  return base + "/plotplanner/modules.log";
}

int RunHost(const char* moduleName, ModuleMain main, const char* programPath) {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    Say("needs a terminal: standard input and output must be one");
    return 2;
  }
  TerminalKind kind = DetectTerminalKind();
  PcConfig config;
  std::string error;
  if (!LoadPcConfig(programPath, kind.colour, &config, &error)) {
    Say(error);
    return 2;
  }
  Host host(kind, config);
  return host.Run(moduleName, main, programPath);
}

}  // namespace plot
