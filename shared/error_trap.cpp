#include "shared/error_trap.h"

#include <algorithm>
#include <cstdlib>

#include "platform/basic_text.h"
#include "platform/error_codes.h"
#include "shared/row_text.h"

namespace plot {
namespace {

bool In(const std::vector<int>& codes, int code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); }

// Messages blanked right after they are written would never be seen; this
// short pause lets the eye catch them.
constexpr long kGlimpseSteps = 700;

}  // namespace

void ErrorTrap::ShowAtMessageRow(const std::string& text, int row) {
  Console& con = pc_.console;
  if (row == 0) row = profile_.trap.messageRow;
  // The cursor goes on to the next line, without scrolling the screen.
  auto writeRow = [&](const std::string& line) {
    con.PrintAt(row, 1, line);
    con.Locate(std::min(row + 1, 25), 1);
  };
  const std::size_t blankWidth = static_cast<std::size_t>(profile_.trap.blankToColumn);
  if (blankWidth == 0) {
    writeRow(text);
    return;
  }
  if (holdSteps_ > 0) {
    // Held for the module's pause: what stood on the row before goes.
    writeRow(PaddedTo(text, profile_.trap.blankToColumn));
    pc_.program.Pause(holdSteps_);
    held_ = true;
  } else {
    writeRow(text);
    pc_.program.Pause(kGlimpseSteps);
  }
  writeRow(std::string(blankWidth, ' '));
}

void ErrorTrap::Fatal(int code, int location) {
  Console& con = pc_.console;
  con.PrintLine("ERROR=" + NumberText(static_cast<float>(code)) +
                " ON LINE=" + NumberText(static_cast<float>(location)) + " CALL HOTLINE");
  std::string reason = "error " + std::to_string(code);
  if (const std::string words = RuntimeErrorText(code); words != RuntimeErrorText(0)) reason += " (" + words + ")";
  pc_.program.StopOnError(reason + " at line " + std::to_string(location));
}

bool ErrorTrap::Silent(int code) const {
  const TrapProfile& t = profile_.trap;
  return !t.full || In(t.silentCodes, code) || In(t.extraSilentCodes, code);
}

bool ErrorTrap::CheckSave(int code, int location) {
  if (!Check(code, location)) return false;
  // Left standing: the module's own pause after a failed save follows (held
  // on a cleared row when the module asks for it).
  if (Silent(code)) {
    const std::string text = "DISK ERROR, NOT SAVED";
    pc_.console.PrintAt(profile_.trap.messageRow, 1,
                        holdSteps_ > 0 ? PaddedTo(text, profile_.trap.blankToColumn) : text);
  }
  return true;
}

bool ErrorTrap::CheckSaveAndPause(int code, int location, long pauseSteps) {
  holdSteps_ = pauseSteps;
  held_ = false;
  const bool failed = CheckSave(code, location);
  holdSteps_ = 0;
  if (failed && !held_) pc_.program.Pause(pauseSteps);
  return failed;
}

bool ErrorTrap::Check(int code, int location) {
  if (code == kOk) return false;
  const TrapProfile& t = profile_.trap;
  if (!t.full) {  // the minimal trap: the flag only
    flag = true;
    return true;
  }
  Console& con = pc_.console;
  if (code == kErrDiskFull) {
    con.PrintLine(t.diskFullLine1);
    con.PrintLine(t.diskFullLine2);
    if (t.diskFullReturnsToMain) {
      flag = true;
      pc_.program.Pause(profile_.pauseSteps);
      if (leaveForMain) leaveForMain();
      return true;
    }
  } else if (code == kErrDiskWriteProtected) {
    ShowAtMessageRow("WRITE PROTECTED");
  } else if (In(t.silentCodes, code)) {  // NOLINT(bugprone-branch-clone)
    // no message (the module's extra silent codes come later, in their turn)
  } else if (code == kErrPathAccess) {
    ShowAtMessageRow(t.pathMessage);
  } else if (code == t.lockedCode || code == kErrDeviceUnavailable) {
    // The platform reports a locked file as 68, whatever number the
    // module's trap gives it (PLOTGFX's is 60): the module says so and goes
    // on rather than stopping the system.
    ShowAtMessageRow("FILE LOCKED", t.lockedRow);
  } else if (code == kErrOverflow || code == kErrDivisionByZero || code == kErrMissingOperand) {
    if (t.badData == BadDataHandling::Fatal) Fatal(code, location);
    if (t.badData == BadDataHandling::Message)
      ShowAtMessageRow(t.badDataMessage + NumberText(static_cast<float>(location)));
  } else if (code == kErrTakenAsLineTooLong || code == kErrLineBufferOverflow) {
    ShowAtMessageRow("ILLEGAL, RE-ENTER");
  } else if (In(t.extraSilentCodes, code)) {
    // no message
  } else {
    Fatal(code, location);
  }
  flag = true;
  return true;
}

}  // namespace plot
