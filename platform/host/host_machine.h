#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/shared_machine.h"
#include "platform/pc_config.h"

// The host's side of the machine, the same whichever presenter shows it:
// the machine in shared memory and the pipes to the module, the module
// child, the frames it publishes (the last one before a hand-over kept back
// for the next module's first), the keyboard buffer, and how the end of the
// system is told.
namespace plot {

using HostClock = std::chrono::steady_clock;

// How long the host keeps the last screen of a module that hands over,
// waiting for the next module's first one.
inline constexpr int kHandOverWaitMs = 250;
// After SIGTERM, how long a module child has before SIGKILL.
inline constexpr int kChildStopWaitMs = 1000;
// The exit status for Ctrl-C (as a shell reports it), and for a closed window.
inline constexpr int kInterruptStatus = 130;

// How the system ended, as the host tells it.
struct SystemEnd {
  int status = 0;           // the host's exit status
  std::string message;      // said on standard error after "plotplanner: " ("" for nothing)
  bool showScreen = false;  // the last screen's text is left on the terminal and in the log
};

// The end for the wait status of the module child; stopReason is what the
// module said when the system stopped on its own.
SystemEnd EndOfChild(int waitStatus, const std::string& stopReason);

// One line on standard error: "plotplanner: <line>".
void Say(const std::string& line);

// The host's signals: each one caught becomes a byte in a pipe that the
// host's loop reads (SignalFd, not blocking), and is then handed to `also`
// (in the signal handler: async-signal-safe calls only). False when the pipe
// cannot be made.
bool CatchSignals(const std::vector<int>& signals, void (*also)(int) = nullptr);
int SignalFd();
// In the module child: the pipe closed and the signals' actions back to
// their defaults (system calls only).
void ReleaseSignals(const std::vector<int>& signals);

class HostMachine {
 public:
  HostMachine();
  ~HostMachine();
  HostMachine(const HostMachine&) = delete;
  HostMachine& operator=(const HostMachine&) = delete;

  // Creates the machine's shared memory in its power-on state and the
  // pipes. False with the reason in *error.
  bool Create(DisplayConfig display, std::string* error);

  // The environment the module child adds to the host's own, as
  // "NAME=value": the machine's descriptors and the configuration the host
  // resolved, so that every module of the chain sees the same.
  std::vector<std::string> ChildSettings(const PcConfig& config) const;
  // In the child right after the fork: the host's ends of the pipes closed,
  // standard input from nowhere, output and error to the log, the module's
  // ends kept open across exec. System calls only, so that it is safe after
  // a fork of a process with threads.
  void EnterChild(int logFd) const;
  // In the host once the child runs: the module's ends closed.
  void ChildStarted(pid_t child);
  pid_t Child() const { return child_; }

  // The host's end of the frame pipe (not blocking), while the module still
  // holds its end; -1 once it has hung up.
  int FrameFd() const { return frameHangUp_ ? -1 : framePipe_[0]; }
  void FramePipeHungUp() { frameHangUp_ = true; }
  // Reads what the module said down the frame pipe. True when a new frame
  // came (Frame()).
  bool TakeFrames();
  // True while a hand-over keeps the old module's last frame back; false
  // once the next frame came or the wait is over.
  bool HoldingFrame(HostClock::time_point now);
  HostClock::time_point HoldEnds() const { return handOverAt_ + std::chrono::milliseconds(kHandOverWaitMs); }
  bool HaveFrame() const { return haveFrame_; }
  const MachineState& Frame() const { return *frame_; }
  // The machine as the module left it (for the last screen).
  const MachineState& Machine() const { return shared_->machine; }

  // Puts keys into the module's key pipe as long as the module has fewer
  // than a keyboard buffer's worth waiting. False when a key was dropped:
  // the host beeps for it.
  bool GiveKeys(const std::string& keys);

  // Ends the child: SIGTERM, and SIGKILL after kChildStopWaitMs.
  void StopChild();
  // The child has been reaped (by its SIGCHLD).
  void ChildReaped() { child_ = -1; }
  // Ends what is left of a printer command.
  void EndPrinter();

 private:
  SharedMachine* shared_ = nullptr;
  std::unique_ptr<MachineState> frame_;  // the last frame published
  bool haveFrame_ = false;
  bool handingOver_ = false;  // the module is handing over: its last frame waits
  HostClock::time_point handOverAt_;
  int machineFd_ = -1;
  int keyPipe_[2] = {-1, -1};
  int framePipe_[2] = {-1, -1};
  bool frameHangUp_ = false;
  pid_t child_ = -1;
};

// The lock file in the working diskette's folder.
inline constexpr const char* kDiskLockName = ".plotplanner.lock";

// Locks the working diskette's folder for the life of this process, so
// that no second planner works on it at the same time: an advisory lock on
// the lock file in it, which the kernel releases when the process ends, and
// which an exec keeps (the terminal's host hands its process over to the
// window's, which takes it again). False, with one line in *error, when
// another planner holds it ("... is in use by another planner (process
// N)") or when the lock file is not a regular file. A folder this user
// cannot write, nor keep the lock file in, goes unlocked: nothing can be
// saved there (a read-only diskette); so does one on a file system without
// locks.
bool LockDiskFolder(const std::string& dir, std::string* error);

// Where the modules' standard output and error go:
// $XDG_STATE_HOME/plotplanner/modules.log (~/.local/state/plotplanner/...);
// "" when the user has no home folder (then there is no log).
std::string ModuleLogPath();
// The modules' log, opened for appending; /dev/null when there is none to
// be had.
int OpenModuleLog();
// The non-blank rows of the active display, trailing blanks cut, each ended
// by a line feed.
std::string LastScreenText(const MachineState& machine);
// Adds the last screen and the message to the modules' log.
void LogLastScreen(const std::string& screen, const std::string& message);

}  // namespace plot
