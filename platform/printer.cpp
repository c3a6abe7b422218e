#include "platform/printer.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/error_codes.h"

namespace plot {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kGroupEndMs = 1000;    // after SIGTERM to a keeper's group, before SIGKILL
constexpr int kTreeEndMs = 200;      // the keeper: after SIGTERM to the command's processes, before SIGKILL
constexpr int kTreeGiveUpMs = 5000;  // a process that even SIGKILL does not end (stuck in the kernel) is left
constexpr auto kWaitStep = std::chrono::milliseconds(5);

int MillisSince(Clock::time_point start) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// Every descriptor from `from` up closed.
void CloseFrom(unsigned from) {
  if (::close_range(from, ~0u, 0) != 0) {
    for (unsigned fd = from; fd < 65536; ++fd) ::close(static_cast<int>(fd));
  }
}

// In the keeper's child: the command gets the pipe as its input, the
// module's standard output and error, no other descriptor (the machine's
// memory and the host's pipes stay with the modules), and the signals as a
// new program has them.
[[noreturn]] void ExecCommand(const char* command, int input, pid_t keeper) {
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() != keeper) ::_exit(127);
  if (input != STDIN_FILENO) {
    ::dup2(input, STDIN_FILENO);
    ::close(input);
  }
  CloseFrom(3);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::execl("/bin/sh", "sh", "-c", command, static_cast<char*>(nullptr));
  ::_exit(127);
}

// The processes below `root` that still run (zombies left out), from /proc.
std::vector<pid_t> LiveDescendants(pid_t root) {
  struct Entry {
    pid_t pid, parent;
    bool live;
  };
  std::vector<Entry> entries;
  if (DIR* proc = ::opendir("/proc")) {
    while (const dirent* entry = ::readdir(proc)) {
      char* end = nullptr;
      const long pid = std::strtol(entry->d_name, &end, 10);
      if (pid <= 0 || *end != '\0') continue;
      char path[64];
      std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
      const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
      if (fd < 0) continue;
      char text[512];
      const ssize_t n = ::read(fd, text, sizeof text - 1);
      ::close(fd);
      if (n <= 0) continue;
      text[n] = '\0';
      // pid (command) state parent ...: the command may hold blanks.
      const char* close = std::strrchr(text, ')');
      char state = 0;
      long parent = 0;
      if (!close || std::sscanf(close + 1, " %c %ld", &state, &parent) != 2) continue;
      entries.push_back({static_cast<pid_t>(pid), static_cast<pid_t>(parent), state != 'Z' && state != 'X'});
    }
    ::closedir(proc);
  }
  std::vector<pid_t> below = {root};
  std::vector<pid_t> live;
  for (std::size_t i = 0; i < below.size(); ++i) {
    for (const Entry& entry : entries) {
      if (entry.parent != below[i]) continue;
      below.push_back(entry.pid);
      if (entry.live) live.push_back(entry.pid);
    }
  }
  return live;
}

// The keeper reaps whatever has ended below it; the command's own status is
// kept when it comes.
void ReapEnded(pid_t command, int* status, bool* commandEnded) {
  int ended = 0;
  pid_t pid;
  while ((pid = ::waitpid(-1, &ended, WNOHANG)) > 0) {
    if (pid == command) {
      *status = ended;
      *commandEnded = true;
    }
  }
}

// Ends every process below the keeper: SIGTERM, then SIGKILL for whatever
// still runs a while later, until none is left. The keeper is their
// subreaper, so that one whose parent has ended is still below it.
void EndTree(pid_t command, int* status, bool* commandEnded) {
  const pid_t keeper = ::getpid();
  for (pid_t pid : LiveDescendants(keeper)) ::kill(pid, SIGTERM);
  const auto start = Clock::now();
  for (;;) {
    ReapEnded(command, status, commandEnded);
    const std::vector<pid_t> live = LiveDescendants(keeper);
    if (live.empty() || MillisSince(start) >= kTreeGiveUpMs) return;
    if (MillisSince(start) >= kTreeEndMs) {
      for (pid_t pid : live) ::kill(pid, SIGKILL);
    }
    std::this_thread::sleep_for(kWaitStep);
  }
}

