#include <cstdio>
#include <cstdlib>
#include <map>

#include "shared/profile.h"

namespace plot {
namespace {

const std::string kErrorWhere = "INTERNAL ERROR 53 IN WHERE, CALL HOTLINE";
const std::string kErrorWhat = "INTERNAL ERROR 53 IN WHAT, CALL HOTLINE";
const std::string kErrorWhen = "INTERNAL ERROR 53 IN WHEN, CALL HOTLINE";
const std::string kSide1Return = "INSERT SIDE 1 DISK, PRESS RETURN";
const std::string kToContinue = "TO CONTINUE:";
const std::string kSide1Single = "INSERT SIDE 1 DISK, PRESS RETURN TO CONTINUE";
const std::string kHelpSide1 = "INSERT SIDE 1 DISK, AND PRESS RETURN";
const std::string kPressEnterColon = "Press ENTER to continue:";
const std::string kPressReturnColon = "PRESS RETURN TO CONTINUE:";

const std::vector<int> kSilentUsual = {53, 57, 62, 64};

ClosingProfile Closing(std::string more, std::string e1, std::string e2, std::string n1, std::string n2) {
  ClosingProfile c;
  c.present = true;
  c.moreLine = std::move(more);
  c.explain1 = std::move(e1);
  c.explain2 = std::move(e2);
  c.enter1 = std::move(n1);
  c.enter2 = std::move(n2);
  return c;
}

HelpProfile Help(int offset, std::string page, std::string side1, std::string plain, bool side2 = true) {
  HelpProfile h;
  h.pageOffset = offset;
  h.pagePrompt = std::move(page);
  h.side1ClosingPrompt = std::move(side1);
  h.plainClosingPrompt = std::move(plain);
  h.side2Prompt = side2;
  return h;
}

LeavingProfile Leaving(std::string message, int row, int pad, std::string line, std::string prompt, bool stops) {
  LeavingProfile l;
  l.message = std::move(message);
  l.row = row;
  l.padToColumn = pad;
  l.side1Line = std::move(line);
  l.side1Prompt = std::move(prompt);
  l.side1Stops = stops;
  return l;
}

TrapProfile FullTrap(std::vector<int> silent, int blankTo, int messageRow = 24) {
  TrapProfile t;
  t.full = true;
  t.silentCodes = std::move(silent);
  t.blankToColumn = blankTo;
  t.messageRow = messageRow;
  return t;
}

std::map<std::string, ModuleProfile, std::less<>> BuildProfiles() {
  std::map<std::string, ModuleProfile, std::less<>> all;
  auto add = [&](ModuleProfile p) { all[p.name] = std::move(p); };

  {
    ModuleProfile p{.name = "START", .internalErrorLine = kErrorWhere};
    p.pauseSteps = 5000;
    p.help = Help(0, kPressEnterColon, "", "Press ENTER to continue", false);
    p.leaving.stops = true;
    add(p);
  }
  {
    ModuleProfile p{.name = "MAIN", .internalErrorLine = kErrorWhere};
    p.pauseSteps = 2000;
    p.help = Help(0, kPressReturnColon, kHelpSide1, "PRESS RETURN");
    p.help.sideFlagBeforePrompt = true;
    p.leaving = Leaving("", 0, 0, kSide1Return, kToContinue, false);
    p.leaving.stops = true;
    add(p);
  }
  {
    ModuleProfile p{.name = "WHERE", .internalErrorLine = kErrorWhere};
    p.pauseSteps = 1500;
    p.leaving = Leaving("Returning to MAIN MENU   ", 23, 0, "INSERT SIDE 1 DISK, PRESS ENTER", "TO CONTINUE", true);
    p.closing = Closing("Type   MORE   and press ENTER", "if you meant to make more changes",
                        "to what you were just entering.", "just press ENTER if you want to", "return to the MAIN MENU.");
    p.closing.escapeRedraws = false;
    p.help = Help(7, kPressEnterColon, kHelpSide1, "Press ENTER");
    p.help.sideFlagBeforePrompt = true;
    p.nameDialog = {.present = true, .currentRow = 1, .currentText = "Currently working on garden ",
                    .confirmText = "Press ENTER if this is correct, or", .prompt = "Enter desired garden name:",
                    .lengthMessage = "Name must be between 2 and 8 characters long..."};
    p.trap = FullTrap({53, 57, 62}, 0, 24);
    p.trap.diskFullLine2 = "A NEW DISK, (OPTION 8)";
    p.trap.diskFullReturnsToMain = true;
    p.trap.pathMessage = "DON'T SPECIFY VOLUME";
    add(p);
  }
  {
    ModuleProfile p{.name = "WHAT", .internalErrorLine = kErrorWhat};
    p.pauseSteps = 2500;
    p.leaving = Leaving("RETURNING TO MAIN MENU", 20, 40, "INSERT SIDE 1 DISK, AND PRESS RETURN", kToContinue, true);
    p.closing = Closing("Type   MORE  and press ENTER", "If you meant to make more changes",
                        "to what you were just entering.", "Just press ENTER if you want to", "return to the MAIN MENU");
    p.help = Help(8, kPressEnterColon, kHelpSide1, "PRESS RETURN");
    p.nameDialog = {.present = true, .currentRow = 7, .currentText = "Currently working on garden ",
                    .confirmText = "Press ENTER if this is correct, or", .prompt = "Enter desired garden name",
                    .lengthMessage = "Name must be 2 to 8 characters long..."};
    p.trap = FullTrap(kSilentUsual, 78, 19);
    p.trap.badData = BadDataHandling::Message;
    p.trap.badDataMessage = "BAD DATA, RE-ENTER";
    add(p);
  }
  {
    ModuleProfile p{.name = "SEASON1", .internalErrorLine = kErrorWhen};
    p.pauseSteps = 2500;
    p.leaving = Leaving("RETURNING TO MAIN MENU", 0, 0, kSide1Return, kToContinue, false);
    p.help = Help(8, kPressReturnColon, kHelpSide1, "PRESS RETURN");
    p.nameDialog = {.present = true, .currentRow = 7, .currentText = "CURRENTLY WORKING ON GARDEN ",
                    .confirmText = "PRESS RETURN IF THIS IS CORRECT, OR", .prompt = "TYPE A NEW GARDEN NAME:",
                    .lengthMessage = "NEED AT LEAST 2 CHAR NAME", .upperBound = false};
    p.trap = FullTrap(kSilentUsual, 39);
    add(p);
  }
  {
    ModuleProfile p{.name = "SEASON2", .internalErrorLine = kErrorWhen};
    p.pauseSteps = 2500;
    p.leaving = Leaving("Returning to MAIN MENU", 0, 0, kSide1Return, kToContinue, true);
    p.leaving.clearFirst = true;
    p.closing = Closing("Type   MORE  and press ENTER", "If you meant to make more changes",
                        "to what you were just entering.", "Just press ENTER if you want", "to return to the MAIN MENU");
    p.closing.escapeRedraws = false;
    p.help = Help(8, kPressEnterColon, "", "Press ENTER to continue", false);
    p.trap = FullTrap({52, 53, 57, 62, 64}, 39);
    add(p);
  }
  {
    ModuleProfile p{.name = "PLOTMENU", .internalErrorLine = kErrorWhere};
    p.pauseSteps = 1000;
    p.leaving = Leaving("RETURNING TO MAIN MENU", 20, 40, kSide1Return, kToContinue, false);
    p.leaving.backToMenu = true;
    p.help = Help(0, kPressEnterColon, kHelpSide1, "PRESS RETURN");
    p.nameDialog = {.present = true, .currentRow = 1, .currentText = "Currently working on garden ",
                    .confirmText = "Press ENTER if this is correct, or", .prompt = "Enter desired garden name:",
                    .lengthMessage = "Name must be 2 to 8 characters long...",
                    .upperBound = true, .helpTopic = "HT", .helpEndsDialog = true,
                    .clearOnRetry = true};
    add(p);
  }
  {
    ModuleProfile p{.name = "HOW", .internalErrorLine = kErrorWhere};
    p.leaving = Leaving("RETURNING TO MAIN MENU   ", 0, 0, kSide1Return, kToContinue, true);
    p.help = Help(1, kPressEnterColon, kHelpSide1, "Press ENTER");
    p.trap = FullTrap(kSilentUsual, 0);
    p.trap.badData = BadDataHandling::Message;
    p.trap.badDataMessage = "ILLEGAL, RE-ENTER";
    add(p);
  }
  {
    ModuleProfile p{.name = "PLOTTEXT", .internalErrorLine = kErrorWhere};
    p.leaving = Leaving("RETURNING TO MAIN MENU   ", 0, 0, kSide1Return, kToContinue, true);
    p.help = Help(1, kPressEnterColon, kHelpSide1, "Press ENTER");
    p.trap = FullTrap(kSilentUsual, 0);
    p.trap.badData = BadDataHandling::Message;
    p.trap.badDataMessage = "ILLEGAL, RE-ENTER";
    add(p);
  }
  {
    ModuleProfile p{.name = "PLOTEDIT", .internalErrorLine = kErrorWhere};
    p.leaving = Leaving("RETURNING TO MAIN MENU   ", 0, 0, "", "", false);
    p.help = Help(1, kPressEnterColon, "", "Press ENTER", false);
    p.trap = FullTrap(kSilentUsual, 0);
    p.trap.badData = BadDataHandling::Message;
    p.trap.badDataMessage = "ILLEGAL, RE-ENTER";
    add(p);
  }
  {
    ModuleProfile p{.name = "PLOTGFX", .internalErrorLine = kErrorWhere};
    p.leaving = Leaving("", 0, 0, "", kSide1Single, false);
    p.help = Help(6, kPressEnterColon, "", "Press ENTER", false);
    p.trap = FullTrap(kSilentUsual, 0);
    p.trap.badData = BadDataHandling::Silent;
    p.trap.extraSilentCodes = {3, 5, 9};
    p.trap.lockedCode = 60;
    add(p);
  }
  {
    ModuleProfile p{.name = "PLOTSYNC", .internalErrorLine = kErrorWhere};
    p.leaving = Leaving("RETURNING TO MAIN MENU ", 0, 40, "", kSide1Single, false);
    p.help = Help(1, kPressReturnColon, kHelpSide1, "PRESS RETURN");
    p.trap = FullTrap(kSilentUsual, 38);
    p.trap.badData = BadDataHandling::Message;
    p.trap.badDataMessage = "ILLEGAL, RE-ENTER";
    add(p);
  }
  {
    ModuleProfile p{.name = "CHART", .internalErrorLine = kErrorWhen};
    p.leaving = Leaving("RETURNING TO MAIN MENU", 20, 80, kSide1Return, kToContinue, false);
    p.leaving.backToMenu = true;
    p.help = Help(0, kPressEnterColon, "Insert side 1 disk, and press ENTER", "Press ENTER");
    add(p);
  }
  const std::string kChartMore = "Type   MORE  and press ENTER";
  {
    ModuleProfile p{.name = "DIMTAB", .internalErrorLine = kErrorWhen};
    p.leaving = Leaving("RETURNING TO MAIN MENU", 0, 0, kSide1Return, kToContinue, true);
    p.closing = Closing(kChartMore, "if you meant to make more changes", "to what you were just entering.",
                        "Just press ENTER if you were", "finished with this chart");
    p.closing.lowerMore = false;
    p.help = Help(6, kPressEnterColon, kHelpSide1, "PRESS RETURN");
    p.trap = FullTrap(kSilentUsual, 39);
    add(p);
  }
  {
    ModuleProfile p{.name = "LAYTAB", .internalErrorLine = kErrorWhen};
    p.leaving = Leaving("RETURNING TO MAIN MENU", 0, 0, kSide1Return, kToContinue, true);
    p.closing = Closing(kChartMore, "if you meant to make more changes", "to what you were just entering.",
                        "Just press ENTER if you were", "finished iwth this chart");
    p.help = Help(6, kPressEnterColon, kHelpSide1, "Press ENTER");
    p.help.side2InputPrompt = "PRESS RETURN TOCONTINUE:";
    p.trap = FullTrap(kSilentUsual, 39);
    p.trap.diskFullLine1 = "DISK FULL , YOU NEED TO START";
    add(p);
  }
  {
    ModuleProfile p{.name = "DAYTAB", .internalErrorLine = kErrorWhen};
    p.leaving = Leaving("RETURNING TO MAIN MENU", 0, 0, kSide1Return, kToContinue, false);
    p.closing = Closing(kChartMore, "If you meant to make more changes", "to what you were just entering.",
                        "Just press ENTER if you were", "finished with this chart");
    p.closing.moreRow = 1;
    p.closing.moreColumn = 10;
    p.help = Help(6, kPressEnterColon, "", "Press ENTER to continue", false);
    p.trap = FullTrap(kSilentUsual, 39);
    add(p);
  }
  return all;
}

}  // namespace

const ModuleProfile& ProfileOf(std::string_view moduleName) {
  static const auto profiles = BuildProfiles();
  const auto it = profiles.find(moduleName);
  if (it == profiles.end()) {
    // A module whose run entry names no known module: a fault of the build,
    // not of the user's work, so no screen of the system can report it.
    std::fprintf(stderr, "plotplanner: no profile for module \"%.*s\"\n", static_cast<int>(moduleName.size()),
                 moduleName.data());
    std::abort();
  }
  return it->second;
}

}  // namespace plot
