#include "platform/host/process_link.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/host/screen_picture.h"

namespace plot {

void ProcessLink::Flush() {
  PublishFrame(shared_);
  Tell(kFrameReady);
}

void ProcessLink::FlushBeforeHandOver() {
  PublishFrame(shared_);
  Tell(kFrameHandOver);
}

void ProcessLink::Tell(char byte) {
  for (;;) {
    ssize_t n = ::write(frameFd_, &byte, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EPIPE) std::exit(0);  // the host has gone
    return;
  }
}

void ProcessLink::SleepMicros(long micros) {
  if (micros <= 0) return;
  // 1,500,000 microseconds become 1 s and 500,000,000 ns. nanosleep writes the remainder back into
  // left, so an interrupted sleep goes on only for the rest.
  timespec left{micros / 1'000'000, (micros % 1'000'000) * 1000};
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

void ProcessLink::Exec(const std::string& /*moduleName*/, const std::string& path) {
  // A successful exec drops unwritten stdio buffers with the rest of the process's memory.
  std::fflush(nullptr);
  char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
  ::execv(path.c_str(), argv);
}

void ProcessLink::Stop(StopKind kind) {
  std::fflush(nullptr);
  std::exit(kind == StopKind::ByUser ? 0 : kExitStoppedOnError);
}

void PipeKeys::Took(uint8_t byte) {
  // A key of two bytes counts once, at its second byte: 0 then 72 adds one, just as a plain 65
  // does.
  if (secondByte_ || byte != 0) CountKeyTaken(shared_);
  secondByte_ = !secondByte_ && byte == 0;
}

bool PipeKeys::PollByte(uint8_t* byte) {
  // The host counts every key before it writes it: with none given that has
  // not been taken, the pipe is empty, and no system call need look (a plot
  // polls between every two crosses).
  if (!secondByte_ && KeysWaiting(shared_) == 0) return false;
  pollfd p{keyFd_, POLLIN, 0};
  while (::poll(&p, 1, 0) < 0) {
    if (errno != EINTR) return false;
  }
  if (!(p.revents & (POLLIN | POLLHUP))) return false;
  for (;;) {
    ssize_t n = ::read(keyFd_, byte, 1);
    if (n == 1) {
      Took(*byte);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) std::exit(0);  // the host has gone
    return false;
  }
}

uint8_t PipeKeys::WaitByte() {
  for (;;) {
    uint8_t byte = 0;
    ssize_t n = ::read(keyFd_, &byte, 1);
    if (n == 1) {
      Took(byte);
      return byte;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      // On a non-blocking pipe with nothing in it, poll sleeps until a byte or a hang-up comes,
      // where retrying the read alone would spin.
      if (errno == EAGAIN) {
        pollfd p{keyFd_, POLLIN, 0};
        ::poll(&p, 1, -1);
      }
      continue;
    }
    std::exit(0);  // end of the pipe: the host has gone, the system ends
  }
}

bool ProcessLink::SaveScreenPicture(const MachineState& machine, const std::string& path) {
  return WriteScreenPng(machine, path);
}

}  // namespace plot
