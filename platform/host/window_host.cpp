#include "platform/host/window_host.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/host_machine.h"
#include "platform/host/window.h"

extern char** environ;

namespace plot {
namespace {

const std::vector<int> kHandledSignals = {SIGCHLD, SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The module child's environment: the host's own, with the settings the
// host resolved in place of any it had.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& settings) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('=') + 1);
    const bool replaced = std::any_of(settings.begin(), settings.end(),
                                      [&](const std::string& setting) { return setting.rfind(name, 0) == 0; });
    if (!replaced) environment.push_back(text);
  }
  environment.insert(environment.end(), settings.begin(), settings.end());
  return environment;
}

class WindowHost {
 public:
  WindowHost(const PcConfig& config, const std::string& program) : config_(config), program_(program) {}
  int Run();

 private:
  // Waits on the signal and frame pipes in a thread of its own, since the
  // window's events are waited for in the loop: whatever comes wakes the
  // loop, and the thread waits until the loop has read it.
  void Watch();
  void StopWatching();
  int Loop();
  // Reads the signals and frames the watcher found. Returns the exit status
  // when the system has ended, else -1.
  int TakeWatched();
  void Render();
  int Finish(int status, const std::string& message, bool showScreen = false);
  int StopChildAndFinish(int status);
  int ChildEnded(int status);

