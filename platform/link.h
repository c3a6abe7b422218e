#pragma once

#include <string>

#include "platform/machine.h"

// What connects a running module to whoever shows its machine: the real host
// (through pipes and exec) or a headless test machine.
namespace plot {

// Who ends the system: the user (the menu's stop, "!" or ESC where they stop
// it) or the system itself, after a failure it cannot go on from.
enum class StopKind { ByUser, OnError };

class HostLink {
 public:
  virtual ~HostLink() = default;
  // A flush point: the screen is ready to be shown.
  virtual void Flush() = 0;
  // The flush point just before a hand-over: a host may keep this screen
  // back and show the next module's first one in its place.
  virtual void FlushBeforeHandOver() { Flush(); }
  // Sleeps for a pause (the screen is flushed first by the caller).
  virtual void SleepMicros(long micros) = 0;
  // Whether the module program file at path is there to be started: a
  // regular file. A test machine answers for module files it holds no copy of.
  virtual bool ModuleFilePresent(const std::string& path) const;
  // Replaces the running program by the module program at path. Returns only
  // on failure; headless links end the module by throwing ModuleEnded.
  virtual void Exec(const std::string& moduleName, const std::string& path) = 0;
  // Ends the whole system (return to the operating system).
  [[noreturn]] virtual void Stop(StopKind kind) = 0;
  // Writes a PNG picture of what the machine's display shows to the host
  // path. Returns false when it cannot be written (nothing is left behind
  // then), or when this link has no pictures.
  virtual bool SaveScreenPicture(const MachineState& /*machine*/, const std::string& /*path*/) { return false; }
};

// How a module run ended, thrown by headless links in place of exec and exit.
struct ModuleEnded {
  enum class Kind { HandOver, Stop } kind;
  std::string target;  // module name for a hand-over ("MAIN")
  StopKind stopKind = StopKind::ByUser;
};

}  // namespace plot
