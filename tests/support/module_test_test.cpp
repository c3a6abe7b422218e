/*
 * Runs the screen checks and the log against small known screens on a headless PC. The cases that
 * must fail use EXPECT_NONFATAL_FAILURE, which wants exactly one non-fatal failure containing the
 * given text. The wording of the helpers' messages is therefore fixed here too, as is their
 * stopping at the first difference.
 */
#include "tests/support/module_test.h"

#include <gtest/gtest-spi.h>

namespace plot {
namespace {

void ShowSome(Pc& pc) {
  pc.console.Clear();
  pc.console.PrintAt(1, 1, "╔══╗");
  pc.console.PrintAt(3, 5, "MAIN MENU");
}

TEST(Harness, ScreenGoldensReportTheFirstDifferingCell) {
  HeadlessPc pc;
  pc.Run(&ShowSome);
  ExpectScreen(pc, R"(
╔══╗

    MAIN MENU
)");
  // The nine characters from column 5 end at column 13, so the golden's point at column 14 meets a
  // blank.
  EXPECT_NONFATAL_FAILURE(ExpectScreen(pc, R"(
╔══╗

    MAIN MENU.
)"),
                          "first difference at row 3, column 14: the golden has \".\", the screen \" \"");
  EXPECT_NONFATAL_FAILURE(ExpectScreen(pc, R"(
╔═╗
)"),
                          "row 1, column 3: the golden has \"╗\", the screen \"═\"");
  // A row the golden leaves out must be blank.
  EXPECT_NONFATAL_FAILURE(ExpectScreen(pc, "╔══╗\n"), "row 3, column 5: the golden has \" \", the screen \"M\"");
}

TEST(Harness, TextAtCountsCellsNotBytes) {
  HeadlessPc pc;
  pc.Run(&ShowSome);
  EXPECT_TRUE(TextAt(pc, 1, 2, "══╗"));
  EXPECT_TRUE(TextAt(pc, 3, 4, " MAIN"));
  const testing::AssertionResult wrong = TextAt(pc, 3, 5, "MAIN MANU");
  EXPECT_FALSE(wrong);
  EXPECT_NE(std::string(wrong.message()).find("the screen has \"MAIN MENU\""), std::string::npos) << wrong.message();
  EXPECT_FALSE(TextAt(pc, 26, 1, "x"));
}

TEST(Harness, TheLogKeepsScreensRowsAndBeeps) {
  HeadlessPc pc;
  ScreenLog log(pc);
  pc.Run([](Pc& p) {
    p.console.PrintAt(24, 1, "first");
    p.console.Beep();
    p.program.Pause(10);
    p.console.PrintAt(24, 1, "     ");
    p.program.Pause(10);
    p.console.PrintAt(24, 1, "second");
    p.console.Beep();
    p.console.Beep();
    p.program.Pause(10);
  });
  // Each beep is a flush point of its own.
  const int first = log.Find("first");
  ASSERT_GE(first, 0);
  // The beep and the pause after it each keep a screen with "first"; from two screens on, the row
  // is blank or holds "second".
  EXPECT_EQ(log.Find("first", first + 2), -1);
  EXPECT_EQ(log.BeepsSince(-1), 3);
  EXPECT_EQ(log.BeepsSince(first), 2);
  // The screen is kept with its own beep already counted, so of the three beeps just the last
  // remains.
  EXPECT_EQ(log.BeepsSince(log.Find("second")), 1);
  EXPECT_EQ(log.RowAtBeeps(24), (std::vector<std::string>{"first", "second", "second"}));
  EXPECT_EQ(log.RowChanges(24), (std::vector<std::string>{"first", "", "second"}));
}

TEST(Harness, HelpTopicsMakeALineForEachCode) {
  EXPECT_EQ(HelpTopics({"GN", "MN"}), "=GN\r\nHelp about GN\r\n=MN\r\nHelp about MN\r\n");
}

}  // namespace
}  // namespace plot
