#include "season/season1.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/host/headless.h"
#include "platform/keyboard.h"
#include "season/season_handover.h"

namespace plot {
namespace {

// A garden G1 on the disk: its name, a description with region 3 and two
// chosen vegetables. Files can be left out or replaced before the run.
struct Garden {
  Garden() {
    pc.CopyDataFile("HELP.GT", "A:HELP.GT");
    pc.WriteFile("GNAME.GT", "G1\r\n");
    pc.WriteFile("G1.WHR", " 50 , 40 ,1, 1 , 3 , 4 \r\n");
    pc.WriteFile("G1.WHT", "BEANS, 6 , 3 , 60 ,Y\r\nSWEETCORN, 4 , 1 , 80 , \r\n");
  }
  void Remove(const std::string& name) { std::filesystem::remove(std::filesystem::path(pc.config().diskDir) / name); }
  RunResult Run() { return pc.Run(&Season1Module); }
  // The block SEASON1 handed over; false when there is none for SEASON2.
  bool TakeBlock(SeasonHandover* block) { return pc.pc().program.TakeHandover("SEASON2", block); }
  // Keeps the screen of the first flush at which it shows the text.
  void CatchScreen(const std::string& text, std::string* screen) {
    pc.link().onFlush = [this, text, screen] {
      if (screen->empty() && pc.Screen().find(text) != std::string::npos) *screen = pc.Screen();
    };
  }
  HeadlessPc pc;
};

std::vector<std::string> Lines(const std::string& screen) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = screen.find('\n', from)) != std::string::npos; from = at + 1)
    lines.push_back(screen.substr(from, at - from));
  return lines;
}

TEST(Season1, ConfirmsTheGardenAndHandsItsDataToSeason2) {
  Garden g;
  std::string nameScreen;
  g.CatchScreen("TYPE A NEW GARDEN NAME:? ", &nameScreen);
  g.pc.Line("");
  const RunResult r = g.Run();
  ASSERT_TRUE(r.handedOver);
  EXPECT_EQ(r.target, "SEASON2");
  const std::vector<std::string> lines = Lines(nameScreen);
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[6].substr(0, 30), "CURRENTLY WORKING ON GARDEN G1");
  EXPECT_EQ(lines[7].substr(0, 36), "PRESS RETURN IF THIS IS CORRECT, OR ");
  EXPECT_EQ(lines[8].substr(0, 25), "TYPE A NEW GARDEN NAME:? ");
  // The plain text screen: colour off, white on black, no function-key line.
  EXPECT_EQ(g.pc.machine().colourEnabled, 0);
  EXPECT_EQ(g.pc.Attr(1, 1), 0x07);
  EXPECT_EQ(g.pc.machine().functionKeyLine, 0);
  // The hand-over comes from a cleared screen holding one blank line.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(g.pc.Row(row), std::string(80, ' ')) << row;
  EXPECT_EQ(g.pc.pc().console.CursorRow(), 2);

  SeasonHandover block{};
  ASSERT_TRUE(g.TakeBlock(&block));
  EXPECT_EQ(HandoverText(block.gardenName), "G1");
  EXPECT_EQ(block.vegetableCount, 2);
  EXPECT_EQ(HandoverText(block.vegetableNames[0]), "BEANS");
  EXPECT_EQ(HandoverText(block.vegetableNames[1]), "SWEETCORN") << "a name longer than 8 is kept whole";
  EXPECT_EQ(block.gardenLength, 50);
  EXPECT_EQ(block.gardenWidth, 40);
  EXPECT_EQ(block.region, 3);
  EXPECT_EQ(HandoverText(block.regionText), " 3");
  EXPECT_EQ(g.pc.ReadFile("GNAME.GT"), "G1\r\n");
}

TEST(Season1, ANewNameIsStoredAndItsFilesRead) {
  Garden g;
  g.pc.WriteFile("plot2.WHT", "KALE, 1 , 1 , 10 , \r\n");
  g.pc.Line("plot2");  // no description: region 0
  ASSERT_EQ(g.Run().target, "SEASON2");
  EXPECT_EQ(g.pc.ReadFile("GNAME.GT"), "plot2\r\n");
  SeasonHandover block{};
  ASSERT_TRUE(g.TakeBlock(&block));
  EXPECT_EQ(HandoverText(block.gardenName), "plot2");
  EXPECT_EQ(block.region, 0);
  EXPECT_EQ(HandoverText(block.regionText), " 0");
  EXPECT_EQ(block.gardenLength, 0);
  EXPECT_EQ(block.vegetableCount, 1);
  EXPECT_EQ(HandoverText(block.vegetableNames[0]), "KALE");
}

TEST(Season1, ShortNamesAreRefused) {
  // No GNAME.GT: only the prompt, at the top. ENTER is a name too short;
  // a one-character name is refused, and stays refused on ENTER.
  Garden g;
  g.Remove("GNAME.GT");
  std::string firstScreen;
  g.CatchScreen("TYPE A NEW GARDEN NAME:? ", &firstScreen);
  int messages = 0;
  bool shown = false;
  g.pc.link().onFlush = [&] {
    if (firstScreen.empty()) firstScreen = g.pc.Screen();
    const bool now = g.pc.Row(2).rfind("NEED AT LEAST 2 CHAR NAME", 0) == 0;
    if (now && !shown) ++messages;
    shown = now;
  };
  g.pc.Line("");
  g.pc.Line("A");
  g.pc.Line("");
  g.pc.Line("G1");
  const long beepsBefore = g.pc.machine().beepCount;
  ASSERT_EQ(g.Run().target, "SEASON2");
  EXPECT_EQ(Lines(firstScreen)[0].substr(0, 25), "TYPE A NEW GARDEN NAME:? ");
  EXPECT_EQ(Lines(firstScreen)[1], std::string(80, ' '));
  EXPECT_EQ(messages, 3);
  EXPECT_EQ(g.pc.machine().beepCount - beepsBefore, 3u);
  EXPECT_EQ(g.pc.ReadFile("GNAME.GT"), "G1\r\n");
  // Nine characters are taken: SEASON1 checks only the lower bound.
  Garden nine;
  nine.pc.WriteFile("NINECHARS.WHT", "KALE, 1 , 1 , 10 , \r\n");
  nine.pc.Line("NINECHARS");
  ASSERT_EQ(nine.Run().target, "SEASON2");
  EXPECT_EQ(nine.pc.ReadFile("GNAME.GT"), "NINECHARS\r\n");
}

