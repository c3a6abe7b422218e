/*
 * Runs ShowHelp inside a simulated machine against small help files and reads the outcome off the
 * screen. A test queues its answers before the run. Where it queues one too few, the run ends at
 * the next prompt with the help still displayed, which is how the closing screen is examined;
 * where the answers suffice, ShowHelp comes back. A hook on screen flushes stands in for a user
 * who acts in the middle of a prompt.
 */
#include <gtest/gtest.h>

#include "shared/session.h"
#include "tests/support/module_test.h"

namespace plot {
namespace {

std::string Topic(const std::string& code, int lines) {
  std::string text = "=" + code + " a topic\r\n";
  for (int i = 1; i <= lines; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

TEST(Help, ShowsTwentyLinesThenThePagePrompt) {
  HeadlessPc pc;
  pc.WriteFile("A:HELP.GT", Topic("MM", 25));
  // This Return answers the page prompt; the closing prompt then finds no input, so the topic is
  // still on the screen when the run ends.
  pc.Line("");
  std::string screenAtPagePrompt;
  RunResult r = pc.Run("MAIN", [&](Pc& p) {
    Session s(p);
    s.DisplaySetup();
    s.ShowHelp("MM");
  });
  ASSERT_TRUE(r.keysRanOut) << "waits at the closing prompt";
  const std::string screen = pc.Screen();
  EXPECT_NE(screen.find("PRESS RETURN TO CONTINUE:? "), std::string::npos);
  EXPECT_NE(screen.find("line 25"), std::string::npos);
  EXPECT_NE(screen.find("PRESS RETURN? "), std::string::npos);
  // The page prompt came right after line 20.
  const std::size_t at20 = screen.find("line 20");
  const std::size_t prompt = screen.find("PRESS RETURN TO CONTINUE:");
  const std::size_t at21 = screen.find("line 21");
  // Offsets into the screen text grow row by row, so comparing them compares the order of the
  // rows.
  EXPECT_LT(at20, prompt);
  EXPECT_LT(prompt, at21);
}

TEST(Help, QuotedItemsTopicAtTheEndAndUnknownCodes) {
  HeadlessPc pc;
  pc.WriteFile("A:HELP.GT", "=MM\r\nplain, split\r\n\"kept, whole\"\r\n=GN\r\nlast topic");
  pc.Line("");
  const RunResult closed = pc.Run("MAIN", [](Pc& p) {
    Session s(p);
    s.DisplaySetup();
    s.ShowHelp("MM");
  });
  // The help returns with the screen cleared; look at what it wrote before.
  EXPECT_TRUE(closed.returned);
  ExpectScreen(pc, "");
  // The same file again with no Return queued: the run stops at the closing prompt and leaves the
  // rows readable.
  HeadlessPc shown;
  shown.WriteFile("A:HELP.GT", "=MM\r\nplain, split\r\n\"kept, whole\"\r\n=GN\r\nlast topic");
  RunResult r = shown.Run("MAIN", [](Pc& p) {
    Session s(p);
    s.DisplaySetup();
    s.ShowHelp("MM");
  });
  ASSERT_TRUE(r.keysRanOut);
  // The comma outside quotes splits one file line into two rows, while the quoted comma stays in
  // its row.
  EXPECT_EQ(shown.Row(1).substr(0, 5), "plain");
  EXPECT_EQ(shown.Row(2).substr(0, 5), "split");
  EXPECT_EQ(shown.Row(3).substr(0, 11), "kept, whole");
  EXPECT_EQ(shown.Row(4).substr(0, 14), "PRESS RETURN? ");

  HeadlessPc last;
  last.WriteFile("A:HELP.GT", "=MM\r\nx\r\n=GN\r\nlast topic");
  last.Run("WHAT", [](Pc& p) { Session(p).ShowHelp("GN"); });
  EXPECT_EQ(last.Row(1).substr(0, 10), "last topic");
  EXPECT_EQ(last.Row(2).substr(0, 14), "PRESS RETURN? ");

  HeadlessPc unknown;
  unknown.WriteFile("A:HELP.GT", "=MM\r\nx\r\n");
  unknown.Run("WHAT", [](Pc& p) { Session(p).ShowHelp("ZZ"); });
  EXPECT_EQ(unknown.Row(1).substr(0, 14), "PRESS RETURN? ");
}

TEST(Help, MissingFileAsksForSideTwo) {
  // WHAT: "!" at the side-2 prompt leads to the plain closing prompt.
  HeadlessPc what;
  what.Line("!");
  what.Run("WHAT", [](Pc& p) { Session(p).ShowHelp("CH"); });
  EXPECT_EQ(what.Row(1).substr(0, 18), "INSERT SIDE 2 DISK");
  EXPECT_EQ(what.Row(2).substr(0, 28), "PRESS RETURN TO CONTINUE:? !");
  EXPECT_EQ(what.Row(3).substr(0, 14), "PRESS RETURN? ");

  // MAIN sets its side flag first: "!" leads to the side-1 closing prompt.
  HeadlessPc main;
  main.Line("!");
  main.Run("MAIN", [](Pc& p) { Session(p).ShowHelp("MM"); });
  EXPECT_EQ(main.Row(3).substr(0, 38), "INSERT SIDE 1 DISK, AND PRESS RETURN? ");

  // After turning the disk the topic shows, then the side-1 closing prompt.
  HeadlessPc turned;
  // Plays the user turning the disk: it waits for the prompt on row 2, then adds the file before
  // the Return. The file test keeps later flushes from doing it twice.
  turned.link().onFlush = [&] {
    if (turned.Row(2).find("PRESS RETURN TO CONTINUE:") == 0 && !turned.FileExists("A:HELP.GT")) {
      turned.WriteFile("A:HELP.GT", "=CH\r\nthe table\r\n");
      turned.Line("");
    }
  };
  turned.Run("WHAT", [](Pc& p) { Session(p).ShowHelp("CH"); });
  EXPECT_EQ(turned.Row(1).substr(0, 9), "the table");
  EXPECT_EQ(turned.Row(2).substr(0, 38), "INSERT SIDE 1 DISK, AND PRESS RETURN? ");

  // START has no side-2 prompt: only its closing prompt.
  HeadlessPc start;
  start.Run("START", [](Pc& p) { Session(p).ShowHelp("HH"); });
  EXPECT_EQ(start.Row(1).substr(0, 25), "Press ENTER to continue? ");
}

}  // namespace
}  // namespace plot
