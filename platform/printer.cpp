#include "platform/printer.h"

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
#include <thread>

#include "platform/error_codes.h"

namespace plot {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kGroupEndMs = 200;  // after SIGTERM, before SIGKILL
constexpr auto kWaitStep = std::chrono::milliseconds(5);

int MillisSince(Clock::time_point start) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// In the forked child: the command gets the pipe as its input, the module's
// standard output and error, no other descriptor (the machine's memory and
// the host's pipes stay with the modules), and the signals as a new program
// has them.
[[noreturn]] void ExecCommand(const char* command, int input, pid_t module) {
  ::setpgid(0, 0);
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() != module) ::_exit(127);
  if (input != STDIN_FILENO) {
    ::dup2(input, STDIN_FILENO);
    ::close(input);
  }
  if (::close_range(3, ~0u, 0) != 0) {
    for (int fd = 3; fd < 65536; ++fd) ::close(fd);
  }
  for (int signal = 1; signal < NSIG; ++signal) ::signal(signal, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::execl("/bin/sh", "sh", "-c", command, static_cast<char*>(nullptr));
  ::_exit(127);
}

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
  const pid_t module = ::getpid();
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(pipe[0]);
    ::close(pipe[1]);
    return kErrDeviceIo;
  }
  if (child == 0) ExecCommand(command, pipe[0], module);
  ::setpgid(child, child);  // also here, so the group exists before any kill
  ::close(pipe[0]);
  fd_ = pipe[1];
  command_ = child;
  if (groupSlot_) *groupSlot_ = child;
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
  return kOk;
}

int Printer::Open() {
  if (fd_ >= 0) return kOk;
  if (sink_.empty()) return kErrDeviceIo;
  // A command that is gone or refused makes a write fail, not the module.
  std::signal(SIGPIPE, SIG_IGN);
  // The user's own printer command: running it is what the setting is for.
  if (sink_[0] == '|') return StartCommand(sink_.c_str() + 1);
  // A FIFO nobody reads, or a device that is not there, fails at once.
  fd_ = ::open(sink_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
  return fd_ >= 0 ? kOk : kErrDeviceIo;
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
