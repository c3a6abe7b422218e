#pragma once

#include <cstdint>
#include <string>

#include "platform/host/shared_machine.h"
#include "platform/keyboard.h"
#include "platform/link.h"

// The module side of the real host: a module process reaches the host
// through the shared machine and two pipes (keys in, "frame ready" out) and
// hands over by exec.
namespace plot {

// The exit status of a module process, and then of the host, when the system
// stopped on its own.
inline constexpr int kExitStoppedOnError = 3;

// The bytes down the frame pipe: a frame is published; a hand-over starts
// (the next module's first frame follows).
inline constexpr char kFrameReady = 'F';
inline constexpr char kFrameHandOver = 'H';

class ProcessLink : public HostLink {
 public:
  ProcessLink(int frameFd, SharedMachine& shared) : frameFd_(frameFd), shared_(shared) {}
  // Publishes the machine as the frame to show and tells the host: one byte
  // down the frame pipe. A full pipe already holds such a byte, so a write
  // that would block is skipped.
  void Flush() override;
  // Sleeps the whole time, interrupted or not.
  void SleepMicros(long micros) override;
  // Publishes the frame as Flush does, telling the host that a hand-over
  // follows: it shows the next module's first frame in its place.
  void FlushBeforeHandOver() override;
  // Replaces this process by the module program at path (argv[0] = path);
  // the machine and the pipes are inherited. Returns only when the program
  // cannot be started (errno tells why).
  void Exec(const std::string& moduleName, const std::string& path) override;
  // Ends the system: this process exits with status 0 for the user's stop
  // and kExitStoppedOnError for the system's own, which the host takes as
  // the end of the chain.
  [[noreturn]] void Stop(StopKind kind) override;
  // The PNG picture of the screen (WriteScreenPng).
  bool SaveScreenPicture(const MachineState& machine, const std::string& path) override;

 private:
  void Tell(char byte);

  int frameFd_;
  SharedMachine& shared_;
};

class PipeKeys : public KeySource {
 public:
  PipeKeys(int keyFd, SharedMachine& shared) : keyFd_(keyFd), shared_(shared) {}
  // Reads one byte at a time and keeps none back, so that no typed key is
  // lost when the process is replaced by the next module. Every whole key
  // read is counted for the host's keyboard buffer.
  bool PollByte(uint8_t* byte) override;
  // Blocks for a byte. When the host has gone (end of the pipe) the system
  // ends: the process exits.
  uint8_t WaitByte() override;

 private:
  void Took(uint8_t byte);

  int keyFd_;
  SharedMachine& shared_;
  bool secondByte_ = false;  // a 0 was read: the scan code follows
};

}  // namespace plot
