#pragma once

#include <functional>

#include "platform/pc.h"
#include "shared/profile.h"

// The module's error trap. Guarded operations hand their error code and a
// stable location number to Check; a failure sets the error flag, shows the
// module's message for its class, and lets the module go on with the next
// step.
namespace plot {

class ErrorTrap {
 public:
  ErrorTrap(Pc& pc, const ModuleProfile& profile) : pc_(pc), profile_(profile) {}

  // Returns false for kOk. A failure sets the flag and returns true, after
  // the module's message for its class (none for the silent codes, and none
  // at all in the minimal trap). Two paths do not come back:
  //  - a code the trap does not know (and 6, 11 and 22 in the modules that
  //    do not take them) writes the "ERROR=" line and stops the system;
  //  - a full disk in WHERE writes its two lines, pauses and leaves for MAIN
  //    through leaveForMain.
  bool Check(int code, int location);
  // Check for a save. A failed save always reaches the user: a failure the
  // trap passes without a message (a device error, a file that is gone or
  // is not a regular file) shows "DISK ERROR, NOT SAVED" at the message row.
  bool CheckSave(int code, int location);
  // CheckSave, then on a failure the module's pause with the trap's words
  // standing: a message the trap would blank at once ("WRITE PROTECTED")
  // stays on its cleared row through the pause and is blanked after it.
  bool CheckSaveAndPause(int code, int location, long pauseSteps);
  // Takes a failure that is known to have happened (the same paths as Check).
  void Raise(int code, int location) { Check(code, location); }

  bool flag = false;
  void Clear() { flag = false; }
  // WHERE's way out after a full disk; set by the Session, never returns.
  std::function<void()> leaveForMain;

 private:
  bool Silent(int code) const;
  void ShowAtMessageRow(const std::string& text, int row = 0);
  [[noreturn]] void Fatal(int code, int location);

  Pc& pc_;
  const ModuleProfile& profile_;
  long holdSteps_ = 0;  // during CheckSaveAndPause: how long a message stands
  bool held_ = false;   // a message stood for holdSteps_
};

}  // namespace plot
