#include "season/season1.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "season/season_handover.h"
#include "tests/support/module_test.h"

namespace plot {
namespace {

// A garden G1 on the disk: its name, a description with region 3 and two
// chosen vegetables. Files can be left out or replaced before the run.
struct Garden {
  Garden() {
    pc.WriteFile("A:HELP.GT", HelpTopics({"GN"}));
    pc.WriteFile("GNAME.GT", "G1\r\n");
    pc.WriteFile("G1.WHR", " 50 , 40 ,1, 1 , 3 , 4 \r\n");
    pc.WriteFile("G1.WHT", "BEANS, 6 , 3 , 60 ,Y\r\nSWEETCORN, 4 , 1 , 80 , \r\n");
  }
  void Remove(const std::string& name) { std::filesystem::remove(std::filesystem::path(pc.config().diskDir) / name); }
  RunResult Run() { return pc.Run("SEASON1", &Season1Module); }
  // The block SEASON1 handed over; false when there is none for SEASON2.
  bool TakeBlock(SeasonHandover* block) { return pc.pc().program.TakeHandover("SEASON2", block); }
  // The first screen that held text (empty when none did).
  std::string ScreenWith(const std::string& text) const {
    const int at = log.Find(text);
    return at < 0 ? std::string() : log.screens[static_cast<std::size_t>(at)];
  }
  HeadlessPc pc;
  ScreenLog log{pc};
};

TEST(Season1, ConfirmsTheGardenAndHandsItsDataToSeason2) {
  Garden g;
  g.pc.Line("");
  const RunResult r = g.Run();
  ASSERT_TRUE(r.handedOver);
  EXPECT_EQ(r.target, "SEASON2");
  ExpectScreen(g.ScreenWith("TYPE A NEW GARDEN NAME:? "), R"(






CURRENTLY WORKING ON GARDEN G1
PRESS RETURN IF THIS IS CORRECT, OR
TYPE A NEW GARDEN NAME:?
)");
  // The plain text screen: colour off, white on black, no function-key line.
  EXPECT_EQ(g.pc.machine().colourEnabled, 0);
  EXPECT_EQ(g.pc.Attr(1, 1), 0x07);
  EXPECT_EQ(g.pc.machine().functionKeyLine, 0);
  // The hand-over comes from a cleared screen holding one blank line.
  ExpectScreen(g.pc, "");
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
  g.pc.Line("");
  g.pc.Line("A");
  g.pc.Line("");
  g.pc.Line("G1");
  ASSERT_EQ(g.Run().target, "SEASON2");
  ExpectScreen(g.log.screens.at(0), "TYPE A NEW GARDEN NAME:?");
  EXPECT_EQ(g.log.RowAtBeeps(2), (std::vector<std::string>{"NEED AT LEAST 2 CHAR NAME", "NEED AT LEAST 2 CHAR NAME",
                                                           "NEED AT LEAST 2 CHAR NAME"}));
  EXPECT_EQ(g.log.BeepsSince(-1), 3);
  EXPECT_EQ(g.pc.ReadFile("GNAME.GT"), "G1\r\n");
  // Nine characters are taken: SEASON1 checks only the lower bound.
  Garden nine;
  nine.pc.WriteFile("NINECHARS.WHT", "KALE, 1 , 1 , 10 , \r\n");
  nine.pc.Line("NINECHARS");
  ASSERT_EQ(nine.Run().target, "SEASON2");
  EXPECT_EQ(nine.pc.ReadFile("GNAME.GT"), "NINECHARS\r\n");
}

TEST(Season1, StopOrEscapeGoesToSeason2WithTheBlockAsItStands) {
  for (const std::string& answer : {std::string("!"), kEsc}) {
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
  EXPECT_EQ(block.vegetableCount, 0);
}

TEST(Season1, HelpAtTheNamePrompt) {
  Garden g;
  g.pc.Line("?");
  g.pc.Line("");  // the help's closing prompt
  g.pc.Line("");
  ASSERT_EQ(g.Run().target, "SEASON2");
  ExpectScreen(g.ScreenWith("Help about GN"), R"(
Help about GN
PRESS RETURN?
)");
}

TEST(Season1, AGardenWithoutChosenVegetablesGoesBackToMain) {
  {
    Garden g;
    g.Remove("G1.WHT");
    g.pc.Line("");
    EXPECT_EQ(g.Run().target, "MAIN");
    EXPECT_TRUE(TextAt(g.pc, 10, 1, "  YOU HAVE NOT SELECTED ANY VEGETABLES"));
    EXPECT_TRUE(TextAt(g.pc, 11, 1, "(OPTION 2), RETURNING TO MAIN MENU"));
    EXPECT_EQ(g.log.BeepsSince(-1), 1);
    EXPECT_EQ(g.pc.link().pauses, 1);
  }
  {
    Garden g;
    g.pc.WriteFile("G1.WHT", "");
    g.pc.Line("");
    EXPECT_EQ(g.Run().target, "MAIN");
    ExpectScreen(g.ScreenWith("YET (OPTION 2)"), R"(




    YOU HAVEN'T SELECTED ANY VEGETABLES
    YET (OPTION 2)
)");
    EXPECT_TRUE(TextAt(g.pc, 7, 1, "RETURNING TO MAIN MENU"));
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
  const RunResult r = g.Run();
  EXPECT_EQ(r.target, "MAIN");
  EXPECT_GE(g.log.Find("INSERT SIDE 1 DISK, PRESS RETURN TO CONTINUE"), 0);
  EXPECT_TRUE(g.pc.keys().Empty()) << "x tried again and ! went back to MAIN";
  EXPECT_TRUE(TextAt(g.pc, 1, 1, "INSERT SIDE 1 DISK, PRESS RETURN TO CONTINUE"));
  EXPECT_TRUE(TextAt(g.pc, 2, 1, "RETURNING TO MAIN MENU"));
  SeasonHandover block{};
  EXPECT_FALSE(g.TakeBlock(&block)) << "a failed hand-over leaves no block behind";
}

}  // namespace
}  // namespace plot
