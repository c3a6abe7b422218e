/*
 * Runs the chart menu on a headless machine with scripted keys and checks what it shows and which
 * module it hands over to. Keys and lines are queued before Run, which ends either with the target
 * of a hand-over or with keysRanOut when the module still waits for input. The last screen is read
 * from the machine itself, while screens overwritten on the way are looked up in a ScreenLog,
 * created before Run so that it sees them.
 */
#include <gtest/gtest.h>

#include "chart/chart_modules.h"
#include "tests/chart/chart_test_support.h"

namespace plot {
namespace {

using namespace chart_test;

struct Chart {
  Chart() {
    // The chart topic stands second, so help that merely showed the start of the file would be
    // caught.
    pc.WriteFile("A:HELP.GT", "=MM\r\nNOT THIS ONE\r\n=CT\r\nWHICH CHART TO CHOOSE\r\n");
    // Queued here, this ENTER comes before whatever a test adds, so a test's first key goes to the
    // menu.
    pc.Line("");  // the introduction
  }
  RunResult Run() { return pc.Run("CHART", &ChartModule); }
  HeadlessPc pc;
};

// A row of the framed screen: 78 columns between two borders make 80. The resize counts bytes and
// cuts longer text, so inside has to be plain ASCII of at most 78 characters.
std::string FrameRow(const std::string& inside) {
  std::string row = inside;
  row.resize(78, ' ');
  return "║" + row + "║";
}

TEST(ChartMenu, TheIntroductionComesFirstThenTheMenu) {
  Chart c;
  ScreenLog log(c.pc);
  EXPECT_TRUE(c.Run().keysRanOut);
  ASSERT_FALSE(log.screens.empty());
  const std::string& intro = log.screens.front();
  // clang-format off
  const char* const introRows[] = {
      "", "", "", "",
      "                   You do not need to use this option",
      "                   for normal garden description",
      "",
      "                   You use this option to view",
      "                   planting charts, or to change them",
      "",
      "                   Press ENTER to continue?",
  };
  // clang-format on
  for (int row = 1; row <= 11; ++row) EXPECT_EQ(RowOf(intro, row), introRows[row - 1]) << row;

  // Nothing is queued after the ENTER for the introduction, so the run stops at the menu and
  // leaves it on the screen.
  ExpectScreen(c.pc, R"(
╔══════════════════════════════════════════════════════════════════════════════╗
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                       Please enter table of interest                         ║
║                                                                              ║
║                       1 - Plant dimension table                              ║
║                                                                              ║
║                       2 - Garden layout parameters                           ║
║                                                                              ║
║                       3 - Plant/Harvest dates                                ║
║                                                                              ║
║                       4 - To return to MAIN MENU                             ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                  Press the number of your choice                             ║
║                                                                              ║
║                                                                              ║
║                                                                              ║

╚══════════════════════════════════════════════════════════════════════════════╝
)");
  EXPECT_EQ(c.pc.machine().functionKeyLine, 0);
}

TEST(ChartMenu, AnotherKeyIsEchoedRefusedAndTheMenuDrawnAgain) {
  Chart c;
  ScreenLog log(c.pc);
  c.pc.Keys("5");
  EXPECT_TRUE(c.Run().keysRanOut);
  EXPECT_EQ(c.pc.machine().beepCount, 1u);
  // The refusal is looked up in the log because the redrawn menu covers it. It starts in column 1,
  // over the left border, so finding row 22 framed again below proves the redraw.
  EXPECT_TRUE(ShowedRows(log, 21,
                         {"║        CHOICE=5                                                              ║",
                          "Please press 1 or 2 or 3 or 4                                                  ║"}));
  EXPECT_EQ(RowOf(c.pc.Screen(), 22), FrameRow(""));
}

TEST(ChartMenu, EachChoiceStartsItsModule) {
  // The key is echoed on row 21 except "!" and ESC; before DAYTAB the screen
  // is cleared and holds a line with one blank.
  const struct {
    const char* key;
    const char* target;
    bool echoed;
  } cases[] = {{"1", "DIMTAB", true}, {"2", "LAYTAB", true}, {"3", "DAYTAB", false},
               {"4", "MAIN", true},   {"!", "MAIN", false},  {"\x1b", "MAIN", false}};
  for (const auto& k : cases) {
    // A new machine for each case, so no key, screen or target carries over from the one before.
    Chart c;
    c.pc.Keys(k.key);
    EXPECT_EQ(c.Run().target, k.target) << k.key;
    // Eight columns hold "CHOICE=" and one key: "1" must leave "CHOICE=1", while for "3", "!" and
    // ESC the same comparison must fail.
    EXPECT_EQ(c.pc.Text(21, 10, 8) == "CHOICE=" + std::string(k.key), k.echoed) << k.key;
  }
}

TEST(ChartMenu, TheWayToMainIsShownOnRow20UpToColumn79) {
  Chart c;
  c.pc.Keys("\x1b");
  EXPECT_EQ(c.Run().target, "MAIN");
  // The message has 22 characters and 57 blanks bring it to column 79, so the left border is
  // overwritten and the right one in column 80 stays.
  EXPECT_EQ(c.pc.Text(20, 1, 80), "RETURNING TO MAIN MENU" + std::string(57, ' ') + "║");

  Chart dates;
  dates.pc.Keys("3");
  EXPECT_EQ(dates.Run().target, "DAYTAB");
  // RowOf leaves out trailing blanks, so the row holding one blank compares as empty too.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(RowOf(dates.pc.Screen(), row), "") << row;
}

TEST(ChartMenu, AMissingModuleAsksForItsDiskSideAndComesBackToTheMenu) {
  const struct {
    const char* key;
    const char* missing;
    std::vector<std::string> prompt;
  } cases[] = {
      {"3", "DAYTAB", {"INSERT SIDE 2 DISK, PRESS RETURN TO CONTINUE?"}},
      {"1", "DIMTAB", {"INSERT SIDE 1 DISK, PRESS RETURN", "TO CONTINUE:?"}},
      {"4", "MAIN", {"INSERT SIDE 1 DISK, PRESS RETURN", "TO CONTINUE:?"}},
  };
  for (const auto& k : cases) {
    Chart c;
    ScreenLog log(c.pc);
    c.pc.RemoveModule(k.missing);
    c.pc.Keys(k.key);
    // Answers the disk prompt. The module is still absent, yet the menu must come back and wait
    // for a key.
    c.pc.Line("");
    EXPECT_TRUE(c.Run().keysRanOut) << k.key;
    EXPECT_TRUE(ShowedRows(log, 1, k.prompt)) << k.key;
    EXPECT_EQ(c.pc.Text(7, 25, 25), "1 - Plant dimension table") << k.key;
    // Each logged screen with the introduction's words adds one, so a return to the start of the
    // module instead of to the menu would give more than 1.
    int introductions = 0;
    for (const std::string& screen : log.screens) introductions += screen.find("You do not need") != std::string::npos;
    EXPECT_EQ(introductions, 1) << "the introduction is not shown again; " << k.key;
  }
}

TEST(ChartMenu, HelpShowsTheChartTopicThenTheMenu) {
  Chart c;
  ScreenLog log(c.pc);
  c.pc.Keys("?");
  c.pc.Line("");  // the help's closing prompt
  EXPECT_TRUE(c.Run().keysRanOut);
  EXPECT_TRUE(ShowedRows(log, 1, {"WHICH CHART TO CHOOSE", "Press ENTER?"}));
  // The text of the =MM topic must not have appeared on any logged screen.
  EXPECT_FALSE(log.Find("NOT THIS ONE") >= 0);
  EXPECT_EQ(c.pc.Text(7, 25, 25), "1 - Plant dimension table");
}

}  // namespace
}  // namespace plot
