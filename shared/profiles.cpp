/*
 * Holds the texts, screen positions and error handling that set one module apart from another, and
 * hands them out by module name. AllProfiles is the single table: ProfileOf asks it for one module
 * and keeps the result, while ModuleNames runs through the whole of it for the names. Two helpers
 * build the profiles that several modules nearly share, and the blocks for those modules then
 * change single fields. A member not named in an initializer keeps its default from the header, so
 * changing a default there changes each profile that is silent about it.
 */
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>

#include "platform/error_codes.h"
#include "shared/profile.h"

namespace plot {
namespace {

// These strings are built during static initialization, so ProfileOf and ModuleNames must not be
// called from another source file's static initializer, which might run first.
const std::string kErrorWhere = "INTERNAL ERROR 53 IN WHERE, CALL HOTLINE";
const std::string kErrorWhat = "INTERNAL ERROR 53 IN WHAT, CALL HOTLINE";
const std::string kErrorWhen = "INTERNAL ERROR 53 IN WHEN, CALL HOTLINE";
// Carries no blanks at its end; a profile that needs them adds its own, three in LayoutModule and
// one in PLOTSYNC.
const std::string kReturning = "RETURNING TO MAIN MENU";
const std::string kSide1Return = "INSERT SIDE 1 DISK, PRESS RETURN";
const std::string kToContinue = "TO CONTINUE:";
const std::string kSide1Single = "INSERT SIDE 1 DISK, PRESS RETURN TO CONTINUE";
// Differs from kSide1Return by a comma and "AND". It serves mostly as the help pages' closing
// prompt, but WHAT also uses it as the line of its leaving prompt, so a change here shows in both
// places.
const std::string kHelpSide1 = "INSERT SIDE 1 DISK, AND PRESS RETURN";
const std::string kPressEnterColon = "Press ENTER to continue:";
const std::string kPressReturnColon = "PRESS RETURN TO CONTINUE:";
const std::string kCurrentGarden = "Currently working on garden ";
const std::string kConfirmGarden = "Press ENTER if this is correct, or";
// Two blanks stand on each side of MORE. WHERE has three and therefore spells out its own line.
const std::string kMoreTwoBlanks = "Type   MORE  and press ENTER";
const std::string kJustEntering = "to what you were just entering.";
const std::string kIllegal = "ILLEGAL, RE-ENTER";

// WHERE and SEASON2 write their own lists: WHERE leaves out kErrBadFileName, and SEASON2 adds
// kErrBadFileNumber. A code added here does not reach those two.
const std::vector<int> kSilentUsual = {kErrFileNotFound, kErrDeviceIo, kErrInputPastEnd, kErrBadFileName};

// HOW, PLOTTEXT and PLOTEDIT: the layout modules that leave with the same
// message and share their help pages and error trap.
ModuleProfile LayoutModule(std::string name) {
  // The pause stays at the default 2000 steps and the leaving row at 0, which is the cursor's
  // position; the callers change these where their module differs. A change here reaches all three
  // layout modules.
  return {
      .name = std::move(name),
      .internalErrorLine = kErrorWhere,
      .leaving = {.message = kReturning + "   ",
                  .side1Line = kSide1Return,
                  .side1Prompt = kToContinue,
                  .side1Stops = true},
      .help = {.pageOffset = 1, .side1ClosingPrompt = kHelpSide1},
      .trap = {.full = true,
               .silentCodes = kSilentUsual,
               .badData = BadDataHandling::Message,
               .badDataMessage = kIllegal},
  };
}

// DIMTAB, LAYTAB and DAYTAB: the chart editors, with one closing screen and
// one error trap but for a few words.
ModuleProfile ChartEditor(std::string name) {
  // Bad data is not mentioned, so these editors keep BadDataHandling::Fatal, unlike the layout
  // modules. The error messages and the leaving message share row 18.
  return {
      .name = std::move(name),
      .internalErrorLine = kErrorWhen,
      .pauseSteps = 2500,
      .leaving =
          {.message = kReturning, .row = 18, .side1Line = kSide1Return, .side1Prompt = kToContinue, .side1Stops = true},
      .closing = {.moreLine = kMoreTwoBlanks,
                  .explain1 = "if you meant to make more changes",
                  .explain2 = kJustEntering,
                  .enter1 = "Just press ENTER if you were",
                  .enter2 = "finished with this chart"},
      .help = {.pageOffset = 6, .side1ClosingPrompt = kHelpSide1, .plainClosingPrompt = "PRESS RETURN"},
      .trap = {.full = true, .silentCodes = kSilentUsual, .blankToColumn = 39, .messageRow = 18},
  };
}

// Every module's profile, or with `only` that module's alone: a module
// needs none but its own, and makes it at its start.
std::vector<ModuleProfile> AllProfiles(std::optional<std::string_view> only = std::nullopt) {
  // With no name given, each test succeeds and the whole table is built. The view is used only
  // during this call, so the caller's text need not live longer.
  auto wanted = [only](std::string_view name) { return !only || *only == name; };
  // The order of the blocks below is the order ModuleNames reports, so START has to stay first.
  // The name tested and the name stored must also be the same text, since ProfileOf files the
  // profile under the stored one.
  std::vector<ModuleProfile> all;
  // The trap is left at its defaults, which means the minimal one that only sets a flag. The same
  // holds for MAIN, PLOTMENU and CHART.
  if (wanted("START"))
    all.push_back({
        .name = "START",
        .internalErrorLine = kErrorWhere,
        .pauseSteps = 5000,
        .leaving = {.stops = true},
        .help = {.plainClosingPrompt = "Press ENTER to continue", .side2Prompt = false},
    });
  // MAIN has no leaving message but does have side-1 texts, as it can still fail to hand over to
  // another module.
  if (wanted("MAIN"))
    all.push_back({
        .name = "MAIN",
        .internalErrorLine = kErrorWhere,
        .pauseSteps = 2000,
        .leaving = {.side1Line = kSide1Return, .side1Prompt = kToContinue, .stops = true},
        .help = {.pagePrompt = kPressReturnColon,
                 .side1ClosingPrompt = kHelpSide1,
                 .plainClosingPrompt = "PRESS RETURN",
                 .sideFlagBeforePrompt = true},
    });
  // ESC at the closing screen saves here instead of showing the screen again, because
  // escapeRedraws is false; SEASON2 does the same.
  if (wanted("WHERE"))
    all.push_back({
        .name = "WHERE",
        .internalErrorLine = kErrorWhere,
        .pauseSteps = 1500,
        .leaving = {.message = "Returning to MAIN MENU   ",
                    .row = 23,
                    .side1Line = "INSERT SIDE 1 DISK, PRESS ENTER",
                    .side1Prompt = "TO CONTINUE",
                    .side1Stops = true},
        .closing = {.moreLine = "Type   MORE   and press ENTER",
                    .explain1 = "if you meant to make more changes",
                    .explain2 = kJustEntering,
                    .enter1 = "just press ENTER if you want to",
                    .enter2 = "return to the MAIN MENU.",
                    .escapeRedraws = false},
        .help = {.pageOffset = 7, .side1ClosingPrompt = kHelpSide1, .sideFlagBeforePrompt = true},
        .nameDialog = {.currentRow = 1,
                       .currentText = kCurrentGarden,
                       .confirmText = kConfirmGarden,
                       .prompt = "Enter desired garden name:",
                       .lengthMessage = "Name must be between 2 and 8 characters long..."},
        .trap = {.full = true,
                 .silentCodes = {kErrFileNotFound, kErrDeviceIo, kErrInputPastEnd},
                 .diskFullLine2 = "A NEW DISK, (OPTION 8)",
                 .diskFullReturnsToMain = true,
                 .pathMessage = "DON'T SPECIFY VOLUME"},
    });
  // Error messages come on row 19, just above the leaving message on row 20, and their row is
  // blanked up to column 78 where most other full traps stop at 39 or blank nothing.
  if (wanted("WHAT"))
    all.push_back({
        .name = "WHAT",
        .internalErrorLine = kErrorWhat,
        .pauseSteps = 2500,
        .leaving = {.message = kReturning,
                    .row = 20,
                    .padToColumn = 40,
                    .side1Line = kHelpSide1,
                    .side1Prompt = kToContinue,
                    .side1Stops = true},
        .closing = {.moreLine = kMoreTwoBlanks,
                    .explain1 = "If you meant to make more changes",
                    .explain2 = kJustEntering,
                    .enter1 = "Just press ENTER if you want to",
                    .enter2 = "return to the MAIN MENU"},
        .help = {.pageOffset = 8, .side1ClosingPrompt = kHelpSide1, .plainClosingPrompt = "PRESS RETURN"},
        .nameDialog = {.currentRow = 7,
                       .currentText = kCurrentGarden,
                       .confirmText = kConfirmGarden,
                       .prompt = "Enter desired garden name",
                       .lengthMessage = "Name must be 2 to 8 characters long..."},
        .trap = {.full = true,
                 .silentCodes = kSilentUsual,
                 .badData = BadDataHandling::Message,
                 .badDataMessage = "BAD DATA, RE-ENTER",
                 .blankToColumn = 78,
                 .messageRow = 19},
    });
  // The length message speaks only of a minimum because upperBound is false; the two belong
  // together. side1Stops is left false, so "!" or ESC at the side-1 prompt does not stop the
  // system.
  if (wanted("SEASON1"))
    all.push_back({
        .name = "SEASON1",
        .internalErrorLine = kErrorWhen,
        .pauseSteps = 2500,
        .leaving = {.message = kReturning, .side1Line = kSide1Return, .side1Prompt = kToContinue},
        .help = {.pageOffset = 8,
                 .pagePrompt = kPressReturnColon,
                 .side1ClosingPrompt = kHelpSide1,
                 .plainClosingPrompt = "PRESS RETURN"},
        .nameDialog = {.currentRow = 7,
                       .currentText = "CURRENTLY WORKING ON GARDEN ",
                       .confirmText = "PRESS RETURN IF THIS IS CORRECT, OR",
                       .prompt = "TYPE A NEW GARDEN NAME:",
                       .lengthMessage = "NEED AT LEAST 2 CHAR NAME",
                       .upperBound = false},
        .trap = {.full = true, .silentCodes = kSilentUsual, .blankToColumn = 39},
    });
  // With clearFirst set and no row given, the leaving message appears wherever the cursor stands
  // after the clearing. Help never asks for side 2, and so has no side-1 closing prompt either.
  if (wanted("SEASON2"))
    all.push_back({
        .name = "SEASON2",
        .internalErrorLine = kErrorWhen,
        .pauseSteps = 2500,
        .leaving = {.message = "Returning to MAIN MENU",
                    .clearFirst = true,
                    .side1Line = kSide1Return,
                    .side1Prompt = kToContinue,
                    .side1Stops = true},
        .closing = {.moreLine = kMoreTwoBlanks,
                    .explain1 = "If you meant to make more changes",
                    .explain2 = kJustEntering,
                    .enter1 = "Just press ENTER if you want",
                    .enter2 = "to return to the MAIN MENU",
                    .escapeRedraws = false},
        .help = {.pageOffset = 8, .plainClosingPrompt = "Press ENTER to continue", .side2Prompt = false},
        .trap = {.full = true,
                 .silentCodes = {kErrBadFileNumber, kErrFileNotFound, kErrDeviceIo, kErrInputPastEnd, kErrBadFileName},
                 .blankToColumn = 39},
    });
  // backToMenu sends a failed hand-over back to the menu after the side-1 prompt, so the module
  // does not try MAIN again. The name dialogue takes its help from topic "HT" in place of the
  // default "GN".
  if (wanted("PLOTMENU"))
    all.push_back({
        .name = "PLOTMENU",
        .internalErrorLine = kErrorWhere,
        .pauseSteps = 1000,
        .leaving = {.message = kReturning,
                    .row = 20,
                    .padToColumn = 40,
                    .side1Line = kSide1Return,
                    .side1Prompt = kToContinue,
                    .backToMenu = true},
        .help = {.side1ClosingPrompt = kHelpSide1, .plainClosingPrompt = "PRESS RETURN"},
        .nameDialog = {.currentRow = 1,
                       .currentText = kCurrentGarden,
                       .confirmText = kConfirmGarden,
                       .prompt = "Enter desired garden name:",
                       .lengthMessage = "Name must be 2 to 8 characters long...",
                       .helpTopic = "HT",
                       .helpEndsDialog = true,
                       .clearOnRetry = true},
    });
  if (wanted("HOW")) {
    // HOW leaves for MAIN from row 23.
    ModuleProfile p = LayoutModule("HOW");
    // Only the row differs from the common layout profile; the pause stays at 2000 steps, against
    // 1500 in the other two layout modules.
    p.leaving.row = 23;
    all.push_back(p);
  }
  if (wanted("PLOTTEXT")) {
    ModuleProfile p = LayoutModule("PLOTTEXT");
    p.pauseSteps = 1500;
    // The file and the message form a pair: the first names where the hand-over goes after the
    // side-1 prompt, the second what is shown on the way. The common side-1 texts stay in force,
    // so the prompt still comes first.
    p.leaving.retryFile = "PLOTMENU.GT";
    p.leaving.retryMessage = "RETURNING TO HOW MENU";
    all.push_back(p);
  }
  if (wanted("PLOTEDIT")) {
    // The side-1 prompt is the one of the hand-over to PLOTSYNC; a failed
    // hand-over to MAIN shows none.
    ModuleProfile p = LayoutModule("PLOTEDIT");
    p.pauseSteps = 1500;
    p.leaving.failureGoesBack = true;
    // This replaces the whole help profile, not two fields of it. The page offset has to be given
    // again or it would fall to 0, and the side-1 closing prompt from LayoutModule is dropped on
    // purpose along with the side-2 prompt.
    p.help = {.pageOffset = 1, .side2Prompt = false};
    all.push_back(p);
  }
  // An empty side1Line selects the single input prompt, so kSide1Single carries the whole request.
  // "FILE LOCKED" has row 25 to itself, while other messages keep the default row 24. The extra
  // codes are listed apart from the usual silent ones, which stay shared with other modules.
  if (wanted("PLOTGFX"))
    all.push_back({
        .name = "PLOTGFX",
        .internalErrorLine = kErrorWhere,
        .pauseSteps = 800,
        .leaving = {.message = kReturning, .lineEndFirst = true, .side1Prompt = kSide1Single},
        .help = {.pageOffset = 6, .side2Prompt = false},
        .trap = {.full = true,
                 .silentCodes = kSilentUsual,
                 .badData = BadDataHandling::Silent,
                 .extraSilentCodes = {kErrReturnWithoutGosub, kErrIllegalFunctionCall, kErrSubscriptOutOfRange},
                 .lockedCode = kErrTakenAsLocked,
                 .lockedRow = 25},
    });
  // The pause is not given and so is the default 2000 steps. Like PLOTGFX it leaves side1Line
  // empty and asks with one prompt.
  if (wanted("PLOTSYNC"))
    all.push_back({
        .name = "PLOTSYNC",
        .internalErrorLine = kErrorWhere,
        .leaving = {.message = kReturning + " ", .row = 23, .padToColumn = 40, .side1Prompt = kSide1Single},
        .help = {.pageOffset = 1,
                 .pagePrompt = kPressReturnColon,
                 .side1ClosingPrompt = kHelpSide1,
                 .plainClosingPrompt = "PRESS RETURN"},
        // Its message row is blanked over 38 columns and one blank more.
        .trap = {.full = true,
                 .silentCodes = kSilentUsual,
                 .badData = BadDataHandling::Message,
                 .badDataMessage = kIllegal,
                 .blankToColumn = 39},
    });
  // A failed hand-over goes back to the menu, as in PLOTMENU.
  if (wanted("CHART"))
    all.push_back({
        .name = "CHART",
        .internalErrorLine = kErrorWhen,
        .pauseSteps = 2500,
        .leaving = {.message = kReturning,
                    .row = 20,
                    .padToColumn = 79,
                    .side1Line = kSide1Return,
                    .side1Prompt = kToContinue,
                    .backToMenu = true},
        .help = {.side1ClosingPrompt = "Insert side 1 disk, and press ENTER"},
    });
  if (wanted("DIMTAB")) {
    ModuleProfile p = ChartEditor("DIMTAB");
    // Only "MORE" in capitals is accepted here; the other two chart editors also take it in lower
    // case.
    p.closing.lowerMore = false;
    all.push_back(p);
  }
  if (wanted("LAYTAB")) {
    // "iwth", "TOCONTINUE" and "DISK FULL , YOU" kept as the original spells them.
    ModuleProfile p = ChartEditor("LAYTAB");
    p.closing.enter2 = "finished iwth this chart";
    // Single fields are set, so page offset 6 and the side-1 closing prompt from ChartEditor stay,
    // unlike in DAYTAB below.
    p.help.plainClosingPrompt = "Press ENTER";
    p.help.side2InputPrompt = "PRESS RETURN TOCONTINUE:";
    p.trap.diskFullLine1 = "DISK FULL , YOU NEED TO START";
    all.push_back(p);
  }
  if (wanted("DAYTAB")) {
    ModuleProfile p = ChartEditor("DAYTAB");
    // The row stays 18 from ChartEditor, so the message comes there on an otherwise empty screen.
    p.leaving.clearFirst = true;
    p.leaving.side1Stops = false;
    p.closing.moreRow = 1;
    p.closing.moreColumn = 10;
    p.closing.explain1 = "If you meant to make more changes";
    // The whole help profile is replaced: the offset 6 is repeated to keep it, and the side-1
    // closing prompt falls back to none.
    p.help = {.pageOffset = 6, .plainClosingPrompt = "Press ENTER to continue", .side2Prompt = false};
    all.push_back(p);
  }
  return all;
}

}  // namespace

const std::vector<std::string>& ModuleNames() {
  // The full table is built once, at the first call, and only the names are kept. A function-local
  // static is initialized once even when threads call together, and the reference stays valid
  // while the program runs.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const ModuleProfile& p : AllProfiles()) all.push_back(p.name);
    return all;
  }();
  return names;
}