int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

// The keeper, in the child the module forked: a session of its own, ended
// with the module (its parent-death signal), the subreaper of every process
// the command starts. It runs the command, waits for its shell to end or
// for a signal to end it all, ends every process left below it and exits
// with the shell's status. `ready` is closed once the keeper leads its own
// session and group, so that the module never signals a group not yet made.
[[noreturn]] void RunKeeper(const char* command, int input, int ready, pid_t module) {
  sigset_t waited;
  sigemptyset(&waited);
  for (int signal : {SIGCHLD, SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaddset(&waited, signal);
  ::sigprocmask(SIG_SETMASK, &waited, nullptr);
  for (int signal = 1; signal < NSIG; ++signal) ::signal(signal, SIG_DFL);
  ::setsid();
  ::close(ready);
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() != module) ::_exit(127);
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  // Nothing of the module's is held: standard input from nowhere, and no
  // descriptor but the command's input (until the command has it).
  const int nowhere = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (nowhere >= 0) ::dup3(nowhere, STDIN_FILENO, 0);
  if (input != 3) ::dup3(input, 3, O_CLOEXEC);
  input = 3;
  CloseFrom(4);

  const pid_t keeper = ::getpid();
  const pid_t child = ::fork();
  if (child == 0) ExecCommand(command, input, keeper);
  ::close(input);
  if (child < 0) ::_exit(127);
  int status = 0;
  bool commandEnded = false;
  for (;;) {
    siginfo_t info{};
    const int signal = ::sigwaitinfo(&waited, &info);
    if (signal < 0) continue;
    if (signal == SIGCHLD) {
      ReapEnded(child, &status, &commandEnded);
      if (commandEnded) break;
      continue;
    }
    // Told to end, or the module has ended.
    EndTree(child, &status, &commandEnded);
    ::_exit(commandEnded ? ExitCodeOf(status) : 128 + signal);
  }
  // The printout is over: whatever the command left goes too.
  EndTree(child, &status, &commandEnded);
  ::_exit(ExitCodeOf(status));
}

void Log(const std::string& line) { std::fprintf(stderr, "plotplanner: %s\n", line.c_str()); }

}  // namespace

void EndPrinterGroup(pid_t group) {
  // Never every process (-1), nor the caller's own group or session: a
  // stray value kept in the machine must not reach them.
  if (group <= 1 || group == ::getpgrp() || group == ::getsid(0)) return;
  if (::kill(-group, SIGTERM) != 0) return;
  const auto start = Clock::now();
  while (MillisSince(start) < kGroupEndMs) {
    if (::kill(-group, 0) != 0) return;
    std::this_thread::sleep_for(kWaitStep);
  }
  ::kill(-group, SIGKILL);
}

Printer::~Printer() { Close(); }

int Printer::StartCommand(const char* command) {
  // A command an earlier module left running has no printout any more.
  if (groupSlot_ && *groupSlot_ > 0) {
    EndPrinterGroup(*groupSlot_);
    *groupSlot_ = 0;
  }
  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC) != 0) return kErrDeviceIo;
  int ready[2];
  if (::pipe2(ready, O_CLOEXEC) != 0) {
    ::close(pipe[0]);
    ::close(pipe[1]);
    return kErrDeviceIo;
  }
  const pid_t module = ::getpid();
  const pid_t keeper = ::fork();
  if (keeper == 0) RunKeeper(command, pipe[0], ready[1], module);
  ::close(pipe[0]);
  ::close(ready[1]);
  if (keeper < 0) {
    ::close(pipe[1]);
    ::close(ready[0]);
    return kErrDeviceIo;
  }
  // The keeper closes its end once it leads its own session and group.
  char byte;
  while (::read(ready[0], &byte, 1) < 0 && errno == EINTR) {
  }
  ::close(ready[0]);
  fd_ = pipe[1];
  command_ = keeper;
  if (groupSlot_) *groupSlot_ = keeper;
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
  return kOk;
}