TEST(Season1, StopOrEscapeGoesToSeason2WithTheBlockAsItStands) {
  for (const std::string answer : {"!", "\x1b"}) {
    Garden g;
    g.Remove("GNAME.GT");
    g.pc.Line(answer);
    ASSERT_EQ(g.Run().target, "SEASON2");
    SeasonHandover block{};
    ASSERT_TRUE(g.TakeBlock(&block));
    EXPECT_EQ(HandoverText(block.gardenName), "");
    EXPECT_EQ(block.vegetableCount, 0);
    EXPECT_EQ(block.region, 0);
    EXPECT_EQ(HandoverText(block.regionText), "") << "nothing was read";
    EXPECT_FALSE(g.pc.FileExists("GNAME.GT")) << "nothing was written";
  }
  Garden g;
  g.pc.Line("!");
  ASSERT_EQ(g.Run().target, "SEASON2");
  SeasonHandover block{};
  ASSERT_TRUE(g.TakeBlock(&block));
  EXPECT_EQ(HandoverText(block.gardenName), "G1") << "the name as read";
}

TEST(Season1, HelpAtTheNamePrompt) {
  Garden g;
  std::string help;
  g.pc.link().onFlush = [&] {
    if (help.empty() && g.pc.Row(1).rfind("Every garden is kept on the disk", 0) == 0) help = g.pc.Screen();
  };
  g.pc.Line("?");
  g.pc.Line("");  // the help's closing prompt
  g.pc.Line("");
  ASSERT_EQ(g.Run().target, "SEASON2");
  ASSERT_FALSE(help.empty()) << "the topic of the garden name";
  EXPECT_EQ(help.find("CURRENTLY WORKING ON GARDEN"), std::string::npos) << "the help has its own screen";
}

TEST(Season1, AGardenWithoutChosenVegetablesGoesBackToMain) {
  {
    Garden g;
    g.Remove("G1.WHT");
    g.pc.Line("");
    const auto beeps = g.pc.machine().beepCount;
    const RunResult r = g.Run();
    EXPECT_EQ(r.target, "MAIN");
    EXPECT_EQ(g.pc.Text(10, 1, 38), "  YOU HAVE NOT SELECTED ANY VEGETABLES");
    EXPECT_EQ(g.pc.Text(11, 1, 34), "(OPTION 2), RETURNING TO MAIN MENU");
    EXPECT_EQ(g.pc.machine().beepCount - beeps, 1u);
    EXPECT_EQ(g.pc.link().pauses, 1);
  }
  {
    Garden g;
    g.pc.WriteFile("G1.WHT", "");
    g.pc.Line("");
    std::string shown;
    g.CatchScreen("YET (OPTION 2)", &shown);
    EXPECT_EQ(g.Run().target, "MAIN");
    const std::vector<std::string> lines = Lines(shown);
    EXPECT_EQ(lines[4].substr(0, 39), "    YOU HAVEN'T SELECTED ANY VEGETABLES");
    EXPECT_EQ(lines[5].substr(0, 18), "    YET (OPTION 2)");
    EXPECT_EQ(g.pc.Text(7, 1, 22), "RETURNING TO MAIN MENU");
  }
}

TEST(Season1, AtMostAHundredNamesAreHandedOn) {
  Garden g;
  std::string chosen;
  for (int i = 1; i <= 103; ++i) chosen += "V" + std::to_string(i) + ", 1 , 1 , 10 , \r\n";
  g.pc.WriteFile("G1.WHT", chosen);
  g.pc.Line("");
  ASSERT_EQ(g.Run().target, "SEASON2");
  SeasonHandover block{};
  ASSERT_TRUE(g.TakeBlock(&block));
  EXPECT_EQ(block.vegetableCount, 100);
  EXPECT_EQ(HandoverText(block.vegetableNames[99]), "V100");
}

TEST(Season1, AMissingSeason2AsksForSide1) {
  Garden g;
  g.pc.RemoveModule("SEASON2");
  g.pc.Line("");
  g.pc.Keys("x");  // tries again: still missing
  g.pc.Keys("!");  // back to MAIN
  std::vector<std::string> prompts;
  g.pc.link().onFlush = [&] {
    if (g.pc.Row(1).rfind("INSERT SIDE 1 DISK, PRESS RETURN TO CONTINUE", 0) == 0) prompts.push_back(g.pc.Row(1));
  };
  const RunResult r = g.Run();
  EXPECT_EQ(r.target, "MAIN");
  EXPECT_GE(prompts.size(), 2u);
  EXPECT_EQ(g.pc.Text(2, 1, 22), "RETURNING TO MAIN MENU");
  SeasonHandover block{};
  EXPECT_FALSE(g.TakeBlock(&block)) << "a failed hand-over leaves no block behind";
}

}  // namespace
}  // namespace plot