const ModuleProfile& ProfileOf(std::string_view moduleName) {
  // Each profile made the first time it is asked for; a map's entries stay
  // where they are as others come.
  static std::mutex mutex;
  // The transparent comparison lets find take the string_view directly, without making a string
  // for each lookup.
  static std::map<std::string, ModuleProfile, std::less<>> made;
  // The lock covers both search and insertion, so two threads asking for the same new module make
  // one entry. Callers read the returned profile without it, which holds because no code here
  // changes an entry once made.
  const std::lock_guard<std::mutex> lock(mutex);
  auto it = made.find(moduleName);
  if (it == made.end()) {
    std::vector<ModuleProfile> one = AllProfiles(moduleName);
    if (one.empty()) {
      // A module whose run entry names no known module: a fault of the build,
      // not of the user's work, so no screen of the system can report it.
      std::fprintf(stderr, "plotplanner: no profile for module \"%.*s\"\n", static_cast<int>(moduleName.size()),
                   moduleName.data());
      // An unknown name never returns, so callers need no check. Names must match exactly: "what"
      // does not find "WHAT".
      std::abort();
    }
    // The key is copied from the name before the profile is moved, since a map entry builds its
    // key first.
    it = made.emplace(one.front().name, std::move(one.front())).first;
  }
  return it->second;
}

}  // namespace plot
