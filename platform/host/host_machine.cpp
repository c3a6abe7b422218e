#include "platform/host/host_machine.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/console.h"
#include "platform/host/machine_environment.h"
#include "platform/host/process_link.h"
#include "platform/printer.h"

namespace plot {
namespace {

constexpr off_t kLogLimitBytes = 1 << 20;  // a longer log starts afresh

int g_signalPipe[2] = {-1, -1};
void (*g_alsoOnSignal)(int) = nullptr;

void OnSignal(int signal) {
  int saved = errno;
  unsigned char byte = static_cast<unsigned char>(signal);
  [[maybe_unused]] ssize_t n = ::write(g_signalPipe[1], &byte, 1);
  if (g_alsoOnSignal) g_alsoOnSignal(signal);
  errno = saved;
}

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

// Waits for the child to end; after a while it is killed.
void ReapChild(pid_t child, int waitMs) {
  int status = 0;
  auto deadline = HostClock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) return;
    if (done < 0 && errno != EINTR) return;
    if (HostClock::now() >= deadline) break;
    ::usleep(2000);
  }
  ::kill(child, SIGKILL);
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

void Say(const std::string& line) { std::fprintf(stderr, "plotplanner: %s\n", line.c_str()); }

bool CatchSignals(const std::vector<int>& signals, void (*also)(int)) {
  if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  g_alsoOnSignal = also;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : signals) ::sigaction(signal, &action, nullptr);
  return true;
}

int SignalFd() { return g_signalPipe[0]; }

void ReleaseSignals(const std::vector<int>& signals) {
  for (int signal : signals) ::signal(signal, SIG_DFL);
  ::close(g_signalPipe[0]);
  ::close(g_signalPipe[1]);
}

SystemEnd EndOfChild(int waitStatus, const std::string& stopReason) {
  if (WIFSIGNALED(waitStatus)) {
    const int signal = WTERMSIG(waitStatus);
    return {128 + signal,
            "a module stopped unexpectedly (signal " + std::to_string(signal) + ", " + strsignal(signal) + ")", true};
  }
  const int code = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 1;
  if (code == 0) return {0, "", false};
  if (code == kExitStoppedOnError)
    return {code,
            "the system stopped: " + (stopReason.empty() ? std::string("an error it cannot go on from") : stopReason),
            true};
  return {code, "a module ended with status " + std::to_string(code), true};
}

HostMachine::HostMachine() : frame_(std::make_unique<MachineState>()) {}

HostMachine::~HostMachine() {
  for (int fd : {keyPipe_[1], framePipe_[0], machineFd_})
    if (fd >= 0) ::close(fd);
  if (shared_) ::munmap(shared_, sizeof(SharedMachine));
}

bool HostMachine::Create(DisplayConfig display, std::string* error) {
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
  PowerOn(shared_->machine, display);
  if (::pipe2(keyPipe_, O_CLOEXEC) != 0 || ::pipe2(framePipe_, O_CLOEXEC) != 0) {
    *error = std::string("cannot create the host's pipes: ") + std::strerror(errno);
    return false;
  }
  // The module never waits on the frame pipe; the host never waits on keys.
  SetFlags(framePipe_[0], O_NONBLOCK);
  SetFlags(framePipe_[1], O_NONBLOCK);
  SetFlags(keyPipe_[1], O_NONBLOCK);
  return true;
}

std::vector<std::string> HostMachine::ChildSettings(const PcConfig& config) const {
  auto setting = [](const char* name, const std::string& value) { return std::string(name) + "=" + value; };
  std::vector<std::string> settings = {
      setting(kMachineFdVariable, std::to_string(machineFd_)),
      setting(kKeyFdVariable, std::to_string(keyPipe_[0])),
      setting(kFrameFdVariable, std::to_string(framePipe_[1])),
      setting("PLOT_DISK", config.diskDir),
      setting("PLOT_DRIVE_A", config.driveADir),
      setting("PLOT_MODULES", config.modulesDir),
      setting("PLOT_DISPLAY", DisplayName(config.display)),
      setting("PLOT_PAUSE_US", std::to_string(config.pauseStepMicros)),
      setting("PLOT_GRAPHICS", config.graphics),
      setting("PLOT_PRESENTER", PresenterName(config.presenter)),
  };
  // The default printer file is found anew from the disk folder, so that
  // every module knows it is not one the user named.
  if (config.printerNamed) settings.push_back(setting("PLOT_PRINTER", config.printer));
  if (!config.snapshotDir.empty()) settings.push_back(setting("PLOT_SNAPSHOT", config.snapshotDir));
  return settings;
}

void HostMachine::EnterChild(int logFd) const {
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
}

