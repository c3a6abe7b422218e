/*
 * Runs the MAIN module on a headless machine with its keys queued, and checks how the run ends:
 * handed over to another module, stopped by the user, or out of keys while the menu waits. Refused
 * keys, the help and a missing module all lead back to the menu, so those tests either queue a
 * further key or expect the keys to run out. The machine shows only the last screen; messages
 * wiped by a redraw are read from a ScreenLog.
 */
#include "main/main_menu.h"

#include <gtest/gtest.h>

#include "tests/support/module_test.h"

namespace plot {
namespace {

TEST(MainMenu, ShowsTheMenuAtItsRowsAndColumns) {
  HeadlessPc pc;
  // Choice 6 ends the run and leaves the menu standing with its echo "Choice=6", so the whole
  // screen can be compared afterwards.
  pc.Keys("6");
  RunResult r = pc.Run("MAIN", &MainModule);
  EXPECT_TRUE(r.stopped);
  ExpectScreen(pc, R"(
╔══════════════════════════════════════════════════════════════════════════════╗
║                                                                              ║
║                                  MAIN MENU                                   ║
║                                                                              ║
║                       1 - Describe WHERE you live                            ║
║                           and your garden dimensions                         ║
║                                                                              ║
║                       2 - Choose WHAT vegetables you want                    ║
║                                                                              ║
║                       3 - Display HOW to layout your garden                  ║
║                                                                              ║
║                       4 - Choose WHEN to plant/harvest                       ║
║                                                                              ║
║                       5 - Add to/modify vegetable chart                      ║
║                                                                              ║
║                       6 - Quit                                               ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                       Press the number of your choice                        ║
║                            (or ?, ESC, or !)                                 ║
║                       Choice=6                                               ║
║                                                                              ║

╚══════════════════════════════════════════════════════════════════════════════╝
)");
  // Row 5, column 25 is the digit of choice 1, white (7) on blue (1).
  EXPECT_EQ(pc.Attr(5, 25), 0x17);
}

TEST(MainMenu, HandsOverToEachModule) {
  const struct {
    const char* key;
    const char* target;
  } cases[] = {{"1", "WHERE"}, {"2", "WHAT"}, {"3", "PLOTMENU"}, {"4", "SEASON1"}, {"5", "CHART"}};
  for (const auto& c : cases) {
    HeadlessPc pc;
    pc.Keys(c.key);
    RunResult r = pc.Run("MAIN", &MainModule);
    EXPECT_TRUE(r.handedOver);
    EXPECT_EQ(r.target, c.target);
  }
  // 6, the stop key and Escape all end the run here without naming a target.
  for (const char* key : {"6", "!", "\x1b"}) {
    HeadlessPc pc;
    pc.Keys(key);
    const RunResult r = pc.Run("MAIN", &MainModule);
    EXPECT_TRUE(r.stopped) << key;
    EXPECT_FALSE(r.stoppedOnError) << key << ": the user's own stop";
  }
}

TEST(MainMenu, OtherKeysShowChoiceAndTheMessage) {
  // Besides a wrong digit and a letter, this tries ENTER and a cursor key, which arrives as two
  // characters: code 0 and H.
  for (const std::string& key : {std::string("7"), std::string("a"), std::string("\r"), kKeyUp}) {
    HeadlessPc pc;
    pc.Keys(key);
    ScreenLog log(pc);
    RunResult r = pc.Run("MAIN", &MainModule);
    EXPECT_TRUE(r.keysRanOut) << "the menu is shown again and waits";
    const int message = log.Find("1 thru 6 only please...");
    ASSERT_GE(message, 0);
    // The key is printed as it stands: ENTER ends the line, code 0 shows blank.
    const std::string shown = key == "\r" ? "" : key == kKeyUp ? " H" : key;
    EXPECT_TRUE(TextAt(log.screens[message], 22, 25, "Choice=" + shown + " "));
    EXPECT_TRUE(TextAt(log.screens[message], 23, 25, "1 thru 6 only please..."));
    // -1 counts the beeps of the whole run, while the index of a screen counts only those after
    // it. One in total and none after the message puts the beep before it.
    EXPECT_EQ(log.BeepsSince(-1), 1);
    EXPECT_EQ(log.BeepsSince(message), 0) << "one beep, before the message";
    EXPECT_EQ(pc.Row(23).find("1 thru 6"), std::string::npos) << "the menu is redrawn";
  }
}

TEST(MainMenu, MissingModuleShowsTheSideOnePromptThenWorksAgain) {
  HeadlessPc pc;
  pc.RemoveModule("WHAT");
  pc.Keys("2");
  // The module has to come back while the run is waiting at the prompt, so this is done from a
  // hook that the run calls. The test for an empty key queue keeps it from acting again: once the
  // answers are queued, a further flush with the prompt still showing does nothing.
  pc.link().onFlush = [&] {
    if (pc.Row(1).find("INSERT SIDE 1 DISK, PRESS RETURN") == 0 && pc.keys().Empty()) {
      EXPECT_EQ(pc.Row(2).substr(0, 14), "TO CONTINUE:? ");
      pc.InstallModule("WHAT");
      pc.Line("");
      // The ENTER only closes the prompt, and the first 2 is already used up, so the choice has to
      // be typed again at the menu.
      pc.Keys("2");
    }
  };
  RunResult r = pc.Run("MAIN", &MainModule);
  EXPECT_TRUE(r.handedOver);
  EXPECT_EQ(r.target, "WHAT");
}

TEST(MainMenu, HelpShowsTheMainTopicAndTheMenuAgain) {
  HeadlessPc pc;
  pc.CopyDataFile("HELP.GT", "A:HELP.GT");
  pc.Keys("?");
  // The order matters: two ENTERs take the help through its page prompt and its closing prompt,
  // and only then does 6 reach the menu. With one ENTER fewer, the 6 would be read by the help.
  pc.Line("");  // page prompt: the main topic is longer than a page
  pc.Line("");  // closing prompt
  pc.Keys("6");
  ScreenLog log(pc);
  RunResult r = pc.Run("MAIN", &MainModule);
  EXPECT_TRUE(r.stopped);
  // The page prompt is gone by the end of the run, so it is looked for in the log.
  EXPECT_GE(log.Find("PRESS RETURN TO CONTINUE:? "), 0) << "paged";
  EXPECT_TRUE(TextAt(pc, 3, 36, "MAIN MENU"));
}

}  // namespace
}  // namespace plot
