#pragma once

#include <functional>

#include "platform/pc.h"
#include "shared/profile.h"

// The module's error trap. Guarded operations hand their error code and a
// stable location number to Check; a failure sets the error flag, shows the
// module's message for its class, and lets the module go on with the next
// step. A failure the trap does not know ends the system with the
// "ERROR=" line.
namespace plot {

class ErrorTrap {
 public:
  ErrorTrap(Pc& pc, const ModuleProfile& profile) : pc_(pc), profile_(profile) {}

  // Returns true when code is a failure (the flag is then 1).
  bool Check(int code, int location);
  // Takes a failure that is known to have happened.
  void Raise(int code, int location) { Check(code, location); }

  bool flag = false;
  int lastCode = 0;
  int lastLocation = 0;
  void Clear() { flag = false; }
  // WHERE's way out after a full disk (set by the session).
  std::function<void()> returnToMain;

 private:
  bool Known(int code) const;
  void ShowAtMessageRow(const std::string& text);
  [[noreturn]] void Fatal(int code, int location);

  Pc& pc_;
  const ModuleProfile& profile_;
};

}  // namespace plot
