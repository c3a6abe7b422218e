#include "plottext/plotedit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "tests/plottext/kept_screens.h"
#include "tests/support/module_test.h"

namespace plot {
namespace {

constexpr const char* kLayout =
    "BEANS, 0 , 15 , 0 , 3 , 2 \r\n"
    "PEPPERS, 20 , 30 , 5 , 11 , 2 \r\n";

// Garden G1: 40 feet along the rows and 20 across; at width 45 with the
// defaults, one column and one line a foot, one section of one page.
struct Garden {
  Garden() {
    pc.CopyDataFile("HELP.GT", "A:HELP.GT");
    pc.WriteFile("GNAME.GT", "G1\r\n");
    pc.WriteFile("G1.WHR", " 40 , 20 ,1, 1 , 3 , 4 \r\n");
    pc.WriteFile("VGDIMTAB.GT",
                 "BEANS, 18 , 1 ,LB, 1 , 18 , 12 \r\n"
                 "PEPPERS, 3 , 66 ,PLANTS, .5 , 24 , 18 \r\n"
                 "GARLIC, 10 , 1 ,LB, 1 , 0 , 4 \r\n");
    pc.WriteFile("G1.HOW", kLayout);
  }
  RunResult Run() { return pc.Run("PLOTEDIT", &PlotEditModule); }
  // The user answers when asked, so the editor's looks at the keyboard
  // while it draws find nothing.
  void Keys(const std::string& keys) { pc.KeysWhenAsked(keys); }
  void Line(const std::string& text) { pc.LineWhenAsked(text); }
  // From the first menu to the edit menu over page `page` of the first
  // section (the others answered N).
  void ToEditMenu(const char* width = "45", const char* across = "", const char* down = "", int page = 1) {
    Line("M");
    Line(width);
    Line(across);
    Line(down);
    for (int p = 1; p < page; ++p) Line("N");
    Line("Y");
  }
  std::string Layout() const { return pc.ReadFile("G1.HOW"); }
  HeadlessPc pc;
  ScreenLog log{pc};
};

// --- start-up, loading and the first menu -------------------------------------------------

// Only 40 blocks are loaded; a save writes the ones past them back as they were.
TEST(PlotEditStart, FortyBlocksLoadAndFurtherOnesAreKeptSilently) {
  for (int count : {40, 45}) {
    Garden g;
    std::string layout;
    for (int i = 0; i < count; ++i) layout += "BEANS, " + std::to_string(i) + " , 15 , 0 , 3 , 2 \r\n";
    g.pc.WriteFile("G1.HOW", layout);
    g.Line("F");
    const RunResult r = g.Run();
    EXPECT_EQ(r.target, "PLOTSYNC") << count;
    EXPECT_TRUE(ScreenWith(g.log, "MORE THAN").empty()) << count;
    const std::string saved = g.Layout();
    EXPECT_EQ(saved, layout) << count;
  }
}

TEST(PlotEditStart, TheFirstMenu) {
  Garden g;
  g.Line("x");
  EXPECT_TRUE(g.Run().keysRanOut);
  EXPECT_EQ(g.log.BeepsSince(-1), 1);
  EXPECT_EQ(Trimmed(g.pc.Row(1)), "Enter  M  to modify layout");
  EXPECT_EQ(Trimmed(g.pc.Row(2)), "       F  to return to HOW MENU?");
  EXPECT_EQ(g.pc.machine().functionKeyLine, 0);
}

TEST(PlotEditStart, AShortGardenNameWritesNoFileAndGoesToPlotsync) {
  Garden g;
  g.pc.WriteFile("GNAME.GT", "G\r\n");
  const RunResult r = g.Run();
  EXPECT_EQ(r.target, "PLOTSYNC");
  EXPECT_EQ(g.log.RowAtBeeps(2), std::vector<std::string>{"Need at least 2 char name"});
  EXPECT_FALSE(g.pc.FileExists("G.HOW"));
  EXPECT_EQ(Trimmed(g.pc.Row(1)), "RETURNING TO HOW MENU");
}

TEST(PlotEditStart, WithoutAGardenDescriptionFortyByFortyFeetAreAssumed) {
  Garden g;
  std::filesystem::remove(std::filesystem::path(g.pc.config().diskDir) / "G1.WHR");
  g.ToEditMenu();
  EXPECT_TRUE(g.Run().keysRanOut);
  const std::string loading = ScreenWith(g.log, "YOU HAVE NOT SPECIFIED");
  EXPECT_EQ(RowOf(loading, 6), "YOU HAVE NOT SPECIFIED YOUR");
  EXPECT_EQ(RowOf(loading, 7), "GARDEN DIMENSIONS YET (OPTION 1)");
  // 40 feet down at 20 lines: a label every 10 feet.
  EXPECT_EQ(g.pc.Text(7, 1, 5), "  10+");
}

TEST(PlotEditStart, LeavingForMainWithoutSaving) {
  Garden g;
  g.Line("!");
  const RunResult r = g.Run();
  EXPECT_EQ(r.target, "MAIN");
  EXPECT_EQ(Trimmed(g.pc.Row(3)), "RETURNING TO MAIN MENU");
  EXPECT_EQ(g.Layout(), kLayout);
}

TEST(PlotEditStart, AFailedHandOverToMainGoesBackToTheQuestionWithoutAPrompt) {
  Garden g;
  g.pc.RemoveModule("MAIN");
  g.Line("!");  // the first menu comes back
  g.Line("M");
  g.Line("!");  // the width question shows its message and asks again
  EXPECT_TRUE(g.Run().keysRanOut);
  EXPECT_TRUE(ScreenWith(g.log, "INSERT SIDE 1").empty());
  ASSERT_EQ(g.log.BeepsSince(-1), 1);
  EXPECT_EQ(g.log.RowAtBeeps(1)[0] + g.log.RowAtBeeps(2)[0], "Width must be multiple of 5 between 10 and 130...");
  EXPECT_EQ(Trimmed(g.pc.Row(1)), "Enter your screen width (Columns)?");
}

TEST(PlotEditStart, MessagesPauseFifteenHundredSteps) {
  HeadlessPc pc(DisplayConfig::Colour, 1);
  pc.WriteFile("GNAME.GT", "G\r\n");
  EXPECT_EQ(pc.Run("PLOTEDIT", &PlotEditModule).target, "PLOTSYNC");
  EXPECT_EQ(pc.link().pausedMicros, 1500);
}

// --- the screen questions and the choice of a page ---------------------------------------------

TEST(PlotEditQuestions, WidthAndFeetAnswersThatCannotBeUsed) {
  Garden g;
  g.Line("M");
  for (const char* width : {"12", "135", "47"}) g.Line(width);
  g.Line("45");
  g.Line("401");  // more than ten times the 40 feet across
  g.Line("");
  g.Line("0");
  EXPECT_TRUE(g.Run().keysRanOut);
  const std::vector<std::string> refusals = g.log.RowAtBeeps(1);
  ASSERT_EQ(refusals.size(), 5u);
  EXPECT_EQ(refusals[3], "Value too large for meaningful plot");
  EXPECT_EQ(refusals[4], "Value too large for meaningful plot");
  EXPECT_EQ(Trimmed(g.pc.Row(5)), "    Enter feet per  20  lines");
  EXPECT_EQ(Trimmed(g.pc.Row(6)), "    or press ENTER for defaults:?");
  EXPECT_EQ(g.pc.pc().console.Columns(), 80);
}

TEST(PlotEditQuestions, HelpWithoutTheHelpFileAndEscapeAtAQuestion) {
  Garden g;
  std::filesystem::remove(std::filesystem::path(g.pc.config().driveADir) / "HELP.GT");
  g.Line("M");
  g.Line("?");
  g.Line("");  // the help's closing prompt: no side-2 prompt before it
  g.Line("45");
  g.Line(kEsc);
  EXPECT_EQ(g.Run().target, "MAIN");
  EXPECT_LT(g.log.Find("INSERT SIDE 2"), 0);
  EXPECT_GE(g.log.Find("Press ENTER? "), 0);
  EXPECT_EQ(g.Layout(), kLayout);
}

TEST(PlotEditQuestions, ThePageIsDrawnAsTheTextPlotWithTheEditMenu) {
  Garden g;
  g.ToEditMenu();
  EXPECT_TRUE(g.Run().keysRanOut);
  const std::string choice = ScreenWith(g.log, "Enter Y to edit, N to continue:? ");
  EXPECT_EQ(RowOf(choice, 1), "     0    5   10   15   20   25   30   35");
  EXPECT_EQ(RowOf(choice, 2), " 0  +----+----+----+----+----+----+----+----");
  EXPECT_EQ(RowOf(choice, 4), "    I  1+++++++++++++");
  EXPECT_EQ(RowOf(choice, 10), "    I                      2++++++++");
  EXPECT_EQ(RowOf(choice, 22), "  20+");
  EXPECT_EQ(RowOf(choice, 23), "Enter Y to edit, N to continue:?");
  EXPECT_EQ(g.pc.Text(21, 1, 40), "Enter M to Move     A  to Add           ");
  EXPECT_EQ(g.pc.Text(22, 1, 40), "      D to Delete   F  if Finished   ?  ");
  EXPECT_EQ(Trimmed(g.pc.Row(23)), "");
}

TEST(PlotEditQuestions, NoPageChosenGoesBackToTheFirstMenu) {
  Garden g;
  g.Line("M");
  g.Line("45");
  g.Line("20");  // two sections of one page
  g.Line("");
  g.Line("N");
  g.Line("N");
  EXPECT_TRUE(g.Run().keysRanOut);
  EXPECT_EQ(Trimmed(g.pc.Row(1)), "Enter  M  to modify layout");
}

TEST(PlotEditQuestions, AKeyRightAfterTheHeaderEndsTheChoice) {
  Garden g;
  g.Line("M");
  g.Line("45");
  g.Line("");
  g.Line("");
  g.pc.KeysAfterPolls(0, "X");
  EXPECT_TRUE(g.Run().keysRanOut);
  EXPECT_TRUE(ScreenWith(g.log, "Enter Y to edit").empty());
  EXPECT_EQ(Trimmed(g.pc.Row(1)), "Enter  M  to modify layout");
}

// --- move, delete and add ------------------------------------------------------------------------

TEST(PlotEditMove, EntryNumbersOutsideTheLayoutBeepAndGoBack) {
  for (const char* number : {"0", "-1", "3", "2.6"}) {
    Garden g;
    g.ToEditMenu();
    g.Line("M");
    g.Line(number);
    EXPECT_TRUE(g.Run().keysRanOut);
    EXPECT_EQ(g.log.RowAtBeeps(21), std::vector<std::string>{std::string("Enter Veg # to move:? ") + number}) << number;
    EXPECT_EQ(g.pc.Text(21, 1, 29), "Enter M to Move     A  to Add") << number;
  }
}

TEST(PlotEditMove, ABlockOnAnotherPageCannotBeTaken) {
  Garden g;
  // Two pages of one line a foot; the beans are on the first.
  g.ToEditMenu("45", "", "10", 2);
  g.Line("M");
  g.Line("1");
  g.Line("D");
  g.Line("2");
  EXPECT_TRUE(g.Run().keysRanOut);
  EXPECT_EQ(g.log.BeepsSince(-1), 2);
  // The beep comes first, then the line for a short pause.
  EXPECT_EQ(ScreensWith(g.log, "ULC of Veg not on screen"), 2);
  EXPECT_EQ(g.Layout(), kLayout);
}

TEST(PlotEditMove, PutDownWithoutAMoveTheBlockStaysWhereItWas) {
  for (const char* leaving : {"!", "F"}) {
    Garden g;
    g.ToEditMenu();
    g.Line("M");
    g.Line("1");
    g.Keys("/");
    g.Line("F");      // the edit menu: back to the first menu
    g.Line(leaving);  // "!" leaves without saving, "F" saves
    const RunResult r = g.Run();
    const std::string moving = ScreenWith(g.log, "Use  /  when moved");
    EXPECT_EQ(RowOf(moving, 21), "Use Cursor Keys to move Veg");
    // The number stands at the corner's nearest column and row: 7 and 3.6.
    EXPECT_EQ(RowOf(moving, 4).substr(0, 9), "    I  1 ");
    if (*leaving == '!') {
      EXPECT_EQ(r.target, "MAIN");
      EXPECT_EQ(g.Layout(), kLayout) << "F at the edit menu does not save";
    } else {
      EXPECT_EQ(r.target, "PLOTSYNC");
      // Not 0.6 / linesPerFoot feet further south, as the way back from
      // the screen would put it: no edge was moved.
      EXPECT_EQ(g.Layout(), kLayout);
    }
  }
}

// Corners with more characters than the editor shows, one line typed by hand.
constexpr const char* kLongDecimals =
    "BEANS, 0 , 15 , 2.9988 , 5.9976 , 2 \r\n"
    "PEPPERS,20.25,30.75,5.1234,11.4321,2\r\n";

TEST(PlotEditMove, BlocksAndEdgesNotMovedKeepTheirValuesAndLines) {
  const struct {
    const char* what;
    std::string keys;  // at the edit menu
    const char* saved;
  } cases[] = {
      {"nothing edited", "", kLongDecimals},
      {"beans put down unmoved", "M\r1\r/", kLongDecimals},
      // 2 columns east: the west and east edges are worked out from the
      // screen; the top and bottom were not moved.
      {"beans moved across", "M\r1\r" + kKeyRight + kKeyRight + "/",
       "BEANS, 2 , 17 , 2.9988 , 5.9976 , 2 \r\nPEPPERS,20.25,30.75,5.1234,11.4321,2\r\n"},
      // A line down from the top shown as 2.9 (row 6.5): its west and east
      // edges stay.
      {"beans moved down", "M\r1\r" + kKeyDown + "/",
       "BEANS, 0 , 15 , 4.5 , 7.5 , 2 \r\nPEPPERS,20.25,30.75,5.1234,11.4321,2\r\n"},
      // Shown from 20.2 to 30.7 feet across and 5.1 to 11 down: moved a
      // line down, it keeps 20.25 and 30.75.
      {"peppers moved down", "M\r2\r" + kKeyDown + "/",
       "BEANS, 0 , 15 , 2.9988 , 5.9976 , 2 \r\nPEPPERS, 20.25 , 30.75 , 6.7 , 12.6 , 2 \r\n"},
      {"beans deleted", "D\r1\r", "PEPPERS,20.25,30.75,5.1234,11.4321,2\r\n"},
  };
  for (const auto& c : cases) {
    Garden g;
    g.pc.WriteFile("G1.HOW", kLongDecimals);
    g.ToEditMenu();
    if (!c.keys.empty()) g.Keys(c.keys);
    g.Line("F");
    g.Line("F");
    EXPECT_EQ(g.Run().target, "PLOTSYNC") << c.what;
    EXPECT_EQ(g.Layout(), c.saved) << c.what;
  }
}

TEST(PlotEditMove, AMovedBlockKeepsItsSizeAndIsSaved) {
  Garden g;
  g.ToEditMenu();
  g.Line("M");
  g.Line("2");
  g.Keys(kKeyDown + kKeyDown + kKeyLeft + kKeyRight + kKeyRight + "/");
  g.Line("F");
  g.Line("F");
  const RunResult r = g.Run();
  EXPECT_EQ(r.target, "PLOTSYNC");
  // 2 lines down and 1 column right, and the 0.6 of a line.
  EXPECT_EQ(g.Layout(), "BEANS, 0 , 15 , 0 , 3 , 2 \r\nPEPPERS, 21 , 31 , 7.6 , 13.6 , 2 \r\n");
  const std::string saving = g.log.screens.back();
  EXPECT_EQ(RowOf(saving, 1), "SAVING REVISED LAYOUT");
}

TEST(PlotEditMove, TheCursorStopsAtTheEdgesOfThePage) {
  Garden g;
  g.ToEditMenu();
  g.Line("M");
  g.Line("1");
  // The beans' corner is at column 7, row 3.6: left is refused at once,
  // and up once (2.6 is not below 4); a letter is refused too.
  g.Keys(kKeyLeft + kKeyUp + "q" + kKeyDown + kKeyDown + "/");
  g.Line("F");
  g.Line("F");
  g.Run();
  EXPECT_EQ(g.log.RowAtBeeps(21), std::vector<std::string>(3, "Use Cursor Keys to move Veg"));
  // Column 40 keeps the menu answer: the dialogues blank columns 1 to 39.
  EXPECT_EQ(g.log.RowAtBeeps(22), std::vector<std::string>(3, "Use  /  when moved                     M"));
  EXPECT_EQ(g.Layout(), "BEANS, 0 , 15 , 2.6 , 5.6 , 2 \r\nPEPPERS, 20 , 30 , 5 , 11 , 2 \r\n");
}

TEST(PlotEditDelete, ADeletedBlockKeepsItsNumberAndIsNotSaved) {
  Garden g;
  g.ToEditMenu();
  g.Line("D");
  g.Line("1");
  g.Line("M");
  g.Line("1");  // a deleted block is never on the page
  EXPECT_TRUE(g.Run().keysRanOut);
  EXPECT_EQ(ScreensWith(g.log, "ULC of Veg not on screen"), 1);
  EXPECT_EQ(Trimmed(g.pc.Row(4)), "    I");
  EXPECT_EQ(Trimmed(g.pc.Row(10)), "    I                      2++++++++");

  Garden saved;
  saved.ToEditMenu();
  saved.Line("D");
  saved.Line("1");
  saved.Line("F");
  saved.Line("F");
  EXPECT_EQ(saved.Run().target, "PLOTSYNC");
  EXPECT_EQ(saved.Layout(), "PEPPERS, 20 , 30 , 5 , 11 , 2 \r\n");
}

TEST(PlotEditAdd, TheFirstBlockOfAGardenWithoutLayout) {
  Garden g;
  std::filesystem::remove(std::filesystem::path(g.pc.config().diskDir) / "G1.HOW");
  g.ToEditMenu();
  g.Line("A");
  g.Line("BEANS");
  g.Keys("/");
  g.Line("10");  // feet of row
  g.Line("2");   // rows
  g.Line("F");
  g.Line("F");
  EXPECT_EQ(g.Run().target, "PLOTSYNC");
  // Its corner at column 10, row value 10.6: 3 and 7.6 feet; 2 rows of 1.5 feet.
  EXPECT_EQ(g.Layout(), "BEANS, 3 , 13 , 7.6 , 10.6 , 2 \r\n");
  const std::string moving = ScreenWith(g.log, "Use  /  when moved");
  EXPECT_EQ(RowOf(moving, 11).substr(0, 11), "    I     1");
}

TEST(PlotEditAdd, ADrawnBlockIsShownOnThePage) {
  Garden g;
  std::filesystem::remove(std::filesystem::path(g.pc.config().diskDir) / "G1.HOW");
  g.ToEditMenu();
  g.Line("A");
  g.Line("BEANS");
  g.Keys("/");
  g.Line("10");
  g.Line("2");
  EXPECT_TRUE(g.Run().keysRanOut);
  // Columns 5 to 14 of the plot, its rows on the page's lines 9 and 10.
  EXPECT_EQ(Trimmed(g.pc.Row(11)), "    I     1++++++++");
  EXPECT_EQ(Trimmed(g.pc.Row(12)), "  10+     1++++++++");
  EXPECT_EQ(Trimmed(g.pc.Row(13)), "    I");
  EXPECT_EQ(g.pc.Text(21, 1, 29), "Enter M to Move     A  to Add");
}

TEST(PlotEditAdd, DefaultsAndARowSpacingOfZero) {
  Garden g;
  g.ToEditMenu();
  g.Line("A");
  g.Line("GARLIC");
  g.Keys(kKeyRight + "/");
  g.Line("");   // no length: 5 feet
  g.Line("3");  // rows of 0.01 feet
  g.Line("A");
  g.Line("BEANS");  // a further block of a vegetable already there
  g.Keys("/");
  g.Line("abc");  // 5 feet
  g.Line("0");    // 1 row
  g.Line("F");
  g.Line("F");
  EXPECT_EQ(g.Run().target, "PLOTSYNC");
  // Garlic's 3 rows take 0.03 feet (worked in single precision).
  EXPECT_EQ(g.Layout(),
            std::string(kLayout) + "GARLIC, 4 , 9 , 7.6 , 7.630001 , 3 \r\nBEANS, 3 , 8 , 7.6 , 9.1 , 1 \r\n");
}

TEST(PlotEditAdd, ABlockReachingPast998FeetIsSaved) {
  Garden g;
  g.ToEditMenu();
  g.Line("A");
  g.Line("BEANS");
  g.Keys("/");
  g.Line("1000");  // feet of row, from 3 feet
  g.Line("1");
  g.Line("F");
  g.Line("F");
  EXPECT_EQ(g.Run().target, "PLOTSYNC");
  EXPECT_EQ(g.Layout(), std::string(kLayout) + "BEANS, 3 , 1003 , 7.6 , 9.1 , 1 \r\n");
}

TEST(PlotEditDelete, InAGardenOf999FeetADeletedBlockStaysDeletedAndABlockAtTheEastEdgeIsSaved) {
  // 200 feet a section and 200 feet a page: 5 sections of 5 pages, at .2
  // columns and .1 lines a foot. A deleted block's corner, at 999 feet,
  // lies on the last page of the last section.
  Garden g;
  g.pc.WriteFile("G1.WHR", " 999 , 999 ,1, 1 , 3 , 4 \r\n");
  g.pc.WriteFile("G1.HOW", "GONE, 10 , 60 , 10 , 60 , 2 \r\nEAST, 900 , 999 , 900 , 999 , 3 \r\n");
  g.ToEditMenu("45", "200", "200");
  g.Line("D");
  g.Line("1");
  g.Line("F");  // back to the first menu
  g.ToEditMenu("45", "200", "200", 25);
  g.Line("M");
  g.Line("1");
  g.Line("F");
  g.Line("F");
  EXPECT_EQ(g.Run().target, "PLOTSYNC");
  EXPECT_EQ(ScreensWith(g.log, "ULC of Veg not on screen"), 1);
  EXPECT_EQ(g.Layout(), "EAST, 900 , 999 , 900 , 999 , 3 \r\n");
}

TEST(PlotEditAdd, ANameNotInTheChartOrAFortyFirstBlockIsRefused) {
  {
    Garden g;
    g.ToEditMenu();
    g.Line("A");
    g.Line("beans");  // names are compared exactly
    EXPECT_TRUE(g.Run().keysRanOut);
    // Written over the question, whose end stays behind it.
    EXPECT_EQ(g.log.RowAtBeeps(21), std::vector<std::string>{"Veg not in charto add:? beans"});
  }
  {
    Garden g;
    std::string layout;
    for (int i = 0; i < 40; ++i) layout += "BEANS, 0 , 15 , 0 , 3 , 2 \r\n";
    g.pc.WriteFile("G1.HOW", layout);
    g.ToEditMenu();
    g.Line("A");
    g.Line("BEANS");
    EXPECT_TRUE(g.Run().keysRanOut);
    EXPECT_EQ(g.log.RowAtBeeps(21), std::vector<std::string>{"More than  40  Vegs add ignored"});
  }
}

// --- saving and the hand-over to PLOTSYNC ----------------------------------------------------------

TEST(PlotEditSave, AFailedSaveKeepsTheOldFileAndGoesOn) {
  // The trap writes a full disk's two lines at the cursor and its other
  // messages at row 24; "ERROR SAVING LAYOUT" comes on the line after the
  // saving line or the disk-full lines.
  const struct {
    DiskFault fault;
    std::vector<std::pair<int, const char*>> rows;
  } cases[] = {
      {DiskFault::WriteProtected, {{2, "ERROR SAVING LAYOUT"}, {24, "WRITE PROTECTED"}}},
      {DiskFault::Full, {{2, "DISK FULL, YOU NEED TO START"}, {3, "A NEW DISK"}, {4, "ERROR SAVING LAYOUT"}, {24, ""}}},
  };
  for (const auto& c : cases) {
    Garden g;
    g.ToEditMenu();
    g.Line("D");
    g.Line("1");
    g.Line("F");
    g.Line("F");
    g.pc.pc().disk.SetFault(c.fault);
    EXPECT_EQ(g.Run().target, "PLOTSYNC");
    EXPECT_EQ(g.Layout(), kLayout);
    const std::string screen = ScreenWith(g.log, "ERROR SAVING LAYOUT");
    EXPECT_EQ(RowOf(screen, 1), "SAVING REVISED LAYOUT");
    for (const auto& [row, text] : c.rows) EXPECT_EQ(RowOf(screen, row), text) << row;
  }
}

TEST(PlotEditSave, AFailedHandOverToPlotsyncSavesAgainOrStops) {
  {
    Garden g;
    g.pc.RemoveModule("PLOTSYNC");
    // At the first side-1 prompt the saved file is taken away: the next
    // leaving writes it again.
    bool removed = false;
    g.log.onFlush = [&] {
      if (!removed && g.pc.Row(1).find("INSERT SIDE 1 DISK") == 0) {
        removed = true;
        std::filesystem::remove(std::filesystem::path(g.pc.config().diskDir) / "G1.HOW");
      }
    };
    g.Line("F");
    g.Line("");
    EXPECT_TRUE(g.Run().keysRanOut);
    EXPECT_TRUE(removed);
    EXPECT_EQ(g.Layout(), kLayout);
    const std::string prompt = ScreenWith(g.log, "TO CONTINUE:? ");
    EXPECT_EQ(RowOf(prompt, 1), "INSERT SIDE 1 DISK, PRESS RETURN");
    EXPECT_EQ(RowOf(prompt, 2), "TO CONTINUE:?");
    EXPECT_EQ(Trimmed(g.pc.Row(1)), "INSERT SIDE 1 DISK, PRESS RETURN");
  }
  for (const std::string& answer : {std::string("!"), kEsc}) {
    Garden g;
    g.pc.RemoveModule("PLOTSYNC");
    g.Line("F");
    g.Line(answer);
    EXPECT_TRUE(g.Run().stopped);
  }
}

}  // namespace
}  // namespace plot
