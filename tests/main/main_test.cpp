#include "main/main_menu.h"

#include <gtest/gtest.h>

#include "platform/host/headless.h"
#include "platform/keyboard.h"

namespace plot {
namespace {

TEST(MainMenu, ShowsTheMenuAtItsRowsAndColumns) {
  HeadlessPc pc;
  pc.Keys("6");
  RunResult r = pc.Run("MAIN", &MainModule);
  EXPECT_TRUE(r.stopped);
  const struct {
    int row, column;
    const char* text;
  } lines[] = {
      {3, 36, "MAIN MENU"},
      {5, 25, "1 - Describe WHERE you live"},
      {6, 25, "    and your garden dimensions"},
      {8, 25, "2 - Choose WHAT vegetables you want"},
      {10, 25, "3 - Display HOW to layout your garden"},
      {12, 25, "4 - Choose WHEN to plant/harvest"},
      {14, 25, "5 - Add to/modify vegetable chart"},
      {16, 25, "6 - Quit"},
      {20, 25, "Press the number of your choice"},
      {21, 30, "(or ?, ESC, or !)"},
  };
  for (const auto& l : lines) {
    const std::string text = l.text;
    EXPECT_EQ(pc.Text(l.row, l.column, static_cast<int>(text.size())), text) << l.row;
    EXPECT_EQ(pc.Text(l.row, l.column - 1, 1), " ") << l.row;
  }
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
  for (const char* key : {"6", "!", "\x1b"}) {
    HeadlessPc pc;
    pc.Keys(key);
    EXPECT_TRUE(pc.Run("MAIN", &MainModule).stopped) << key;
  }
}

TEST(MainMenu, OtherKeysShowChoiceAndTheMessage) {
  for (const std::string& key : {std::string("7"), std::string("a"), std::string("\r"), kKeyUp}) {
    HeadlessPc pc;
    pc.Keys(key);
    std::string choiceRow, messageRow;
    long beeps = 0;
    pc.link().onFlush = [&] {
      if (pc.Row(23).find("1 thru 6 only please...") != std::string::npos) {
        choiceRow = pc.Row(22);
        messageRow = pc.Row(23);
        beeps = pc.machine().beepCount;
      }
    };
    RunResult r = pc.Run("MAIN", &MainModule);
    EXPECT_TRUE(r.keysRanOut) << "the menu is shown again and waits";
    // The key is printed as it stands: ENTER ends the line, code 0 shows blank.
    const std::string shown = key == "\r" ? "" : key == kKeyUp ? " H" : key;
    EXPECT_NE(choiceRow.find("Choice=" + shown), std::string::npos) << choiceRow;
    EXPECT_NE(messageRow.find("1 thru 6 only please..."), std::string::npos);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(pc.Row(23).find("1 thru 6"), std::string::npos) << "the menu is redrawn";
  }
}

TEST(MainMenu, MissingModuleShowsTheSideOnePromptThenWorksAgain) {
  HeadlessPc pc;
  pc.RemoveModule("WHAT");
  pc.Keys("2");
  pc.link().onFlush = [&] {
    if (pc.Row(1).find("INSERT SIDE 1 DISK, PRESS RETURN") == 0 && pc.keys().Empty()) {
      EXPECT_EQ(pc.Row(2).substr(0, 14), "TO CONTINUE:? ");
      pc.InstallModule("WHAT");
      pc.Line("");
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
  pc.Line("");  // page prompt: the main topic is longer than a page
  bool paged = false;
  pc.link().onFlush = [&] {
    if (pc.Screen().find("PRESS RETURN TO CONTINUE:? ") != std::string::npos) paged = true;
  };
  pc.Line("");  // closing prompt
  pc.Keys("6");
  RunResult r = pc.Run("MAIN", &MainModule);
  EXPECT_TRUE(r.stopped);
  EXPECT_TRUE(paged);
  EXPECT_NE(pc.Row(3).find("MAIN MENU"), std::string::npos);
}

}  // namespace
}  // namespace plot