  PcConfig config_;
  std::string program_;
  HostMachine machine_;
  WindowPresenter window_;
  bool renderDue_ = false;
  uint32_t beeps_ = 0;
  std::thread watcher_;
  std::counting_semaphore<> watched_{0};  // the loop has read what the watcher found
  std::atomic<bool> found_{false};        // the watcher found something to read
  std::atomic<bool> stopping_{false};
  int stopPipe_[2] = {-1, -1};
};

int WindowHost::Run() {
  std::string error;
  if (!machine_.Create(config_.display, &error)) {
    Say(error);
    return 1;
  }
  if (!CatchSignals(kHandledSignals) || ::pipe2(stopPipe_, O_CLOEXEC) != 0) {
    Say(std::string("cannot create the host's pipes: ") + std::strerror(errno));
    return 1;
  }
  ::signal(SIGPIPE, SIG_IGN);
  if (!window_.Open(&error)) {
    Say(error);
    return 1;
  }

  // Everything the child needs is made before the fork: the window's
  // library may run threads, so the child makes system calls only.
  const std::vector<std::string> environment = ChildEnvironment(machine_.ChildSettings(config_));
  std::vector<char*> envp;
  envp.reserve(environment.size() + 1);
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  char* argv[] = {const_cast<char*>(program_.c_str()), nullptr};
  const int logFd = OpenModuleLog();
  const pid_t host = ::getpid();
  const pid_t child = ::fork();
  if (child < 0) {
    Say(std::string("cannot start the module: ") + std::strerror(errno));
    return 1;
  }
  if (child == 0) {
    ReleaseSignals(kHandledSignals);
    ::signal(SIGPIPE, SIG_DFL);
    // The module ends with the host, however the host ends.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != host) ::_exit(1);
    machine_.EnterChild(logFd);
    ::execve(program_.c_str(), argv, envp.data());
    ::_exit(127);
  }
  machine_.ChildStarted(child);
  // The sound library may complain on standard error while it looks for a
  // device (where there is none, the beep flashes): that goes to the log.
  const int terminalErr = ::dup(STDERR_FILENO);
  ::dup2(logFd, STDERR_FILENO);
  window_.OpenSound();
  if (terminalErr >= 0) {
    ::dup2(terminalErr, STDERR_FILENO);
    ::close(terminalErr);
  }
  ::close(logFd);
  watcher_ = std::thread(&WindowHost::Watch, this);
  return Loop();
}

void WindowHost::Watch() {
  while (!stopping_) {
    pollfd fds[3] = {{SignalFd(), POLLIN, 0}, {machine_.FrameFd(), POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    if (::poll(fds, 3, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[2].revents != 0) return;
    found_ = true;
    WindowPresenter::Wake();
    watched_.acquire();
  }
}

void WindowHost::StopWatching() {
  if (!watcher_.joinable()) return;
  stopping_ = true;
  [[maybe_unused]] ssize_t n = ::write(stopPipe_[1], "s", 1);
  watched_.release();
  watcher_.join();
}

int WindowHost::TakeWatched() {
  unsigned char signals[64];
  const ssize_t n = ::read(SignalFd(), signals, sizeof signals);
  for (ssize_t i = 0; i < n; ++i) {
    const int signal = signals[i];
    if (signal == SIGCHLD) {
      int status = 0;
      if (::waitpid(machine_.Child(), &status, WNOHANG) == machine_.Child()) return ChildEnded(status);
    } else {
      return StopChildAndFinish(128 + signal);
    }
  }
  if (machine_.FrameFd() >= 0) {
    pollfd frames{machine_.FrameFd(), POLLIN, 0};
    if (::poll(&frames, 1, 0) > 0) {
      if (frames.revents & POLLIN) {
        if (machine_.TakeFrames()) renderDue_ = true;
      } else if (frames.revents & (POLLHUP | POLLERR)) {
        // The module is ending: SIGCHLD tells the rest.
        machine_.FramePipeHungUp();
      }
    }
  }
  return -1;
}

int WindowHost::Loop() {
  for (;;) {
    int timeout = -1;
    if (renderDue_ && machine_.HoldingFrame(HostClock::now())) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(machine_.HoldEnds() - HostClock::now()).count();
      timeout = static_cast<int>(std::max<decltype(left)>(left, 0));
    }
    WindowInput input;
    window_.WaitAndTake(timeout, &input);
    // Closing the window stops the system as Ctrl-C does.
    if (input.closed || input.interrupt) return StopChildAndFinish(kInterruptStatus);
    if (!input.keys.empty() && !machine_.GiveKeys(input.keys)) window_.Beep();
    if (found_.exchange(false)) {
      const int end = TakeWatched();
      if (end >= 0) return end;
      watched_.release();
    }
    if (renderDue_ && machine_.HaveFrame() && !machine_.HoldingFrame(HostClock::now())) Render();
  }
}

void WindowHost::Render() {
  renderDue_ = false;
  window_.Render(machine_.Frame());
  if (machine_.Frame().beepCount != beeps_) {
    beeps_ = machine_.Frame().beepCount;
    window_.Beep();
  }
}

int WindowHost::Finish(int status, const std::string& message, bool showScreen) {
  StopWatching();
  window_.Close();
  machine_.EndPrinter();
  if (showScreen) {
    // The last screen stays where the system was started from, and in the log.
    const std::string screen = LastScreenText(machine_.Machine());
    std::fputs(screen.c_str(), stdout);
    std::fflush(stdout);
    LogLastScreen(screen, message);
  }
  if (!message.empty()) Say(message);
  return status;
}

int WindowHost::StopChildAndFinish(int status) {
  machine_.StopChild();
  return Finish(status, "");
}

int WindowHost::ChildEnded(int status) {
  machine_.ChildReaped();
  const MachineState& machine = machine_.Machine();
  const SystemEnd end =
      EndOfChild(status, std::string(machine.stopReason, strnlen(machine.stopReason, kStopReasonSize)));
  return Finish(end.status, end.message, end.showScreen);
}

}  // namespace

int RunWindowHost(int argc, char** argv) {
  if (argc != 2 || argv[1][0] != '/') {
    Say(std::string(kWindowHostName) + " shows a module program in a window: " + kWindowHostName +
        " /PATH/TO/PROGRAM (plotplanner --window starts it)");
    return 2;
  }
  const std::string program = argv[1];
  PcConfig config;
  std::string error;
  if (!LoadPcConfig(program, true, &config, &error) || !LockDiskFolder(config.diskDir, &error)) {
    Say(error);
    return 2;
  }
  config.presenter = Presenter::Window;
  WindowHost host(config, program);
  return host.Run();
}

}  // namespace plot
