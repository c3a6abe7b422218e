#pragma once

#include <cstdint>
#include <string>

#include "platform/keyboard.h"
#include "platform/link.h"

// The module side of the real host: a module process reaches the host
// through two pipes (keys in, "frame ready" out) and hands over by exec.
namespace plot {

// The exit status of a module process, and then of the host, when the system
// stopped on its own.
inline constexpr int kExitStoppedOnError = 3;

class ProcessLink : public HostLink {
 public:
  explicit ProcessLink(int frameFd) : frameFd_(frameFd) {}
  // Tells the host a frame is ready: one byte down the frame pipe. A full
  // pipe already holds such a byte, so a write that would block is skipped.
  void Flush() override;
  // Sleeps the whole time, interrupted or not.
  void SleepMicros(long micros) override;
  // Replaces this process by the module program at path (argv[0] = path);
  // the machine and the pipes are inherited. Returns only when the program
  // cannot be started (errno tells why).
  void Exec(const std::string& moduleName, const std::string& path) override;
  // Ends the system: this process exits with status 0 for the user's stop
  // and kExitStoppedOnError for the system's own, which the host takes as
  // the end of the chain.
  [[noreturn]] void Stop(StopKind kind) override;

 private:
  int frameFd_;
};

class PipeKeys : public KeySource {
 public:
  explicit PipeKeys(int keyFd) : keyFd_(keyFd) {}
  // Reads one byte at a time and keeps none back, so that no typed key is
  // lost when the process is replaced by the next module.
  bool PollByte(uint8_t* byte) override;
  // Blocks for a byte. When the host has gone (end of the pipe) the system
  // ends: the process exits.
  uint8_t WaitByte() override;

 private:
  int keyFd_;
};

}  // namespace plot
