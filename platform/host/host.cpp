#include "platform/host/host.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/time.h>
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
#include <vector>

#include "platform/host/host_machine.h"
#include "platform/host/key_decoder.h"
#include "platform/host/pixel_protocol.h"
#include "platform/host/presenter.h"
#include "platform/host/process_link.h"
#include "platform/host/shared_machine.h"
#include "platform/host/terminal.h"

namespace plot {
namespace {

using Clock = std::chrono::steady_clock;

// Said as the system ends when a graphics screen was shown at half scale
// and the window could have been used.
constexpr const char* kWindowTip = "Tip: plotplanner --window shows the graphics screens pixel for pixel.\n";

// How long the first frame waits for the terminal to answer the queries
// about its pixel protocols (every terminal answers the last one).
constexpr int kDetectWaitMs = 200;
const std::vector<int> kHandledSignals = {SIGCHLD, SIGWINCH, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

volatile sig_atomic_t g_child = 0;

// A fault in the host itself: the terminal is put back and the module
// stopped before the fault takes its course.
void OnCrash(int signal) {
  RestoreTerminalFromSignal();
  if (g_child > 0) ::kill(g_child, SIGTERM);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// The watchdog over a frame, and over every other write to the terminal.
// While the host composes and writes one (which a terminal that reads
// nothing can hold up for ever, a beep as well as a frame), a timer looks
// in every kWatchMs: a signal that ends the system, come in the meantime,
// or a Ctrl-C typed meanwhile ends it from there at once (the terminal put
// back as far as it takes it, the module ended). Other bytes typed are kept
// for the loop; past what it keeps they are read and dropped, so that the
// terminal always takes a Ctrl-C.
constexpr int kWatchMs = 250;
constexpr std::size_t kWatchDropBytes = 64 * 1024;  // read and dropped at most a look
volatile sig_atomic_t g_framing = 0;                // a frame is being composed or written
volatile sig_atomic_t g_endSignal = 0;              // a signal that ends the system, come while framing
volatile sig_atomic_t g_terminalIn = -1;
uint8_t g_typed[4096];  // bytes the watchdog read, for the loop
volatile sig_atomic_t g_typedCount = 0;

[[noreturn]] void EndFromWatchdog(int status) {
  RestoreTerminalFromSignal();
  if (g_child > 0) ::kill(g_child, SIGTERM);
  ::_exit(status);
}

void OnEndingSignal(int signal) {
  if (g_framing && (signal == SIGINT || signal == SIGTERM || signal == SIGHUP || signal == SIGQUIT))
    g_endSignal = signal;
}

void OnWatch(int) {
  if (!g_framing) return;
  const int saved = errno;
  if (g_endSignal) EndFromWatchdog(128 + g_endSignal);
  pollfd in{g_terminalIn, POLLIN, 0};
  uint8_t dropped[512];
  std::size_t droppedBytes = 0;
  while ((droppedBytes < kWatchDropBytes) && ::poll(&in, 1, 0) > 0 && (in.revents & POLLIN)) {
    const std::size_t kept = static_cast<std::size_t>(g_typedCount);
    const bool room = kept < sizeof g_typed;
    uint8_t* into = room ? g_typed + kept : dropped;
    const ssize_t n = ::read(g_terminalIn, into, room ? sizeof g_typed - kept : sizeof dropped);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i)
      if (into[i] == 3) EndFromWatchdog(kInterruptStatus);  // Ctrl-C
    if (room) g_typedCount = g_typedCount + static_cast<sig_atomic_t>(n);
    else droppedBytes += static_cast<std::size_t>(n);
    if (g_endSignal) EndFromWatchdog(128 + g_endSignal);
  }
  errno = saved;
}

// Arms the watchdog for the life of the object.
class Framing {
 public:
  Framing() {
    g_framing = 1;
    const itimerval every{{0, kWatchMs * 1000}, {0, kWatchMs * 1000}};
    ::setitimer(ITIMER_REAL, &every, nullptr);
  }
  ~Framing() {
    const itimerval off{};
    ::setitimer(ITIMER_REAL, &off, nullptr);
    g_framing = 0;
    g_endSignal = 0;
  }
  Framing(const Framing&) = delete;
  Framing& operator=(const Framing&) = delete;
};

GraphicsStyle StartingStyle(const std::string& graphics, const TerminalKind& kind) {
  if (graphics == "kitty") return GraphicsStyle::Kitty;
  if (graphics == "sixel") return GraphicsStyle::Sixel;
  if (graphics == "braille") return GraphicsStyle::Braille;
  if (graphics == "halfblock") return GraphicsStyle::HalfBlock;
  // Until the terminal proves a pixel protocol: braille, or half blocks where
  // the font surely has no braille.
  return kind.linuxConsole ? GraphicsStyle::HalfBlock : GraphicsStyle::Braille;
}

// Whether the window could show the system: its program is there, and a
// desktop to show it on.
bool WindowAvailable(const std::string& programPath, const PcConfig& config);

class Host {
 public:
  Host(const TerminalKind& kind, const PcConfig& config) : kind_(kind), config_(config) {}
  int Run(const char* moduleName, ModuleMain main, const char* programPath);

 private:
  [[noreturn]] void RunChild(const char* moduleName, ModuleMain main, const char* programPath, int logFd);
  int Loop();
  void Render();
  // Writes to the terminal, takes it and gives it back, under the watchdog
  // (see Framing): a terminal that reads nothing holds a beep as well as a
  // frame.
  void Send(const std::string& bytes);
  bool EnterTerminal();
  void LeaveTerminal(const std::string& leave);
  void ReadTerminal();
  void HandleReplies(const std::vector<TerminalReply>& replies);
  void Deliver(const KeyDecoder::Output& out);
  void DeliverKeys(const std::string& keys);
  void Resize();
  void UseCaps(const TerminalCaps& caps);
  // UseCaps when the graphics style changes, else only the presenter's.
  void SetCaps(const TerminalCaps& caps);
  // A cell size the terminal said (by its window size or an answer), into
  // caps when it is believable. Past the bounds the terminal is not trusted
  // with pixel pictures any more: sixel, which needs the size, gives way to
  // cell art.
  void TakeCellSize(int widthPx, int heightPx, TerminalCaps* caps);
  // The bytes the watchdog read while a frame was made, decoded now.
  void TakeTyped();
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
  std::string programPath_;
  HostMachine machine_;
  bool renderDue_ = false;  // a new frame, size or capability is not shown yet
  Clock::time_point detectUntil_;
  Terminal terminal_;
  TerminalSize size_;
  TerminalPresenter presenter_{TerminalCaps{}, kScreenCols, kScreenRows};
  KeyDecoder decoder_;
  Clock::time_point lastInput_;
  uint32_t beeps_ = 0;
  bool detecting_ = false;  // PLOT_GRAPHICS=auto: listening for the terminal's answers
  bool answered_ = false;   // the device attributes came: the answers are all in
  bool kittyAnswered_ = false;
  bool pixelsUntrusted_ = false;  // the terminal said a cell size past the bounds
};

void Host::RunChild(const char* moduleName, ModuleMain main, const char* programPath, int logFd) {
  ReleaseSignals(kHandledSignals);
  for (int signal : kCrashSignals) ::signal(signal, SIG_DFL);
  ::signal(SIGPIPE, SIG_DFL);
  ::signal(SIGALRM, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  // The module ends with the host, however the host ends.
  pid_t host = ::getppid();
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() != host) ::_exit(1);

  machine_.EnterChild(logFd);
  // Every module of the chain sees the machine and the configuration the
  // host resolved.
  for (const std::string& setting : machine_.ChildSettings(config_)) {
    const std::size_t equals = setting.find('=');
    ::setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
  }
  RunAttached(moduleName, main, programPath);
}

int Host::Run(const char* moduleName, ModuleMain main, const char* programPath) {
  programPath_ = programPath;
  std::string error;
  if (!machine_.Create(config_.display, &error)) {
    Say(error);
    return 1;
  }
  if (!CatchSignals(kHandledSignals, OnEndingSignal)) {
    Say(std::string("cannot create the host's pipes: ") + std::strerror(errno));
    return 1;
  }
  int logFd = OpenModuleLog();

  struct sigaction crash {};
  crash.sa_handler = OnCrash;
  sigemptyset(&crash.sa_mask);
  crash.sa_flags = SA_RESETHAND;
  for (int signal : kCrashSignals) ::sigaction(signal, &crash, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
  struct sigaction watch {};
  watch.sa_handler = OnWatch;
  sigemptyset(&watch.sa_mask);
  watch.sa_flags = SA_RESTART;
  ::sigaction(SIGALRM, &watch, nullptr);
  g_terminalIn = STDIN_FILENO;

  if (!EnterTerminal()) {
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
  if (size_.widthPx > 0 && size_.heightPx > 0)
    TakeCellSize(size_.widthPx / size_.cols, size_.heightPx / size_.rows, &caps);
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
  Send(queries);

  const pid_t child = ::fork();
  if (child < 0) {
    int err = errno;
    LeaveTerminal("");
    Say(std::string("cannot start the module: ") + std::strerror(err));
    return 1;
  }
  if (child == 0) RunChild(moduleName, main, programPath, logFd);
  g_child = child;
  ::close(logFd);
  machine_.ChildStarted(child);
  return Loop();
}

void Host::UseCaps(const TerminalCaps& caps) {
  presenter_.SetCaps(caps);
  std::string extra;
  if (caps.graphics == GraphicsStyle::Kitty) AppendKittyDelete(extra, caps.throughTmux);
  if (caps.graphics == GraphicsStyle::Sixel) {
    // Sixel pictures leave the cursor beside their last row, not below it.
    // (A picture never reaches the terminal's last row: some terminals,
    // xterm among them, scroll it whatever this mode.)
    Send("\x1b[?8452h");
    extra += "\x1b[?8452l";
  }
  terminal_.SetLeaveExtra(extra);
}

void Host::Suspend() {
  std::string leave;
  presenter_.Leave(leave);
  LeaveTerminal(leave);
  // The default action stops the whole process group, the module with it;
  // the shell sees its job stopped. (A group no shell controls is not
  // stopped: the host goes on at once.)
  struct sigaction stop {
  }, handled{};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  ::sigaction(SIGTSTP, &stop, &handled);
  ::kill(0, SIGTSTP);
  ::sigaction(SIGTSTP, &handled, nullptr);
  Resume();
}

void Host::Resume() {
  if (terminal_.Entered()) {
    const Framing framing;
    terminal_.Reenter();
  } else if (!EnterTerminal()) {
    return;
  }
  UseCaps(presenter_.Caps());
  Resize();
  presenter_.Invalidate();
  renderDue_ = true;  // drawn at once
}

void Host::Render() {
  renderDue_ = false;
  {
    const Framing framing;
    std::string out;
    presenter_.Render(machine_.Frame(), out);
    if (machine_.Frame().beepCount != beeps_) {
      beeps_ = machine_.Frame().beepCount;
      out.push_back('\a');
    }
    if (!out.empty()) terminal_.Write(out);
  }
}

void Host::Send(const std::string& bytes) {
  const Framing framing;
  terminal_.Write(bytes);
}

bool Host::EnterTerminal() {
  const Framing framing;
  return terminal_.Enter(STDIN_FILENO, STDOUT_FILENO);
}

void Host::LeaveTerminal(const std::string& leave) {
  const Framing framing;
  terminal_.Leave(leave);
}

void Host::TakeTyped() {
  if (g_typedCount == 0) return;
  KeyDecoder::Output out;
  decoder_.Feed(g_typed, static_cast<std::size_t>(g_typedCount), &out);
  g_typedCount = 0;
  lastInput_ = Clock::now();
  Deliver(out);
  if (out.suspend) Suspend();
}

void Host::TakeCellSize(int widthPx, int heightPx, TerminalCaps* caps) {
  if (widthPx <= 0 || heightPx <= 0) return;  // the terminal does not know
  if (PlausibleCellSize(widthPx, heightPx)) {
    caps->cellWidthPx = widthPx;
    caps->cellHeightPx = heightPx;
    return;
  }
  pixelsUntrusted_ = true;
  if (caps->graphics == GraphicsStyle::Sixel) caps->graphics = StartingStyle("auto", kind_);
}

void Host::Resize() {
  TerminalSize size;
  if (!terminal_.Size(&size)) return;
  size_ = size;
  renderDue_ = true;
  presenter_.Resize(size.cols, size.rows);
  TerminalCaps caps = presenter_.Caps();
  if (size.widthPx > 0 && size.heightPx > 0) {
    TakeCellSize(size.widthPx / size.cols, size.heightPx / size.rows, &caps);
    SetCaps(caps);
  }
}

void Host::SetCaps(const TerminalCaps& caps) {
  if (caps.graphics != presenter_.Caps().graphics) UseCaps(caps);
  else presenter_.SetCaps(caps);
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
      case TerminalReply::Kind::KittyGraphicsError: break;
      case TerminalReply::Kind::DeviceAttributes:
        answered_ = true;
        if (!detecting_ || kittyAnswered_) break;
        if (!pixelsUntrusted_ && std::find(reply.values.begin(), reply.values.end(), 4) != reply.values.end()) {
          caps.graphics = GraphicsStyle::Sixel;
          UseCaps(caps);
          if (caps.cellWidthPx == 0) Send("\x1b[16t");
        }
        break;
      case TerminalReply::Kind::CellPixels:
        if (reply.values.size() == 2) {
          TakeCellSize(reply.values[1], reply.values[0], &caps);
          SetCaps(caps);
        }
        break;
      case TerminalReply::Kind::WindowPixels:
        if (reply.values.size() == 2 && size_.cols > 0 && size_.rows > 0) {
          TakeCellSize(reply.values[1] / size_.cols, reply.values[0] / size_.rows, &caps);
          SetCaps(caps);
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

// Gives the module the keys; one past a keyboard buffer's worth beeps.
void Host::DeliverKeys(const std::string& keys) {
  if (!machine_.GiveKeys(keys)) Send("\a");
}

int Host::Finish(int status, const std::string& message, bool showScreen) {
  std::string leave;
  presenter_.Leave(leave);
  LeaveTerminal(leave);
  machine_.EndPrinter();
  if (showScreen) {
    const std::string screen = LastScreenText(machine_.Machine());
    Send(screen);
    LogLastScreen(screen, message);
  }
  if (!message.empty()) Say(message);
  if (presenter_.GraphicsShownReduced() && WindowAvailable(programPath_, config_)) Send(kWindowTip);
  return status;
}

int Host::StopChildAndFinish(int status) {
  machine_.StopChild();
  g_child = 0;
  return Finish(status, "");
}

int Host::ChildEnded(int status) {
  g_child = 0;
  machine_.ChildReaped();
  const MachineState& machine = machine_.Machine();
  const SystemEnd end =
      EndOfChild(status, std::string(machine.stopReason, strnlen(machine.stopReason, kStopReasonSize)));
  return Finish(end.status, end.message, end.showScreen);
}

int Host::Loop() {
  auto millisUntil = [](Clock::time_point when) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now()).count();
    return static_cast<int>(std::max<decltype(left)>(left, 0));
  };
  for (;;) {
    // Bytes the watchdog read while the host wrote something other than a
    // frame.
    TakeTyped();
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
    if (renderDue_ && machine_.HoldingFrame(Clock::now())) wakeAt(machine_.HoldEnds());
    // Once the module's end of the frame pipe is closed (it is ending), the
    // pipe is left out until SIGCHLD tells the rest.
    pollfd fds[3] = {{SignalFd(), POLLIN, 0}, {terminal_.InFd(), POLLIN, 0}, {machine_.FrameFd(), POLLIN, 0}};
    int ready = ::poll(fds, 3, timeout);
    if (ready < 0 && errno != EINTR) return StopChildAndFinish(1);

    if (fds[0].revents & POLLIN) {
      unsigned char signals[64];
      ssize_t n = ::read(SignalFd(), signals, sizeof signals);
      for (ssize_t i = 0; i < n; ++i) {
        int signal = signals[i];
        if (signal == SIGCHLD) {
          int status = 0;
          if (::waitpid(machine_.Child(), &status, WNOHANG) == machine_.Child()) return ChildEnded(status);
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
    if (decoder_.Pending() && Clock::now() - lastInput_ >= std::chrono::milliseconds(decoder_.WaitMillis())) {
      KeyDecoder::Output out;
      decoder_.Expire(&out);
      Deliver(out);
    }
    if (fds[2].revents & POLLIN) {
      if (machine_.TakeFrames()) renderDue_ = true;
    } else if (fds[2].revents & (POLLHUP | POLLERR)) {
      machine_.FramePipeHungUp();
    }
    const bool held = detecting_ && !answered_ && Clock::now() < detectUntil_;
    if (renderDue_ && machine_.HaveFrame() && !machine_.HoldingFrame(Clock::now()) && !held) Render();
  }
}

}  // namespace

namespace {

// A program beside the planner (the window's host, the plan sheet): beside
// the running program (build/plotplanner, build/plotwindow), beside the
// modules folder (lib/plotplanner/modules, lib/plotplanner/plotwindow), or
// where the install put it. "" when none of them is there.
std::string CompanionProgram(const char* name, const std::string& programFile, const std::string& modulesDir,
                             const char* installed) {
  const std::string besideProgram = programFile.substr(0, programFile.find_last_of('/') + 1);
  std::vector<std::string> places = {besideProgram + name, modulesDir + "/../" + name,
                                     besideProgram + "../lib/plotplanner/" + name};
  if (installed) places.push_back(installed);
  for (const std::string& place : places) {
    struct stat info {};
    if (::stat(place.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(place.c_str(), X_OK) == 0) return place;
  }
  return {};
}

#ifdef PLOT_DEFAULT_WINDOW_HOST
constexpr const char* kInstalledWindowHost = PLOT_DEFAULT_WINDOW_HOST;
#else
constexpr const char* kInstalledWindowHost = nullptr;
#endif
#ifdef PLOT_DEFAULT_SHEET_PROGRAM
constexpr const char* kInstalledSheetProgram = PLOT_DEFAULT_SHEET_PROGRAM;
#else
constexpr const char* kInstalledSheetProgram = nullptr;
#endif

// Hands the process over to the window's host program, which runs this
// program as its module child. The module programs link statically and have
// no window library; only that program loads it.
int StartWindowHost(const char* programPath, const PcConfig& config) {
  const std::string program = ProgramFile(programPath);
  const std::string host = CompanionProgram(kWindowHostName, program, config.modulesDir, kInstalledWindowHost);
  if (host.empty()) {
    Say(std::string("the window's program ") + kWindowHostName + " is not installed beside " + program);
    return 1;
  }
  std::fflush(nullptr);
  char* argv[] = {const_cast<char*>(host.c_str()), const_cast<char*>(program.c_str()), nullptr};
  ::execv(host.c_str(), argv);
  Say("cannot start the window's program " + host + ": " + std::strerror(errno));
  return 1;
}

bool WindowAvailable(const std::string& programPath, const PcConfig& config) {
  return DesktopDisplayAvailable() &&
         !CompanionProgram(kWindowHostName, ProgramFile(programPath), config.modulesDir, kInstalledWindowHost).empty();
}

}  // namespace

int StartSheetProgram(const char* programPath, int argc, char** argv) {
  const std::string program = ProgramFile(programPath);
  const char* modules = std::getenv("PLOT_MODULES");
  const std::string modulesDir =
      modules && *modules ? modules : program.substr(0, program.find_last_of('/')) + "/modules";
  const std::string sheet = CompanionProgram(kSheetProgramName, program, modulesDir, kInstalledSheetProgram);
  if (sheet.empty()) {
    Say(std::string("the plan sheet's program ") + kSheetProgramName + " is not installed beside " + program);
    return 1;
  }
  std::vector<char*> arguments = {const_cast<char*>(sheet.c_str())};
  for (int i = 0; i < argc; ++i) arguments.push_back(argv[i]);
  arguments.push_back(nullptr);
  std::fflush(nullptr);
  ::execv(sheet.c_str(), arguments.data());
  Say("cannot start the plan sheet's program " + sheet + ": " + std::strerror(errno));
  return 1;
}

int RunHost(const char* moduleName, ModuleMain main, const char* programPath) {
  const char* presenter = std::getenv("PLOT_PRESENTER");
  const bool window = presenter && std::string(presenter) == PresenterName(Presenter::Window);
  if (!window && (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))) {
    Say("needs a terminal: standard input and output must be one");
    return 2;
  }
  TerminalKind kind = DetectTerminalKind();
  if (!window && kind.dumb) {
    Say("the terminal cannot show the planner (TERM=dumb): use a terminal of at least 80x25, or --window");
    return 2;
  }
  PcConfig config;
  std::string error;
  // A window shows colours whatever the terminal it was started from.
  if (!LoadPcConfig(programPath, window || kind.colour, &config, &error)) {
    Say(error);
    return 2;
  }
  if (!LockDiskFolder(config.diskDir, &error)) {
    Say(error);
    return 2;
  }
  if (config.presenter == Presenter::Window) return StartWindowHost(programPath, config);
  Host host(kind, config);
  return host.Run(moduleName, main, programPath);
}

}  // namespace plot