int Printer::OpenFile() {
  // A FIFO nobody reads, or a device that is not there, fails at once.
  int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  if (file_ == PrinterFile::Default) flags |= O_NOFOLLOW;
  fd_ = ::open(sink_.c_str(), flags, 0644);
  if (fd_ < 0) {
    if (errno == ELOOP && file_ == PrinterFile::Default)
      Log("the printer file " + sink_ +
          " is a symbolic link: not printed to (PLOT_PRINTER may name a file to print to)");
    return kErrDeviceIo;
  }
  struct stat info {};
  if (file_ == PrinterFile::Default && (::fstat(fd_, &info) != 0 || (S_ISREG(info.st_mode) && info.st_nlink != 1))) {
    Log("the printer file " + sink_ + " has other names (a hard link): not printed to");
    ::close(fd_);
    fd_ = -1;
    return kErrDeviceIo;
  }
  return kOk;
}

int Printer::Open() {
  if (fd_ >= 0) return kOk;
  if (sink_.empty()) return kErrDeviceIo;
  // A command that is gone or refused makes a write fail, not the module.
  std::signal(SIGPIPE, SIG_IGN);
  // The user's own printer command: running it is what the setting is for.
  if (sink_[0] == '|') return StartCommand(sink_.c_str() + 1);
  return OpenFile();
}

void Printer::ForgetCommand() {
  command_ = -1;
  if (groupSlot_) *groupSlot_ = 0;
}

int Printer::Emit(std::string_view bytes) {
  if (int err = Open()) return err;
  auto progress = Clock::now();
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      progress = Clock::now();
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    const int left = stallMs_ - MillisSince(progress);
    if (n < 0 && errno == EAGAIN && left > 0) {
      pollfd p{fd_, POLLOUT, 0};
      ::poll(&p, 1, left);
      continue;
    }
    // A printer that stands still, or has gone: a command is not waited for.
    if (command_ > 0) EndPrinterGroup(command_);
    return kErrDeviceIo;
  }
  return kOk;
}

int Printer::Print(std::string_view text) {
  std::string out;
  for (char ch : text) {
    if (width_ < 255 && column_ >= width_) {
      out += "\r\n";
      column_ = 0;
    }
    out += ch;
    ++column_;
  }
  return Emit(out);
}

int Printer::PrintLine(std::string_view text) {
  if (int err = Print(text)) return err;
  column_ = 0;
  return Emit("\r\n");
}

int Printer::Tab(int column) {
  const int target = column - 1;
  std::string out;
  if (column_ > target) {
    out += "\r\n";
    column_ = 0;
  }
  out.append(static_cast<std::size_t>(std::max(0, target - column_)), ' ');
  column_ = std::max(column_, target);
  return Emit(out);
}

int Printer::Close() {
  if (fd_ < 0) return kOk;
  int err = ::close(fd_) == 0 ? kOk : kErrDeviceIo;
  fd_ = -1;
  if (command_ <= 0) return err;
  // The command has its whole input: it must finish soon.
  int status = 0;
  pid_t done = 0;
  const auto start = Clock::now();
  while ((done = ::waitpid(command_, &status, WNOHANG)) == 0 && MillisSince(start) < finishMs_)
    std::this_thread::sleep_for(kWaitStep);
  // Whatever of the command is left (all of it when it did not finish).
  EndPrinterGroup(command_);
  if (done == 0) {
    while (::waitpid(command_, &status, 0) < 0 && errno == EINTR) {
    }
    err = kErrDeviceIo;
  } else if (done < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    err = kErrDeviceIo;
  }
  ForgetCommand();
  return err;
}

}  // namespace plot
