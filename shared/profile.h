#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/error_codes.h"

// Who a module is, as the shared services need to know it: one profile per
// module holds every per-module line of the shared tables (internal-error
// line, leaving message, side prompts, closing screen, help pages, garden-name
// dialogue, error trap). A module names itself once and the services behave
// accordingly.
namespace plot {

struct LeavingProfile {
  std::string message;        // leaving message on the way to MAIN ("" = none)
  int row = 0;                // row of the message (0 = at the cursor)
  int padToColumn = 0;        // blanks after the message up to this column (0 = none)
  bool clearFirst = false;    // the message comes on a cleared screen
  bool lineEndFirst = false;  // PLOTGFX: a blank and a line end at the cursor before the first try
  // Side-1 prompt after a failed hand-over: a line, then an input prompt; or
  // a single input prompt when firstLine is empty.
  std::string side1Line;
  std::string side1Prompt;
  bool side1Stops = false;  // "!" or ESC at the side-1 prompt stops the system
  bool backToMenu = false;  // after the side-1 prompt go back to the menu, not retry
  // PLOTTEXT: after the side-1 prompt the hand-over goes to its layout menu,
  // with this message, instead of trying MAIN again.
  std::string retryFile;
  std::string retryMessage;
  // PLOTEDIT: a failed hand-over to MAIN shows no prompt; the module goes on
  // at the step where it was left.
  bool failureGoesBack = false;
  bool stops = false;  // START, MAIN: "!" and ESC stop the system (no MAIN to go back to)
};

struct ClosingProfile {
  int moreRow = 10;
  int moreColumn = 1;
  std::string moreLine, explain1, explain2, enter1, enter2;
  bool lowerMore = true;      // "more" accepted as well as "MORE"
  bool escapeRedraws = true;  // ESC shows the closing screen again (else it saves)
};

struct HelpProfile {
  int pageOffset = 0;
  std::string pagePrompt = "Press ENTER to continue:";
  std::string side1ClosingPrompt;  // "" = none
  std::string plainClosingPrompt = "Press ENTER";
  bool side2Prompt = true;  // asks for side 2 when HELP.GT is missing
  std::string side2InputPrompt = "PRESS RETURN TO CONTINUE:";
  bool sideFlagBeforePrompt = false;  // MAIN and WHERE
};

struct NameDialogProfile {
  int currentRow = 1;
  std::string currentText, confirmText, prompt, lengthMessage;
  bool upperBound = true;  // SEASON1 checks only the lower bound
  std::string helpTopic = "GN";
  bool helpEndsDialog = false;  // PLOTMENU: "?" shows the menu topic and goes on to the menu
  bool clearOnRetry = false;    // PLOTMENU: a refused name clears the whole screen
};

enum class BadDataHandling { Fatal, Message, Silent };

struct TrapProfile {
  bool full = false;                                 // false: the minimal trap (flag only)
  std::vector<int> silentCodes;                      // codes with no message
  BadDataHandling badData = BadDataHandling::Fatal;  // codes 6, 11, 22
  std::string badDataMessage;                        // followed by the error location number
  std::vector<int> extraSilentCodes;                 // further codes that set the flag quietly
  int blankToColumn = 0;                             // blank the message row after a message
  int messageRow = 24;
  std::string diskFullLine1 = "DISK FULL, YOU NEED TO START";
  std::string diskFullLine2 = "A NEW DISK";
  bool diskFullReturnsToMain = false;  // WHERE: pause, then return to MAIN
  std::string pathMessage = "DON'T SPECIFY PATH";
  int lockedCode = kErrDeviceUnavailable;  // the code shown as "FILE LOCKED" (68 is, always)
  int lockedRow = 0;                       // the row of "FILE LOCKED" (0 = the message row)
};

struct ModuleProfile {
  std::string name;
  std::string internalErrorLine;
  int pauseSteps = 2000;  // the module's message pause
  LeavingProfile leaving;
  ClosingProfile closing;
  HelpProfile help;
  NameDialogProfile nameDialog;
  TrapProfile trap;
};

// The profile of a module by name ("WHAT"). An unknown name stops the
// program with a line on standard error that names it.
const ModuleProfile& ProfileOf(std::string_view moduleName);

// Every module of the system by name, one profile each: START, which runs
// first, then the modules started by their file (the name + ".GT").
const std::vector<std::string>& ModuleNames();

}  // namespace plot
