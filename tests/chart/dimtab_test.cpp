/*
 * Runs the DIMTAB chart editor on a simulated PC and checks what a user and the disk would see of
 * it. A test queues its input up front, runs the module to its end or until it wants a key that is
 * not there, and then reads the screen, beeps, printer output, next module and chart file. What
 * shows only briefly is caught by a log attached before the run. Input comes either as single keys
 * or as whole lines ended by Enter, and the queue has to match the order in which the module asks.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "chart/chart_modules.h"
#include "platform/disk.h"
#include "platform/error_codes.h"
#include "tests/chart/chart_test_support.h"

namespace plot {
namespace {

using namespace chart_test;

// Written exactly as the editor saves a chart, blanks around the numbers and CRLF included, so
// tests can compare a saved but unchanged chart byte for byte. Three rows also fix how many Down
// keys reach the last vegetable: two.
const std::string kThree =
    "BEANS, 10 , 2 ,LB, 1 , 24 , 3 \r\n"
    "BEETS, 10 , 1 ,OZ, .5 , 15 , 3 \r\n"
    "CORN, 12 , .25 ,LB, 2 , 36 , 12 \r\n";

// One simulated PC with a chart and the help file on its disk. The member pc is initialised before
// the constructor body runs, so the files can be written there; a test that needs another disk
// state changes it between construction and Run.
struct Dimtab {
  explicit Dimtab(const std::string& chart = kThree) {
    pc.WriteFile("VGDIMTAB.GT", chart);
    pc.CopyDataFile("HELP.GT", "A:HELP.GT");
  }
  RunResult Run() { return pc.Run("DIMTAB", &DimtabModule); }
  std::string Chart() const { return pc.ReadFile("VGDIMTAB.GT"); }
  uint32_t Beeps() { return pc.machine().beepCount; }
  HeadlessPc pc{DisplayConfig::Colour, 1};  // pauses counted in steps
};

// Keys that leave the grid, choose "4" and confirm: the chart is saved and
// MAIN started.
const std::string kSaveAndLeave = "/4" + kEnterKey;

// --- the menu --------------------------------------------------------------------------

TEST(DimtabMenu, ShowsTheChartsChoices) {
  // No key is queued, so the run ends at the module's first wait for input and leaves the menu
  // standing.
  Dimtab d;
  EXPECT_TRUE(d.Run().keysRanOut);
  ExpectScreen(d.pc, R"(
╔══════════════════════════════════════════════════════════════════════════════╗
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                       Planting Dimensions Chart                              ║
║                                                                              ║
║                       1 - Modify chart                                       ║
║                                                                              ║
║                       2 - Print chart                                        ║
║                                                                              ║
║                       3 - Return to CHART MENU                               ║
║                                                                              ║
║                       4 - Return to MAIN MENU                                ║
║                                                                              ║
║                       Press the number of your choice                        ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║

╚══════════════════════════════════════════════════════════════════════════════╝
)");
  EXPECT_EQ(d.pc.machine().functionKeyLine, 0);
  // F10 is bound to deliver the letter X, the same key that interrupts a printout.
  EXPECT_EQ(d.pc.machine().f10Bound, 1);
  EXPECT_EQ(std::string(d.pc.machine().f10Binding), "X");
}

TEST(DimtabMenu, AnotherKeyIsRefusedAndThePromptComesBackBelow) {
  Dimtab d;
  // The log has to exist before Run, because the refusal is blanked again before the run ends.
  ScreenLog log(d.pc);
  d.pc.Keys("9");
  EXPECT_TRUE(d.Run().keysRanOut);
  ASSERT_EQ(log.BeepsSince(-1), 1);
  // The message starts in column 1 and covers the left bar of the frame, while the right bar in
  // column 80 still stands at the moment of the beep.
  EXPECT_EQ(log.RowAtBeeps(17).front(),
            "Please enter 1 or 2 or 3 or 4                                                  ║");
  // Kept as the original behaves: the blanking takes the frame's bar.
  EXPECT_EQ(d.pc.Text(17, 1, 79), std::string(79, ' '));
  // The prompt is written again on row 18, below the message row, and the first one on row 15 is
  // left in place.
  EXPECT_EQ(d.pc.Text(18, 25, 31), "Press the number of your choice");
  EXPECT_EQ(d.pc.Text(15, 25, 31), "Press the number of your choice");
}

TEST(DimtabMenu, ExclamationLeavesForMainAndEscapeGoesToTheClosingScreen) {
  {
    Dimtab d;
    // The key acts at once: no Enter is queued after it.
    d.pc.Keys("!");
    const RunResult r = d.Run();
    EXPECT_EQ(r.target, "MAIN");
    EXPECT_EQ(d.pc.Text(18, 1, 22), "RETURNING TO MAIN MENU");
  }
  {
    Dimtab d;
    // Escape does not end the module here. It stops at the closing screen, waiting for a line
    // after the question mark on row 16.
    d.pc.Keys(kEsc);
    EXPECT_TRUE(d.Run().keysRanOut);
    EXPECT_EQ(d.pc.Text(10, 1, 28), "Type   MORE  and press ENTER");
    EXPECT_EQ(d.pc.Text(11, 1, 33), "if you meant to make more changes");
    EXPECT_EQ(d.pc.Text(15, 1, 24), "finished with this chart");
    EXPECT_EQ(d.pc.Text(16, 1, 3), "?  ");
  }
}

// --- the editing screen ---------------------------------------------------------------------

TEST(DimtabGrid, ShowsTheHeadTheRowsAndTheFirstName) {
  Dimtab d;
  d.pc.Keys("1");
  EXPECT_TRUE(d.Run().keysRanOut);
  ExpectScreen(d.pc, R"(
             │ Rowfeet │Quantity │         │         │     Planting      │
Vegetable    │   per   │   per   │         │  Depth  │     Distance      │
  Name       │ person  │100 feet │         │   to    │ Between │  Within │
             │         │ of row  │ Units   │  Plant  │  Rows   │  Rows   │
             │         │         │         │  (IN)   │  (IN)   │  (IN)   │
─────────────┴─────────┴─────────┴─────────┴─────────┴─────────┴─────────┘
BEANS          10        2        LB         1         24        3
BEETS          10        1        OZ         .5        15        3
CORN           12        .25      LB         2         36        12











                   Use Cursor Keys and make entries
                   Press    /    key when done with entries



)");
  // The highlight covers just the five letters of BEANS; column 6 is already normal.
  EXPECT_EQ(d.pc.Attr(7, 1), kHighlight);
  EXPECT_EQ(d.pc.Attr(7, 5), kHighlight);
  EXPECT_EQ(d.pc.Attr(7, 6), kNormal);
  EXPECT_EQ(d.pc.Attr(8, 1), kNormal);
}

// A number is drawn with a blank before and after it. At rest, 10 has its digits in columns 16 and
// 17; when selected, the four characters of " 10 " are drawn from column 16, which moves the
// digits to 17 and 18 and highlights 16 to 19.
TEST(DimtabGrid, ANumberCellIsHighlightedOneColumnRightOfItsPlace) {
  Dimtab d;
  d.pc.Keys("1" + kKeyRight);
  EXPECT_TRUE(d.Run().keysRanOut);
  EXPECT_EQ(d.pc.Text(7, 1, 20), "BEANS           10  ");
  EXPECT_EQ(d.pc.Attr(7, 1), kNormal) << "the name is no longer highlighted";
  for (int column = 16; column <= 19; ++column) EXPECT_EQ(d.pc.Attr(7, column), kHighlight) << column;
  EXPECT_EQ(d.pc.Attr(7, 20), kNormal);
  // A text column stands at its own place.
  Dimtab units;
  // Three moves right lead from the name over row-feet and quantity to the units, which have no
  // leading blank and so do not shift.
  units.pc.Keys("1" + kKeyRight + kKeyRight + kKeyRight);
  EXPECT_TRUE(units.Run().keysRanOut);
  EXPECT_EQ(units.pc.Text(7, 35, 2), "LB");
  EXPECT_EQ(units.pc.Attr(7, 35), kHighlight);
  EXPECT_EQ(units.pc.Attr(7, 37), kNormal);
}

TEST(DimtabGrid, WhatIsTypedIsShownInTheCellBlank) {
  Dimtab d;
  // Typing clears columns 16 to 25 and writes from column 16. The quantity's digit in column 26 is
  // just outside that field and must survive.
  d.pc.Keys("1" + kKeyRight + "12");
  EXPECT_TRUE(d.Run().keysRanOut);
  EXPECT_EQ(d.pc.Text(7, 15, 12), " 12        2") << "ten blanks from column 16";
  for (int column = 16; column <= 25; ++column) EXPECT_EQ(d.pc.Attr(7, column), kHighlight) << column;
  EXPECT_EQ(d.pc.Attr(7, 26), kNormal);
}

TEST(DimtabGrid, TypedEntriesAreTakenIntoTheRowfeetColumn) {
  // Each case gives the keys typed into a cell holding 10, the first line of the saved file and
  // the number of beeps. A capital letter is let into the entry without a beep, yet 12A is stored
  // as 12. An entry that is empty, or emptied by backspace, keeps the old 10.
  const struct {
    std::string typed;
    const char* firstLine;
    uint32_t beeps;
  } cases[] = {
      {"12A", "BEANS, 12 , 2 ,LB, 1 , 24 , 3 ", 0},
      {"12345", "BEANS, 1234 , 2 ,LB, 1 , 24 , 3 ", 1},  // the fifth digit is refused
      {"12" + kBackspaceKey + "5", "BEANS, 15 , 2 ,LB, 1 , 24 , 3 ", 0},
      {"7" + kBackspaceKey, "BEANS, 10 , 2 ,LB, 1 , 24 , 3 ", 0},  // nothing left to take
      {"9E99", "BEANS, 10 , 2 ,LB, 1 , 24 , 3 ", 1},               // refused, the old value kept
      {"9E9", "BEANS, 10 , 2 ,LB, 1 , 24 , 3 ", 1},
      {"a1", "BEANS, 1 , 2 ,LB, 1 , 24 , 3 ", 1},   // lower case is refused
      {"2.5", "BEANS, 3 , 2 ,LB, 1 , 24 , 3 ", 0},  // rounded, halves away from zero
      {"", "BEANS, 10 , 2 ,LB, 1 , 24 , 3 ", 0},
  };
  for (const auto& c : cases) {
    Dimtab d;
    // The first Enter commits the entry, and only then does the slash leave the grid. A refused
    // entry must not block this way out, so every case still ends at MAIN.
    d.pc.Keys("1" + kKeyRight + c.typed + kEnterKey + kSaveAndLeave);
    EXPECT_EQ(d.Run().target, "MAIN") << c.typed;
    const std::string chart = d.Chart();
    EXPECT_EQ(chart.substr(0, chart.find("\r\n")), c.firstLine) << c.typed;
    EXPECT_EQ(d.Beeps(), c.beeps) << c.typed;
  }
}

TEST(DimtabGrid, EachColumnTakesItsEntryAndTheMoveCommitsIt) {
  // Units take all six letters of PLANTS, and .25 is saved without a leading zero. The Down after
  // 18 lands in the second row's last column, so one Left reaches its row spacing, where 16
  // replaces 15.
  Dimtab d;
  // Across the first row: row-feet, quantity, units, depth, row and plant
  // spacing, each committed by the move to the next cell; then the second
  // row's row spacing, committed by the move up.
  d.pc.Keys("1" + kKeyRight + "20" + kKeyRight + "1.5" + kKeyRight + "PLANTS" + kKeyRight + ".25" + kKeyRight + "30" +
            kKeyRight + "18" + kKeyDown + kKeyLeft + "16" + kKeyUp + kSaveAndLeave);
  EXPECT_EQ(d.Run().target, "MAIN");
  EXPECT_EQ(d.Chart(),
            "BEANS, 20 , 1.5 ,PLANTS, .25 , 30 , 18 \r\n"
            "BEETS, 10 , 1 ,OZ, .5 , 16 , 3 \r\n"
            "CORN, 12 , .25 ,LB, 2 , 36 , 12 \r\n");
}

// The letter and the Enter after it give one beep between them. The message on row 18 is blanked
// again afterwards, so its text has to be read from the log.
TEST(DimtabGrid, TheVegetableNameCannotBeChanged) {
  Dimtab d;
  ScreenLog log(d.pc);
  d.pc.Keys("1A" + kEnterKey);
  EXPECT_TRUE(d.Run().keysRanOut);
  ASSERT_EQ(log.BeepsSince(-1), 1);
  EXPECT_EQ(log.RowAtBeeps(18).front(), "Can't change vegetable name");
  EXPECT_EQ(d.pc.Text(18, 1, 78), std::string(78, ' '));
  EXPECT_EQ(d.pc.Text(7, 1, 6), "BEANS ");
}

TEST(DimtabGrid, TheCursorStopsAtTheEdges) {
  // Each key sequence ends with one move too many and so gives one beep. Up on the first row also
  // sends the cursor back to the name, which is why the last two cases end in column 1 although
  // they were in the row-feet or quantity column before.
  const struct {
    std::string keys;
    int row, column;  // the highlighted cell afterwards
  } cases[] = {
      {kKeyLeft, 7, 1},
      {Repeat(kKeyRight, 7), 7, 66},  // the last column is the seventh
      {kKeyRight + kKeyRight + kKeyUp, 7, 1},
      {kKeyDown + kKeyRight + kKeyUp + kKeyUp, 7, 1},
  };
  for (const auto& c : cases) {
    Dimtab d;
    d.pc.Keys("1" + c.keys);
    EXPECT_TRUE(d.Run().keysRanOut);
    EXPECT_EQ(d.Beeps(), 1u) << c.column;
    EXPECT_EQ(d.pc.Attr(c.row, c.column), kHighlight) << c.column;
  }
  // Right of the last column the plant spacing stays highlighted in full.
  Dimtab d;
  // Six moves reach the last column and the seventh is refused. The cell is drawn as " 3 " in
  // columns 66 to 68, so its neighbours 65 and 69 stay normal.
  d.pc.Keys("1" + Repeat(kKeyRight, 7));
  EXPECT_TRUE(d.Run().keysRanOut);
  EXPECT_EQ(d.pc.Text(7, 65, 4), "  3 ");
  EXPECT_EQ(d.pc.Attr(7, 65), kNormal);
  EXPECT_EQ(d.pc.Attr(7, 68), kHighlight);
  EXPECT_EQ(d.pc.Attr(7, 69), kNormal);
}

// The grid shows ten vegetables, on rows 7 to 16. Ten moves down from V01 select V11, so V01
// scrolls off and V02 takes the top row.
TEST(DimtabGrid, TheEleventhRowScrollsTheGridByOneEntry) {
  Dimtab d(NumberedDimensionChart(12));
  const std::string keys = "1" + Repeat(kKeyDown, 10);
  d.pc.Keys(keys);
  EXPECT_TRUE(d.Run().keysRanOut);
  EXPECT_EQ(d.pc.Text(7, 1, 4), "V02 ");
  EXPECT_EQ(d.pc.Text(16, 1, 4), "V11 ");
  EXPECT_EQ(d.pc.Attr(16, 1), kHighlight);
  EXPECT_EQ(d.Beeps(), 0u);

  // And back up past the first row: the grid scrolls back to the top.
  Dimtab up(NumberedDimensionChart(12));
  // Ten moves up end exactly on V01. One more would beep, so the count of zero also shows that no
  // move was refused on the way.
  up.pc.Keys(keys + Repeat(kKeyUp, 10));
  EXPECT_TRUE(up.Run().keysRanOut);
  EXPECT_EQ(up.pc.Text(7, 1, 4), "V01 ");
  EXPECT_EQ(up.pc.Text(16, 1, 4), "V10 ");
  EXPECT_EQ(up.pc.Attr(7, 1), kHighlight);
  EXPECT_EQ(up.Beeps(), 0u);
}

TEST(DimtabNewVegetable, DownFromTheLastVegetableAsksForItsName) {
  Dimtab d;
  ScreenLog log(d.pc);
  // Two moves reach CORN, the last row, and the third asks for a name. With no answer queued, the
  // last logged screen is the open question.
  d.pc.Keys("1" + kKeyDown + kKeyDown + kKeyDown);
  EXPECT_TRUE(d.Run().keysRanOut);
  const std::string& asked = log.screens.back();
  EXPECT_EQ(RowOf(asked, 18), "New vegetable");
  EXPECT_EQ(RowOf(asked, 19), "Enter its name (8 char):?");
}

TEST(DimtabNewVegetable, AnEmptyAnswerLeavesTheChartAsItWas) {
  Dimtab d;
  // The move to the right comes before the last Down so that the test can tell whether the column
  // is kept: the highlight must return to CORN's row-feet cell, at row 9, column 16.
  d.pc.Keys("1" + kKeyDown + kKeyDown + kKeyRight + kKeyDown);
  d.pc.Line("");
  EXPECT_TRUE(d.Run().keysRanOut);
  // The prompt is blanked and the cursor stays on the last vegetable's cell.
  EXPECT_EQ(d.pc.Text(18, 1, 40), std::string(40, ' '));
  EXPECT_EQ(d.pc.Text(19, 1, 40), std::string(40, ' '));
  EXPECT_EQ(d.pc.Attr(9, 16), kHighlight);
  EXPECT_EQ(d.pc.Text(10, 1, 79), std::string(79, ' '));

  Dimtab saved;
  saved.pc.Keys("1" + kKeyDown + kKeyDown + kKeyDown);
  saved.pc.Line("");
  saved.pc.Keys(kSaveAndLeave);
  EXPECT_EQ(saved.Run().target, "MAIN");
  EXPECT_EQ(saved.Chart(), kThree);
}

TEST(DimtabNewVegetable, ANameIsAppendedAsTypedWithEmptyFields) {
  Dimtab d;
  d.pc.Keys("1" + kKeyDown + kKeyDown + kKeyDown);
  d.pc.Line("snap pea");
  // After the name is entered the cursor stands on the new row, so one Right reaches its row-feet.
  // Fields that are not filled in are saved as 0, and the units as nothing between two commas.
  d.pc.Keys(kKeyRight + "6" + kKeyDown);
  d.pc.Line("");  // down from the new last vegetable asks again
  d.pc.Keys(kSaveAndLeave);
  EXPECT_EQ(d.Run().target, "MAIN");
  EXPECT_EQ(d.Chart(), kThree + "snap pea, 6 , 0 ,, 0 , 0 , 0 \r\n");
}

TEST(DimtabNewVegetable, ALongNameIsShownCutAtTheEndOfItsRow) {
  Dimtab d;
  std::string name;
  // With the 25 characters of the prompt on row 19, 255 letters run on to row 22 and overwrite
  // both hint lines, so the module has to draw those again.
  for (int i = 0; i < 255; ++i) name += static_cast<char>('A' + i % 26);
  d.pc.Keys("1" + Repeat(kKeyDown, 3));
  d.pc.Line(name);
  EXPECT_TRUE(d.Run().keysRanOut);
  // The name is highlighted on its own row up to column 79; the typed line
  // that ran over the rows below is gone and the hints stand again.
  EXPECT_EQ(d.pc.Text(10, 1, 79), name.substr(0, 79));
  EXPECT_EQ(d.pc.Attr(10, 79), kHighlight);
  EXPECT_EQ(d.pc.Text(10, 80, 1), " ");
  for (int row = 11; row <= 20; ++row) EXPECT_EQ(Trimmed(d.pc.Row(row)), "") << row;
  EXPECT_EQ(Trimmed(d.pc.Row(21)), "                   Use Cursor Keys and make entries");
  EXPECT_EQ(Trimmed(d.pc.Row(22)), "                   Press    /    key when done with entries");
  EXPECT_EQ(Trimmed(d.pc.Row(23)), "");
}

TEST(DimtabNewVegetable, ANameWithACommaIsKeptWholeAndOneWithADoubleQuoteRefused) {
  Dimtab d;
  ScreenLog log(d.pc);
  d.pc.Keys("1" + Repeat(kKeyDown, 3));
  // The quote is refused and the question asked again, so the second line answers the same prompt.
  d.pc.Line("\"PEAS");
  d.pc.Line("PEAS,SNAP");
  d.pc.Keys(kSaveAndLeave);
  EXPECT_EQ(d.Run().target, "MAIN");
  // Comparing the whole list also proves that the name with the comma caused no beep of its own.
  EXPECT_EQ(log.RowAtBeeps(18), std::vector<std::string>{"Name cannot hold \"..."});
  // The comma separates fields in the file, so a name that contains one is written in double
  // quotes; without them it would read back as two fields.
  EXPECT_EQ(d.Chart(), kThree + "\"PEAS,SNAP\", 0 , 0 ,, 0 , 0 , 0 \r\n");

  // Read back whole: the fourth row shows the name, the units are empty.
  Dimtab again(d.Chart());
  again.pc.Keys("1");
  EXPECT_TRUE(again.Run().keysRanOut);
  EXPECT_TRUE(TextAt(again.pc, 10, 1, "PEAS,SNAP      0         0                   0         0         0"));
}

TEST(DimtabNewVegetable, AnEmptyChartStartsWithThePromptAndKeepsItsHead) {
  Dimtab d;
  // The constructor has already written a chart, so it is deleted before the run. A missing file
  // counts as an empty chart, unlike one that exists but cannot be read.
  std::filesystem::remove(std::filesystem::path(d.pc.config().diskDir) / "VGDIMTAB.GT");
  d.pc.Keys("1" + kKeyRight);
  d.pc.Line("");  // no vegetable: the cursor stays on the first grid row
  d.pc.Keys(kKeyDown);
  d.pc.Line("PEAS");
  d.pc.Keys(kKeyRight + "8" + kEnterKey + kSaveAndLeave);
  ScreenLog log(d.pc);
  EXPECT_EQ(d.Run().target, "MAIN");
  EXPECT_EQ(d.Chart(), "PEAS, 8 , 0 ,, 0 , 0 , 0 \r\n");
  // Drawing and clearing the prompt must not damage the column heads, so the rule on row 6 is
  // checked on each logged screen that shows the grid's hints.
  for (const std::string& screen : log.screens) {
    if (screen.find("Use Cursor Keys") == std::string::npos) continue;
    EXPECT_EQ(RowOf(screen, 6), "─────────────┴─────────┴─────────┴─────────┴─────────┴─────────┴─────────┘");
  }
}

TEST(DimtabNewVegetable, HelpAsksAgainAndEscapeGoesToTheClosingScreen) {
  Dimtab d;
  ScreenLog log(d.pc);
  d.pc.Keys("1" + kKeyDown + kKeyDown + kKeyDown);
  d.pc.Line("?");
  d.pc.Line("");  // the help's closing prompt
  d.pc.Line(kEsc);
  d.pc.Line("");  // the closing screen: saved, and ESC made MAIN the target
  EXPECT_EQ(d.Run().target, "MAIN");
  // This counts logged screens, not questions, and one question may be logged more than once, so
  // only a lower bound is tested.
  int asked = 0;
  for (const std::string& screen : log.screens) asked += screen.find("Enter its name (8 char):?") != std::string::npos;
  EXPECT_GE(asked, 2);
  EXPECT_TRUE(log.Find("Type   MORE  and press ENTER") >= 0);
  EXPECT_EQ(d.Chart(), kThree);
}

TEST(DimtabNewVegetable, TheHundredAndFirstCannotBeAdded) {
  const std::string hundred = NumberedDimensionChart(100);
  Dimtab d(hundred);
  ScreenLog log(d.pc);
  // From V001 to V100 takes 99 moves; the hundredth would add a vegetable and meets the full table
  // instead. It beeps once and never reaches the name prompt.
  const std::string keys = "1" + Repeat(kKeyDown, 100);
  d.pc.Keys(keys);
  EXPECT_TRUE(d.Run().keysRanOut);
  EXPECT_EQ(d.pc.Text(16, 1, 5), "V100 ");
  EXPECT_EQ(d.pc.Text(18, 1, 35), "VEGETABLE TABLE FULL, CALL HOT LINE");
  EXPECT_EQ(d.pc.Attr(18, 1), kHighlight);
  EXPECT_EQ(d.Beeps(), 1u);
  EXPECT_FALSE(log.Find("Enter its name") >= 0);

  // Saved back: exactly the hundred lines, in their order.
  Dimtab saved(hundred);
  saved.pc.Keys(keys + kSaveAndLeave);
  EXPECT_EQ(saved.Run().target, "MAIN");
  EXPECT_EQ(saved.Chart(), hundred);
  EXPECT_EQ(LineCount(saved.Chart()), 100);
}

// --- closing, saving and leaving ---------------------------------------------------------------

TEST(DimtabLeaving, ExclamationAfterChangesLeavesWithoutSaving) {
  // The three ways leave from the grid, from the choice after the slash, and from the closing
  // screen. The last reads a whole line and therefore needs the carriage return.
  for (const std::string way : {"!", "/!", "/4!\r"}) {
    Dimtab d;
    d.pc.Keys("1" + kKeyRight + "55" + kEnterKey + way);
    const RunResult r = d.Run();
    EXPECT_EQ(r.target, "MAIN") << way;
    EXPECT_EQ(d.Chart(), kThree) << way;
  }
}

TEST(DimtabLeaving, FourThenEnterSavesAndStartsMain) {
  Dimtab d;
  d.pc.Keys("1" + kKeyRight + "55" + kEnterKey + kSaveAndLeave);
  EXPECT_EQ(d.Run().target, "MAIN");
  EXPECT_EQ(d.Chart().substr(0, 12), "BEANS, 55 , ");
  EXPECT_EQ(d.pc.Text(18, 1, 22), "RETURNING TO MAIN MENU");
}

TEST(DimtabLeaving, SavingIsShownOnRow18) {
  Dimtab d;
  // When there is something to save, the notice stands on row 18 and the return message goes below
  // it on row 19. Without a save the return message is on row 17.
  d.pc.Keys("1" + kKeyRight + "55" + kEnterKey + "/3" + kEnterKey);
  EXPECT_EQ(d.Run().target, "CHART");
  EXPECT_EQ(d.Chart().substr(0, 12), "BEANS, 55 , ");
  EXPECT_EQ(d.pc.Text(18, 1, 22), "SAVING VEGETABLE CHART");
  EXPECT_EQ(d.pc.Text(19, 1, 31), "RETURNING TO CHART OPTIONS MENU");
}

TEST(DimtabLeaving, ThreeReturnsToTheChartMenuWithoutWritingAnUneditedChart) {
  // Saving would put blanks around the numbers, so an unchanged file proves that nothing was
  // written, not merely that the values are the same.
  Dimtab d("BEANS,10,2,LB,1,24,3\r\n");  // not in the form the editor writes
  d.pc.Keys("3" + kEnterKey);
  const RunResult r = d.Run();
  EXPECT_EQ(r.target, "CHART");
  EXPECT_EQ(d.Chart(), "BEANS,10,2,LB,1,24,3\r\n");
  EXPECT_EQ(d.pc.Text(17, 1, 31), "RETURNING TO CHART OPTIONS MENU");
}

TEST(DimtabLeaving, MoreKeepsTheChangesUnsavedUntilTheModuleIsLeft) {
  {
    // The word MORE leads back to the menu with the edit still in memory and the file untouched.
    Dimtab d;
    d.pc.Keys("1" + kKeyRight + "55" + kEnterKey + "/4");
    d.pc.Line("MORE");
    EXPECT_TRUE(d.Run().keysRanOut);
    EXPECT_EQ(d.pc.Text(7, 25, 16), "1 - Modify chart") << "back at the menu";
    EXPECT_EQ(d.Chart(), kThree);
  }
  {
    Dimtab d;
    d.pc.Keys("1" + kKeyRight + "55" + kEnterKey + "/4");
    d.pc.Line("MORE");
    // The edit kept by MORE is still unsaved, so leaving with the exclamation mark drops it.
    d.pc.Keys("!");
    EXPECT_EQ(d.Run().target, "MAIN");
    EXPECT_EQ(d.Chart(), kThree);
  }
  {
    Dimtab d;
    d.pc.Keys("1" + kKeyRight + "55" + kEnterKey + "/4");
    d.pc.Line("MORE");
    // Choosing 3 without editing again must still save, so the module has to remember the change
    // across MORE.
    d.pc.Keys("3");
    d.pc.Line("");
    EXPECT_EQ(d.Run().target, "CHART");
    EXPECT_EQ(d.Chart().substr(0, 12), "BEANS, 55 , ");
  }
  {
    // Only "MORE": "more" saves and leaves.
    Dimtab d;
    d.pc.Keys("1" + kKeyRight + "55" + kEnterKey + "/4");
    d.pc.Line("more");
    EXPECT_EQ(d.Run().target, "MAIN");
    EXPECT_EQ(d.Chart().substr(0, 12), "BEANS, 55 , ");
  }
}

TEST(DimtabLeaving, EscapeAtTheClosingScreenSwitchesTheWayOutToMain) {
  // Choice 3 alone would lead to CHART. Escape at the closing screen only changes the target; the
  // screen waits for another line, and the empty one confirms.
  Dimtab d;
  d.pc.Keys("3");
  d.pc.Line(kEsc);
  d.pc.Line("");
  EXPECT_EQ(d.Run().target, "MAIN");
}

TEST(DimtabLeaving, AFailedSaveKeepsTheOldChartWhole) {
  Dimtab d;
  ScreenLog log(d.pc);
  // The fault is set before the run, yet the chart still loads and can be edited; it is the save
  // that fails.
  d.pc.pc().disk.SetFault(DiskFault::WriteProtected);
  d.pc.Keys("1" + kKeyRight + "55" + kEnterKey + "/3" + kEnterKey);
  d.pc.Line("");  // the side-1 prompt, then CHART
  // How long the trap's words stood on row 18, in pause steps.
  long shownSince = -1;
  long shownFor = 0;
  // Each flush adds the pause time since the previous one if the words stood on row 18 then. The
  // whole 80-column row is compared, so remains of the saving notice behind the words would not
  // count.
  log.onFlush = [&] {
    const long now = d.pc.link().pausedMicros;
    if (shownSince >= 0) shownFor += now - shownSince;
    shownSince = d.pc.Row(18) == "WRITE PROTECTED" + std::string(65, ' ') ? now : -1;
  };
  const RunResult r = d.Run();
  EXPECT_EQ(r.target, "CHART");
  EXPECT_EQ(d.Chart(), kThree);
  EXPECT_TRUE(log.Find("WRITE PROTECTED") >= 0);
  EXPECT_EQ(shownFor, 2500) << "on a cleared row through the module's pause";
  EXPECT_TRUE(ShowedRows(log, 1, {"INSERT SIDE 1 DISK, PRESS RETURN", "TO CONTINUE:?"}));
}

TEST(DimtabLeaving, ASaveTheTrapPassesQuietlyIsStillShownAsFailed) {
  // The diskette is taken out under the closing screen: the save fails with
  // a code DIMTAB's trap has no message for.
  Dimtab d;
  ScreenLog log(d.pc);
  const std::string disk = d.pc.config().diskDir;
  // Renaming the disk's folder plays the part of removing the diskette. The hook runs on every
  // flush, and the check for the renamed folder keeps it from trying a second time, which would
  // throw.
  log.onFlush = [&] {
    if (TextAt(d.pc, 10, 1, "Type   MORE") && !std::filesystem::exists(disk + ".out"))
      std::filesystem::rename(disk, disk + ".out");
  };
  d.pc.Keys("1" + kKeyRight + "55" + kEnterKey + "/3" + kEnterKey);
  d.pc.Line("");  // the side-1 prompt
  d.Run();
  // The folder must be back under its own name before the chart is read for the comparison.
  std::filesystem::rename(disk + ".out", disk);
  EXPECT_TRUE(ShowedAt(log, 18, 1, "DISK ERROR, NOT SAVED"));
  EXPECT_EQ(d.Chart(), kThree);
}

TEST(DimtabLeaving, ExclamationAtTheSide1PromptStopsTheSystem) {
  Dimtab d;
  // With MAIN gone from the disk, leaving for it ends at the side-1 prompt. An empty line tries
  // again and fails the same way; the exclamation mark then gives up.
  d.pc.RemoveModule("MAIN");
  d.pc.Keys("!");
  d.pc.Line("");  // retried
  d.pc.Line("!");
  const RunResult r = d.Run();
  EXPECT_TRUE(r.stopped);
}

TEST(DimtabStart, AChartOfMoreThanAHundredIsNotTakenAndStaysAsItWas) {
  // One more than the table holds. The module leaves for CHART by itself, without any key, rather
  // than cutting the list and later saving it short.
  const std::string big = NumberedDimensionChart(101);
  Dimtab d(big);
  const RunResult r = d.Run();
  EXPECT_EQ(r.target, "CHART");
  EXPECT_EQ(d.pc.Text(1, 1, 36), "CHART HOLDS MORE THAN 100 VEGETABLES");
  EXPECT_EQ(d.Chart(), big);
}

TEST(DimtabStart, AChartThatIsThereButCannotBeReadIsNotEditedAndStaysAsItWas) {
  namespace fs = std::filesystem;
  // A way to make the chart unreadable while something still exists under its name. The change is
  // applied after the fixture has written a good chart.
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> spoil;
  };
  std::vector<Case> cases = {
      {"larger than the disk reads", [](const fs::path& chart) { fs::resize_file(chart, kMaxFileBytes + 1); }},
      {"a folder",
       [](const fs::path& chart) {
         fs::remove(chart);
         fs::create_directory(chart);
       }},
  };
  // Only a user other than root is kept from reading a file by its mode.
  if (::geteuid() != 0)
    cases.push_back({"no permission", [](const fs::path& chart) { fs::permissions(chart, fs::perms::none); }});
  for (const Case& c : cases) {
    Dimtab d;
    const fs::path chart = fs::path(d.pc.config().diskDir) / "VGDIMTAB.GT";
    c.spoil(chart);
    // Taken after the spoiling, so it is the state the module must preserve; a folder counts as 0.
    const auto size = fs::is_regular_file(chart) ? fs::file_size(chart) : 0;
    // Into the grid, no new vegetable, out through the closing screen.
    d.pc.Keys("1" + kKeyRight);
    d.pc.Line("");
    // These keys would save an empty chart and end at MAIN if the module took the unreadable file
    // for a missing one. Ending at CHART shows that it left before using them.
    d.pc.Keys(kSaveAndLeave);
    ScreenLog log(d.pc);
    const RunResult r = d.Run();
    EXPECT_EQ(r.target, "CHART") << c.what;
    EXPECT_TRUE(ShowedAt(log, 1, 1, "CHART CANNOT BE READ, LEFT AS IT IS")) << c.what;
    EXPECT_FALSE(log.Find("Use Cursor Keys") >= 0) << c.what;
    EXPECT_EQ(fs::is_regular_file(chart) ? fs::file_size(chart) : 0, size) << c.what;
    // Gives the owner access again after the case that took all permissions away.
    fs::permissions(chart, fs::perms::owner_all, fs::perm_options::add);
  }
}

// --- the printout ---------------------------------------------------------------------------------

TEST(DimtabPrint, PrintsTheHeadAndEveryRow) {
  Dimtab d;
  // The 2 opens the print screen and the x, being neither slash nor question mark, passes its
  // first question. The empty line then answers the ENTER prompt and starts the printout.
  d.pc.Keys("2x");
  d.pc.Line("");
  EXPECT_TRUE(d.Run().keysRanOut);
  // The paper uses plain characters where the screen has line-drawing ones: an exclamation mark
  // for the bars, and minus and plus for the rule. The rows keep the columns of the grid.
  EXPECT_EQ(d.pc.PrinterOutput(),
            "             ! Rowfeet !Quantity !         !         !     Planting      !\r\n"
            "Vegetable    !   per   !   per   !         !  Depth  !     Distance      !\r\n"
            "  Name       ! person  !100 feet !         !   to    ! Between ! Within  !\r\n"
            "             !         ! of row  ! Units   !  Plant  !  Rows   !  Rows   !\r\n"
            "             !         !         !         !  (IN)   !  (IN)   !  (IN)   !\r\n"
            "-------------+---------+---------+---------+---------+---------+---------+\r\n"
            "BEANS          10        2        LB         1         24        3\r\n"
            "BEETS          10        1        OZ         .5        15        3\r\n"
            "CORN           12        .25      LB         2         36        12\r\n");
  EXPECT_EQ(d.pc.Text(5, 25, 23), "Planting Dimensions Cha") << "back at the menu";
}

TEST(DimtabPrint, TheScreenAndAKeyThatStopsThePrintout) {
  Dimtab d;
  ScreenLog log(d.pc);
  d.pc.Keys("2x");
  d.pc.Line("");
  // The key is already waiting when printing starts, but the first vegetable is printed before it
  // takes effect, so BEANS is on paper and BEETS is not.
  d.pc.Keys("X");  // typed while printing (F10 gives "X")
  EXPECT_TRUE(d.Run().keysRanOut);
  EXPECT_TRUE(ShowedRows(log, 5, {"                        Press  /  to skip print"}));
  EXPECT_TRUE(ShowedRows(
      log, 5,
      {"                        Press F10 to interrupt print", "                        Press ENTER to start print?"}));
  const std::string printed = d.pc.PrinterOutput();
  EXPECT_NE(printed.find("BEANS"), std::string::npos);
  EXPECT_EQ(printed.find("BEETS"), std::string::npos);
}

TEST(DimtabPrint, SlashSkipsAndHelpShowsThePrintScreenAgain) {
  Dimtab d;
  // Help returns to the first print question, where the slash is still accepted and leads back to
  // the menu with nothing printed.
  d.pc.Keys("2?");
  d.pc.Line("");  // the help's closing prompt
  d.pc.Keys("/");
  EXPECT_TRUE(d.Run().keysRanOut);
  EXPECT_EQ(d.pc.PrinterOutput(), "");
  EXPECT_EQ(d.pc.Text(7, 25, 16), "1 - Modify chart");
}

}  // namespace
}  // namespace plot