void HostMachine::ChildStarted(pid_t child) {
  child_ = child;
  ::close(keyPipe_[0]);
  ::close(framePipe_[1]);
  keyPipe_[0] = framePipe_[1] = -1;
}

bool HostMachine::TakeFrames() {
  char bytes[256];
  ssize_t n;
  bool published = false;
  while ((n = ::read(framePipe_[0], bytes, sizeof bytes)) > 0) {
    published = true;
    handingOver_ = bytes[n - 1] == kFrameHandOver;
    if (handingOver_) handOverAt_ = HostClock::now();
  }
  if (published && ReadFrame(*shared_, frame_.get())) {
    haveFrame_ = true;
    return true;
  }
  return false;
}

bool HostMachine::HoldingFrame(HostClock::time_point now) {
  if (handingOver_ && now >= HoldEnds()) handingOver_ = false;
  return handingOver_;
}

bool HostMachine::GiveKeys(const std::string& keys) {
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
  return !dropped;
}

void HostMachine::StopChild() {
  if (child_ <= 0) return;
  ::kill(child_, SIGTERM);
  ReapChild(child_, kChildStopWaitMs);
  child_ = -1;
}

void HostMachine::EndPrinter() {
  EndPrinterGroup(shared_->machine.printerGroup);
  shared_->machine.printerGroup = 0;
}

namespace {

std::string InUseLine(const std::string& dir, int fd) {
  struct flock holder {};
  holder.l_type = F_WRLCK;
  holder.l_whence = SEEK_SET;
  std::string line = "the disk folder \"" + dir + "\" is in use by another planner";
  if (::fcntl(fd, F_GETLK, &holder) == 0 && holder.l_type != F_UNLCK && holder.l_pid > 0)
    line += " (process " + std::to_string(holder.l_pid) + ")";
  return line;
}

}  // namespace

bool LockDiskFolder(const std::string& dir, std::string* error) {
  const std::string path = dir + "/" + kDiskLockName;
  // Never through a link, and without blocking on a FIFO put in its place.
  // Kept open for the process's life (closing any descriptor of the file
  // would give the lock up); left open across exec.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
    // A folder that cannot hold the lock file: another planner may still
    // hold one that is there.
    const int readOnly = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (readOnly >= 0) {
      struct flock holder {};
      holder.l_type = F_RDLCK;
      holder.l_whence = SEEK_SET;
      const bool held = ::fcntl(readOnly, F_GETLK, &holder) == 0 && holder.l_type != F_UNLCK;
      if (held) *error = InUseLine(dir, readOnly);
      ::close(readOnly);
      if (held) return false;
    }
    return true;
  }
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    *error = "the disk folder \"" + dir + "\" cannot be locked: its lock file " + kDiskLockName +
             " is not a file of its own" + (fd < 0 ? std::string(" (") + std::strerror(errno) + ")" : std::string());
    if (fd >= 0) ::close(fd);
    return false;
  }
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (::fcntl(fd, F_SETLK, &lock) == 0) return true;
  if (errno == EACCES || errno == EAGAIN) {
    *error = InUseLine(dir, fd);
    ::close(fd);
    return false;
  }
  ::close(fd);  // no locks on this file system
  return true;
}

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

// The modules' log, for the user alone: the folders on the way are made
// 0700, the last one must be the user's own, and the log itself is a regular
// file of the user's, made 0600 and never reached through a link (a
// symbolic one, or a hard one: a file of other names is not the log, and is
// neither written, cut nor changed). A failure only means no log
// (/dev/null).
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
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid() || info.st_nlink != 1) {
    ::close(fd);
    return nowhere;
  }
  ::close(nowhere);
  // A log made before, or by hand, with more permissions becomes the user's alone.
  if ((info.st_mode & 07777) != 0600) ::fchmod(fd, 0600);
  if (info.st_size > kLogLimitBytes) {
    [[maybe_unused]] const int cut = ::ftruncate(fd, 0);  // a log that cannot be cut is written on
  }
  ::fcntl(fd, F_SETFL, O_APPEND);  // blocking again
  return fd;
}

std::string LastScreenText(const MachineState& machine) {
  std::string text;
  for (int row = 1; row <= kTextRows; ++row) {
    std::string line = DisplayRowText(machine, row);
    line.erase(line.find_last_not_of(' ') + 1);
    if (!line.empty()) text += line + "\n";
  }
  return text;
}

void LogLastScreen(const std::string& screen, const std::string& message) {
  const int log = OpenModuleLog();
  const std::string entry = "plotplanner: the last screen:\n" + screen + "plotplanner: " + message + "\n";
  [[maybe_unused]] ssize_t n = ::write(log, entry.data(), entry.size());
  ::close(log);
}

}  // namespace plot
