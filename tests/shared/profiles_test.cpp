/*
 * Checks the profile that holds each module's own texts, screen positions, pauses and error
 * handling. ProfileOf looks a profile up by module name, and a Session takes the one of the
 * running module. The large tables below repeat the expected values module by module, so a changed
 * profile needs the same change here. Unknown names must end the program, not fall back on another
 * module's profile.
 */
#include "shared/profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/host/headless.h"
#include "shared/session.h"

namespace plot {
namespace {

TEST(Profiles, EveryModuleHasItsOwn) {
  // The name stored in the profile is compared with the name asked for, so an entry filed under
  // the wrong module is caught.
  for (const std::string& name : ModuleNames()) EXPECT_EQ(ProfileOf(name).name, name);
  EXPECT_EQ(ModuleNames().front(), "START") << "the module that runs first";
}

// Each module's internal-error line, message pause and way back to MAIN:
// the leaving message as it is written (padded where the module pads it)
// and its row (0: at the cursor), the side-1 prompt after a failed
// hand-over, and whether "!" or ESC there stops the system.
TEST(Profiles, InternalErrorLinePauseAndLeavingOfEachModule) {
  // The word in this line is not always the module's name: MAIN, HOW and the PLOT modules say
  // WHERE, while both SEASON modules and the chart editors say WHEN.
  const std::string where = "INTERNAL ERROR 53 IN WHERE, CALL HOTLINE";
  const std::string what = "INTERNAL ERROR 53 IN WHAT, CALL HOTLINE";
  const std::string when = "INTERNAL ERROR 53 IN WHEN, CALL HOTLINE";
  const std::string returning = "RETURNING TO MAIN MENU";
  // The message has 22 characters, so 18 spaces fill it up to 40.
  const std::string returningTo40 = returning + std::string(40 - returning.size(), ' ');
  const std::string side1 = "INSERT SIDE 1 DISK, PRESS RETURN";
  const std::string single = "INSERT SIDE 1 DISK, PRESS RETURN TO CONTINUE";
  // The leaving text is given here as it ends up on the screen, with its padding, while the
  // profile may hold a shorter message and a column to pad to.
  const struct {
    std::string module, internalError;
    long pauseSteps;  // 0: the module has no message pause of its own to check
    std::string leaving;
    int leavingRow;
    std::string side1Line, side1Prompt;
    bool side1Stops;
  } cases[] = {
      {"START", where, 5000, "", 0, "", "", false},
      {"MAIN", where, 2000, "", 0, side1, "TO CONTINUE:", false},
      {"WHERE", where, 1500, "Returning to MAIN MENU   ", 23, "INSERT SIDE 1 DISK, PRESS ENTER", "TO CONTINUE", true},
      {"WHAT", what, 2500, returningTo40, 20, "INSERT SIDE 1 DISK, AND PRESS RETURN", "TO CONTINUE:", true},
      {"SEASON1", when, 2500, returning, 0, side1, "TO CONTINUE:", false},
      {"SEASON2", when, 2500, "Returning to MAIN MENU", 0, side1, "TO CONTINUE:", true},
      {"PLOTMENU", where, 1000, returningTo40, 20, side1, "TO CONTINUE:", false},
      {"HOW", where, 0, returning + "   ", 23, side1, "TO CONTINUE:", true},
      {"PLOTGFX", where, 800, returning, 0, "", single, false},
      {"PLOTSYNC", where, 0, returning + std::string(40 - returning.size(), ' '), 23, "", single, false},
      {"PLOTTEXT", where, 1500, returning + "   ", 0, side1, "TO CONTINUE:", true},
      {"PLOTEDIT", where, 1500, returning + "   ", 0, side1, "TO CONTINUE:", true},
      {"CHART", when, 2500, returning + std::string(79 - returning.size(), ' '), 20, side1, "TO CONTINUE:", false},
      {"DIMTAB", when, 2500, returning, 18, side1, "TO CONTINUE:", true},
      {"LAYTAB", when, 2500, returning, 18, side1, "TO CONTINUE:", true},
      {"DAYTAB", when, 2500, returning, 18, side1, "TO CONTINUE:", false},
  };
  for (const auto& c : cases) {
    const ModuleProfile& p = ProfileOf(c.module);
    EXPECT_EQ(p.internalErrorLine, c.internalError) << c.module;
    // A zero in the table, as for HOW and PLOTSYNC, means that the exact length is not fixed, but
    // the profile still has to hold a positive number.
    if (c.pauseSteps > 0) EXPECT_EQ(p.pauseSteps, c.pauseSteps) << c.module;
    else EXPECT_GT(p.pauseSteps, 0) << c.module;
    // This is a copy because the padding is added to it below, and the profile itself must stay as
    // it is.
    std::string leaving = p.leaving.message;
    // Fills the message up the way it is meant to be shown: for CHART, 22 characters grow to 79
    // with 57 spaces. An empty message stays empty, and one that already reaches the column is not
    // cut. The cast keeps the comparison between signed numbers.
    if (!leaving.empty() && static_cast<int>(leaving.size()) < p.leaving.padToColumn)
      leaving.resize(static_cast<std::size_t>(p.leaving.padToColumn), ' ');
    EXPECT_EQ(leaving, c.leaving) << c.module;
    // Row 0 stands for the cursor's present place, so it is a real setting and not a missing one.
    EXPECT_EQ(p.leaving.row, c.leavingRow) << c.module;
    EXPECT_EQ(p.leaving.side1Line, c.side1Line) << c.module;
    EXPECT_EQ(p.leaving.side1Prompt, c.side1Prompt) << c.module;
    EXPECT_EQ(p.leaving.side1Stops, c.side1Stops) << c.module;
  }
}

// The closing screen's six lines, where the MORE line stands, and which
// answers mean MORE or show the screen again.
TEST(Profiles, ClosingScreenOfEachEditingModule) {
  // These two lines are shared by several modules. WHERE has its own first line, with one more
  // space after MORE.
  const std::string two = "Type   MORE  and press ENTER";
  const std::string just = "to what you were just entering.";
  // The texts are compared character by character, so capitals, spaces and full stops count.
  // WHERE, for example, starts its explanation with a small "if" and ends with a full stop, where
  // WHAT does neither.
  const struct {
    std::string module;
    int moreRow, moreColumn;
    std::string moreLine, explain1, explain2, enter1, enter2;
    // DIMTAB is the only case here with lowerMore off, and SEASON2 and WHERE are the ones with
    // escapeRedraws off. A shared default for these flags would be wrong for some module.
    bool lowerMore, escapeRedraws;
  } cases[] = {
      {"WHAT", 10, 1, two, "If you meant to make more changes", just, "Just press ENTER if you want to",
       "return to the MAIN MENU", true, true},
      {"SEASON2", 10, 1, two, "If you meant to make more changes", just, "Just press ENTER if you want",
       "to return to the MAIN MENU", true, false},
      {"WHERE", 10, 1, "Type   MORE   and press ENTER", "if you meant to make more changes", just,
       "just press ENTER if you want to", "return to the MAIN MENU.", true, false},
      {"DAYTAB", 1, 10, two, "If you meant to make more changes", just, "Just press ENTER if you were",
       "finished with this chart", true, true},
      {"DIMTAB", 10, 1, two, "if you meant to make more changes", just, "Just press ENTER if you were",
       "finished with this chart", false, true},
      {"LAYTAB", 10, 1, two, "if you meant to make more changes", just, "Just press ENTER if you were",
       "finished iwth this chart", true, true},
  };
  for (const auto& c : cases) {
    const ClosingProfile& p = ProfileOf(c.module).closing;
    // Row and column are checked apart, as DAYTAB has them at 1 and 10 while the other cases have
    // 10 and 1, and a swap is easy to miss.
    EXPECT_EQ(p.moreRow, c.moreRow) << c.module;
    EXPECT_EQ(p.moreColumn, c.moreColumn) << c.module;
    EXPECT_EQ(p.moreLine, c.moreLine) << c.module;
    EXPECT_EQ(p.explain1, c.explain1) << c.module;
    EXPECT_EQ(p.explain2, c.explain2) << c.module;
    EXPECT_EQ(p.enter1, c.enter1) << c.module;
    EXPECT_EQ(p.enter2, c.enter2) << c.module;
    EXPECT_EQ(p.lowerMore, c.lowerMore) << c.module;
    EXPECT_EQ(p.escapeRedraws, c.escapeRedraws) << c.module;
  }
}

// The error trap of each module: the full one or the flag alone, the codes
// it passes without a message, the message of bad data (6, 11, 22) and how
// far it blanks the message row.
TEST(Profiles, ErrorTrapOfEachModule) {
  // This list, like the others in the table, has to be in ascending order, because it is compared
  // with a sorted copy of the profile's codes.
  const std::vector<int> usual = {53, 57, 62, 64};
  const struct {
    std::string module;
    // The modules without the full trap keep the plain values in the other columns: no silent
    // codes, fatal bad data, no message, no blanking and row 24.
    bool full;
    // Two modules differ from the usual list: WHERE lacks 64 and SEASON2 also has 52.
    std::vector<int> silent;
    // A text goes with BadDataHandling::Message only, and the Fatal and Silent cases leave it
    // empty.
    BadDataHandling badData;
    std::string badDataMessage;
    int blankToColumn, messageRow;
  } cases[] = {
      {"START", false, {}, BadDataHandling::Fatal, "", 0, 24},
      {"MAIN", false, {}, BadDataHandling::Fatal, "", 0, 24},
      {"PLOTMENU", false, {}, BadDataHandling::Fatal, "", 0, 24},
      {"CHART", false, {}, BadDataHandling::Fatal, "", 0, 24},
      {"WHAT", true, usual, BadDataHandling::Message, "BAD DATA, RE-ENTER", 78, 19},
      {"WHERE", true, {53, 57, 62}, BadDataHandling::Fatal, "", 0, 24},
      {"SEASON1", true, usual, BadDataHandling::Fatal, "", 39, 24},
      {"SEASON2", true, {52, 53, 57, 62, 64}, BadDataHandling::Fatal, "", 39, 24},
      {"DIMTAB", true, usual, BadDataHandling::Fatal, "", 39, 18},
      {"LAYTAB", true, usual, BadDataHandling::Fatal, "", 39, 18},
      {"DAYTAB", true, usual, BadDataHandling::Fatal, "", 39, 18},
      {"HOW", true, usual, BadDataHandling::Message, "ILLEGAL, RE-ENTER", 0, 24},
      {"PLOTSYNC", true, usual, BadDataHandling::Message, "ILLEGAL, RE-ENTER", 39, 24},
      {"PLOTTEXT", true, usual, BadDataHandling::Message, "ILLEGAL, RE-ENTER", 0, 24},
      {"PLOTEDIT", true, usual, BadDataHandling::Message, "ILLEGAL, RE-ENTER", 0, 24},
      {"PLOTGFX", true, usual, BadDataHandling::Silent, "", 0, 24},
  };
  for (const auto& c : cases) {
    const TrapProfile& t = ProfileOf(c.module).trap;
    EXPECT_EQ(t.full, c.full) << c.module;
    // The codes are copied and sorted because the order in which a profile lists them has no
    // meaning, while comparing vectors depends on order.
    std::vector<int> silent = t.silentCodes;
    std::sort(silent.begin(), silent.end());
    EXPECT_EQ(silent, c.silent) << c.module;
    EXPECT_EQ(t.badData, c.badData) << c.module;
    EXPECT_EQ(t.badDataMessage, c.badDataMessage) << c.module;
    EXPECT_EQ(t.blankToColumn, c.blankToColumn) << c.module;
    EXPECT_EQ(t.messageRow, c.messageRow) << c.module;
  }
  // PLOTGFX passes its own run-time faults quietly and takes 60 as a locked file.
  std::vector<int> extra = ProfileOf("PLOTGFX").trap.extraSilentCodes;
  std::sort(extra.begin(), extra.end());
  // These codes are held apart from silentCodes, which for PLOTGFX is just the usual list, so a
  // check of one list does not cover the other.
  EXPECT_EQ(extra, (std::vector<int>{3, 5, 9}));
  EXPECT_EQ(ProfileOf("PLOTGFX").trap.lockedCode, 60);
  // From here on, single texts are checked that the table has no column for.
  EXPECT_EQ(ProfileOf("WHERE").trap.diskFullLine2, "A NEW DISK, (OPTION 8)");
  EXPECT_EQ(ProfileOf("WHERE").trap.pathMessage, "DON'T SPECIFY VOLUME");
  EXPECT_EQ(ProfileOf("LAYTAB").trap.diskFullLine1, "DISK FULL , YOU NEED TO START");
}

TEST(Profiles, AnUnknownNameStopsWithALineThatNamesIt) {
  // EXPECT_DEATH runs its statement in a child process and matches what that process writes to
  // standard error, so the test program itself goes on. The message has to quote the name that was
  // asked for.
  EXPECT_DEATH(ProfileOf("NOSUCH"), "no profile for module \"NOSUCH\"");
  // A program started without a module name cannot take START's texts.
  EXPECT_DEATH(
      {
        HeadlessPc pc;
        pc.Run([](Pc& p) { Session s(p); });
      },
      "no profile for module \"\"");
}

TEST(Profiles, TheSessionTakesTheProfileOfTheRunningModule) {
  HeadlessPc pc;
  std::string name;
  // The name is copied out through the captured string, because the Session is a temporary that is
  // gone before Run returns.
  pc.Run("WHAT", [&](Pc& p) { name = Session(p).profile().name; });
  EXPECT_EQ(name, "WHAT");
}

}  // namespace
}  // namespace plot
