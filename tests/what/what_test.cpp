/*
 * Runs the WHAT module on a headless machine from queued keys and lines, then checks its screens,
 * colours, beeps, printout and saved choices. A test builds a Garden, adds files and input, and
 * calls Run; what has to happen during the run goes into onFlush. A run left waiting for input
 * ends with keysRanOut and its last screen still up, while one that leaves the module ends with
 * handedOver, so passing screens are looked up in the log. VGDIMTAB.GT gives the table's
 * vegetables and their order, G1.WHR the garden's size and family, G1.WHT the earlier choices.
 */
#include "what/what.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/error_codes.h"
#include "tests/support/module_test.h"

namespace plot {
namespace {

// A machine with garden G1 (40 by 40, family of 4) and a chart.
struct Garden {
  // An empty chart argument means the data file itself, so a test that wants a chart without
  // vegetables has to overwrite VGDIMTAB.GT afterwards. The name answer is queued here, ahead of
  // the input a test adds, because the garden-name dialogue is the first to read any.
  explicit Garden(const std::string& chart = "", const std::string& nameAnswer = "") {
    if (chart.empty()) pc.CopyDataFile("VGDIMTAB.GT", "VGDIMTAB.GT");
    else pc.WriteFile("VGDIMTAB.GT", chart);
    pc.CopyDataFile("HELP.GT", "A:HELP.GT");
    pc.WriteFile("GNAME.GT", "G1\r\n");
    pc.WriteFile("G1.WHR", " 40 , 40 ,1, 1 , 3 , 4 \r\n");
    pc.Line(nameAnswer);  // the garden-name dialogue: ENTER keeps G1
  }
  RunResult Run() { return pc.Run("WHAT", &WhatModule); }
  // The first screen that held text (empty when none did).
  std::string ScreenWith(const std::string& text) const {
    // Text that was not shown gives an empty string, so a search in the result fails the test's
    // check instead of indexing the log with -1.
    const int at = log.Find(text);
    return at < 0 ? std::string() : log.screens[static_cast<std::size_t>(at)];
  }
  // pc stands before log because members are built in the order they are declared, and log keeps a
  // reference to pc.
  HeadlessPc pc;
  ScreenLog log{pc};
};

// The attribute of the highlight colour on the colour display: blue on white.
constexpr uint8_t kHighlight = 0x71;
// The highlight's two hex digits exchanged: white on blue.
constexpr uint8_t kNormal = 0x17;

// --- start and loading -------------------------------------------------------------

TEST(WhatStart, ShowsTheMenuForTheGarden) {
  // No input is queued beyond the name answer, so the run ends at the menu's own key wait with the
  // menu still on the screen.
  Garden g;
  const RunResult r = g.Run();
  EXPECT_TRUE(r.keysRanOut);
  EXPECT_TRUE(TextAt(g.pc, 2, 5, "Working on garden G1"));
  const struct {
    int row;
    const char* text;
  } lines[] = {{5, "1 - Choose Vegetables"},
               {7, "2 - Print chosen vegetables"},
               {9, "3 - Return to MAIN MENU"},
               {11, "Press the number of your choice"}};
  for (const auto& l : lines) EXPECT_TRUE(TextAt(g.pc, l.row, 25, l.text));
  EXPECT_TRUE(TextAt(g.pc, 1, 1, "╔"));
  EXPECT_EQ(g.pc.machine().functionKeyLine, 0);
}

TEST(WhatStart, TheNameDialogueComesFirst) {
  // Answering the name dialogue with "!" goes back to MAIN without showing the menu. The dialogue
  // is gone by the end of the run, so it is taken from the log.
  Garden g("", "!");
  const RunResult r = g.Run();
  const std::string screen = g.ScreenWith("Enter desired garden name? ");
  EXPECT_TRUE(r.handedOver);
  EXPECT_EQ(r.target, "MAIN");
  EXPECT_NE(screen.find("Currently working on garden G1"), std::string::npos);
  EXPECT_NE(g.pc.Row(20).find("RETURNING TO MAIN MENU"), std::string::npos);
}

TEST(WhatStart, AMissingChartStopsTheSystem) {
  Garden g;
  // The constructor has already put the chart on the disk, so it is taken away again here.
  std::filesystem::remove(std::filesystem::path(g.pc.config().diskDir) / "VGDIMTAB.GT");
  const RunResult r = g.Run();
  EXPECT_TRUE(r.stoppedOnError);
  EXPECT_STREQ(g.pc.machine().stopReason, "VGDIMTAB.GT cannot be read: File not found");
}

TEST(WhatStart, AHundredVegetablesLoadAndAHundredAndFirstStops) {
  {
    Garden g(NumberedDimensionChart(100));
    g.pc.Keys("1");
    // From the first vegetable, 99 steps down reach the hundredth, which then stands on the last
    // of the table's ten rows, screen row 18.
    for (int i = 0; i < 99; ++i) g.pc.Keys(kKeyDown);
    const RunResult r = g.Run();
    EXPECT_TRUE(r.keysRanOut);
    EXPECT_TRUE(TextAt(g.pc, 18, 5, "V100"));
  }
  {
    Garden g(NumberedDimensionChart(101));
    EXPECT_TRUE(g.Run().stoppedOnError);
    EXPECT_STREQ(g.pc.machine().stopReason, "VGDIMTAB.GT holds more than 100 vegetables");
  }
}

TEST(WhatStart, NoDescriptionAssumesFortyByFortyAndAFamilyOfThree) {
  // Four ways to have no usable description: no file at all (the empty text, see below), one side
  // of 0, all zeros, and a line that ends after its first number.
  for (const char* description : {"", " 40 , 0 ,1, 1 , 3 , 4 \r\n", " 0 , 0 ,, 0 , 0 , 0 \r\n", " 30 \r\n"}) {
    Garden g(NumberedDimensionChart(3));
    if (*description) g.pc.WriteFile("G1.WHR", description);
    else std::filesystem::remove(std::filesystem::path(g.pc.config().diskDir) / "G1.WHR");
    // A second line, after the constructor's answer to the name dialogue. It answers the "Press
    // ENTER to continue" of the notice checked below.
    g.pc.Line("");
    // "Y" for the family, then 100 row-feet of the next vegetable.
    g.pc.Keys("1" + kKeyRight + "Y" + kEnterKey + kKeyDown + kKeyRight + "100" + kEnterKey);
    EXPECT_TRUE(g.Run().keysRanOut);
    const std::string screen = g.ScreenWith("Press ENTER to continue:? ");
    std::istringstream rows(screen);
    std::string row;
    std::vector<std::string> lines;
    while (std::getline(rows, row)) lines.push_back(row);
    // The lines count from 0, so lines[19] is screen row 20. The check has to be a fatal one,
    // because the next three index into the list.
    ASSERT_GE(lines.size(), 22u) << description;
    EXPECT_EQ(lines[19].substr(0, 72), "Gardem size of 40 x 40, and family size of 3 assumed since not specified");
    EXPECT_EQ(lines[20].substr(0, 72), "(assumed only temporarily, you must do OPTION 1 of MAIN MENU eventually)");
    EXPECT_EQ(lines[21].substr(0, 26), "Press ENTER to continue:? ");
    EXPECT_TRUE(TextAt(g.pc, 9, 25, " 3")) << "a family of 3";
    // 30 + 100 row-feet use 156 of 1600 square feet.
    EXPECT_TRUE(TextAt(g.pc, 3, 2, "Approximate % of Garden Left: 90 %   "));
  }
}

TEST(WhatStart, EarlierChoicesAreShownAndCount) {
  Garden g;
  // NOTAVEG is not in the chart, so its 500 row-feet must not count. The 100 of BEANS take 120 of
  // 1600 square feet, 7.5 per cent, rounded to 8, which leaves 92.
  g.pc.WriteFile("G1.WHT", "BEANS, 6 , 1 , 100 ,Y\r\nNOTAVEG, 1 , 1 , 500 , \r\n");
  g.pc.Keys("1");
  EXPECT_TRUE(g.Run().keysRanOut);
  EXPECT_TRUE(TextAt(g.pc, 10, 5, "BEANS      18        6        Y          100       1        LB"));
  EXPECT_TRUE(TextAt(g.pc, 3, 2, "Approximate % of Garden Left: 92 %   "));
}

TEST(WhatStart, ANameWithACommaKeepsItsChoicesThroughASave) {
  Garden g("\"BEANS, BUSH\", 10 , 2 ,LB, 1 , 24 , 3 \r\nPEAS, 10 , 2 ,LB, 1 , 24 , 3 \r\n");
  // One of the first two literals has to be a std::string, since two plain literals cannot be
  // added. The second kKeyDown commits the 3 although there is no row below, and ESC then opens
  // the closing screen.
  g.pc.Keys("1" + std::string("2") + kKeyDown + "3" + kKeyDown + kEsc);
  g.pc.Line("");
  ASSERT_TRUE(g.Run().handedOver);
  EXPECT_EQ(g.pc.ReadFile("G1.WHT"), "\"BEANS, BUSH\", 2 , .4 , 20 , \r\nPEAS, 3 , .6 , 30 , \r\n");
  // Read back by WHAT again: every field in its place.
  Garden again(g.pc.ReadFile("VGDIMTAB.GT"));
  // The second machine gets the very file the first one saved, so the quoting is tested both in
  // writing and in reading. The table has room for ten characters of a name, hence "BEANS, BUS" on
  // the screen.
  again.pc.WriteFile("G1.WHT", g.pc.ReadFile("G1.WHT"));
  again.pc.Keys("1");
  EXPECT_TRUE(again.Run().keysRanOut);
  EXPECT_TRUE(TextAt(again.pc, 9, 5, "BEANS, BUS 10         2                  20        .4       LB"));
  EXPECT_TRUE(TextAt(again.pc, 10, 5, "PEAS       10        3                   30        .6       LB"));
}

TEST(WhatStart, TheBedsOfAVegetableAddUpAndNoneIsLostBySaving) {
  // PLOTSYNC wrote one record a bed: two beds of BEANS and one of PEAS.
  Garden g("BEANS, 10 , 2 ,LB, 1 , 24 , 3 \r\nPEAS, 10 , 2 ,LB, 1 , 24 , 3 \r\n");
  // The two BEANS records become one: 2 + 1 people, .3 + .1 units and 15 + 6 row-feet. Without the
  // adding up, opening the table and leaving it would save one bed and lose the other.
  g.pc.WriteFile("G1.WHT", "BEANS, 2 , .3 , 15 ,N\r\nPEAS, 1 , .1 , 5 ,N\r\nBEANS, 1 , .1 , 6 ,N\r\n");
  g.pc.Keys("1" + kEsc);
  g.pc.Line("");
  ASSERT_TRUE(g.Run().handedOver);
  EXPECT_EQ(g.pc.ReadFile("G1.WHT"), "BEANS, 3 , .4 , 21 ,N\r\nPEAS, 1 , .1 , 5 ,N\r\n");
  // 26 row-feet of 1.2 square feet in a garden of 1600.
  EXPECT_NE(g.log.Find("Approximate % of Garden Left: 98 %"), -1);
}

// --- the selection table ----------------------------------------------------------------

TEST(SelectionTable, Screen) {
  // The golden holds text alone, so the colours are checked cell by cell after it. The highlighted
  // cell is three places wide here, columns 26 to 28, because the number is drawn with a blank on
  // both sides; this is why the first row's 0 stands one column further right than those below it.
  Garden g;
  g.pc.Keys("1");
  EXPECT_TRUE(g.Run().keysRanOut);
  // The highlight is on the people of the first vegetable (" 0 " at column 26).
  ExpectScreen(g.pc, R"(
╔══════════════════════════════════════════════════════════════════════════════╗
║WORKING ON GARDEN:G1                                                          ║
║Approximate % of Garden Left: 100 %                                           ║
║                      │Choose Vegetables by Filling in One of these Columns   ║
║            │Suggested│ Number  │ Enter Y  │Number of│Number of│              ║
║   Vegetable│Rowfeet/ │of People│ to Feed  │ Rowfeet │  (Units)│    Units     ║
║     Name   │ Person  │ to Feed │ Family   │ to Plant│ to Plant│              ║
║   ─────────┴─────────┴─────────┴──────────┴─────────┴─────────┴─────────┘    ║
║   ASPARAGS   18         0                  0         0        CROWNS         ║
║   BEANS      18        0                   0         0        LB             ║
║   BEETS      10        0                   0         0        OZ             ║
║   BROCCOLI   8         0                   0         0        PLANTS         ║
║   BRUSSELS   6         0                   0         0        PLANTS         ║
║   CABBAGE    8         0                   0         0        PLANTS         ║
║   CARROTS    10        0                   0         0        OZ             ║
║   CAULIFLR   6         0                   0         0        PLANTS         ║
║   CHARD      5         0                   0         0        OZ             ║
║   COLLARDS   8         0                   0         0        OZ             ║
║                                                                              ║
║                                                                              ║
║Use Cursor Keys to move around table, and make entries for desired Vegetables ║
║                  Press    /    Key when done with entries                    ║
║                                                                              ║

╚══════════════════════════════════════════════════════════════════════════════╝
)");
  EXPECT_EQ(g.pc.Attr(3, 2), kHighlight);
  EXPECT_EQ(g.pc.Attr(4, 40), kHighlight);
  EXPECT_EQ(g.pc.Attr(9, 5), kNormal);
  // The highlighted cell: people of the first vegetable in full number text.
  EXPECT_TRUE(TextAt(g.pc, 9, 26, " 0 "));
  EXPECT_EQ(g.pc.Attr(9, 26), kHighlight);
  EXPECT_EQ(g.pc.Attr(9, 28), kHighlight);
  EXPECT_EQ(g.pc.Attr(9, 29), kNormal);
}

TEST(SelectionTable, TheHighlightFollowsTheCursor) {
  // The four columns that take entries start at screen columns 26, 35, 46 and 56, and the first
  // vegetable is on row 9. In the last case the highlight keeps its column while it goes down and
  // up.
  const struct {
    std::string keys;
    int row, column;
  } cases[] = {
      {kKeyRight, 9, 35},
      {kKeyRight + kKeyRight, 9, 46},
      {kKeyRight + kKeyRight + kKeyRight, 9, 56},
      {kKeyDown + kKeyDown, 11, 26},
      {kKeyDown + kKeyRight + kKeyUp, 9, 35},
  };
  for (const auto& c : cases) {
    Garden g;
    g.pc.Keys("1" + c.keys);
    EXPECT_TRUE(g.Run().keysRanOut);
    EXPECT_EQ(g.pc.Attr(c.row, c.column), kHighlight) << c.row << "," << c.column;
    // The first cell may be highlighted in no other case than when the cursor is there, which
    // shows that the old highlight is taken away when it moves.
    EXPECT_EQ(g.pc.Attr(9, 26) == kHighlight, c.row == 9 && c.column == 26);
  }
}

TEST(SelectionTable, EdgesBeep) {
  const struct {
    const char* what;
    std::string keys;
    long beeps;
    int row, column;
  } cases[] = {
      {"up on the first row goes to column 1", kKeyRight + kKeyRight + kKeyUp, 1, 9, 26},
      {"left of column 1", kKeyLeft, 1, 9, 26},
      {"right of column 4 stays there", kKeyRight + kKeyRight + kKeyRight + kKeyRight, 1, 9, 56},
  };
  for (const auto& c : cases) {
    Garden g;
    g.pc.Keys("1");
    g.pc.Keys(c.keys);
    EXPECT_TRUE(g.Run().keysRanOut);
    // Counted from the first screen that shows the table's instructions, so that a beep before the
    // table opened would not be taken for one of the edges.
    EXPECT_EQ(g.log.BeepsSince(g.log.Find("Use Cursor Keys")), c.beeps) << c.what;
    EXPECT_EQ(g.pc.Attr(c.row, c.column), kHighlight) << c.what;
  }
}

// Ten vegetables fit on rows 9 to 18. Going down to the thirteenth leaves V04 at the top; going
// back up to the third first crosses the rows already shown and then scrolls by one.
TEST(SelectionTable, ScrollsTenRowsOverTheChart) {
  Garden g(NumberedDimensionChart(25));
  g.pc.Keys("1");
  for (int i = 0; i < 12; ++i) g.pc.Keys(kKeyDown);  // to vegetable 13
  EXPECT_TRUE(g.Run().keysRanOut);
  EXPECT_TRUE(TextAt(g.pc, 9, 5, "V04"));
  EXPECT_TRUE(TextAt(g.pc, 18, 5, "V13"));
  EXPECT_EQ(g.pc.Attr(18, 26), kHighlight);

  Garden back(NumberedDimensionChart(25));
  back.pc.Keys("1");
  for (int i = 0; i < 12; ++i) back.pc.Keys(kKeyDown);
  for (int i = 0; i < 10; ++i) back.pc.Keys(kKeyUp);  // to vegetable 3: the top moved up once
  EXPECT_TRUE(back.Run().keysRanOut);
  EXPECT_TRUE(TextAt(back.pc, 9, 5, "V03"));
  EXPECT_EQ(back.pc.Attr(9, 26), kHighlight);
}

TEST(SelectionTable, EndOfVegetables) {
  Garden g(NumberedDimensionChart(3));
  g.pc.Keys("1" + kKeyDown + kKeyDown + kKeyRight + kKeyDown);
  bool highlighted = false;
  // The log keeps the text of a screen but not its colours, and the message is blanked again
  // before the run ends. The attribute therefore has to be read while the message is up.
  g.log.onFlush = [&] {
    if (g.pc.Row(20).find("End of Vegetables") != std::string::npos) highlighted = g.pc.Attr(20, 5) == kHighlight;
  };
  EXPECT_TRUE(g.Run().keysRanOut);
  const int message = g.log.Find("End of Vegetables");
  ASSERT_GE(message, 0);
  EXPECT_TRUE(TextAt(g.log.screens[message], 20, 5, "End of Vegetables"));
  EXPECT_TRUE(highlighted);
  EXPECT_EQ(g.log.BeepsSince(-1), 1);
  // A screen is kept together with the beep count of that moment, so 0 after the message means
  // that its beep had already sounded when it was first shown.
  EXPECT_EQ(g.log.BeepsSince(message), 0) << "the beep comes with the message";
  EXPECT_TRUE(TextAt(g.pc, 20, 2, std::string(78, ' '))) << "blanked after the pause";
  EXPECT_TRUE(TextAt(g.pc, 20, 80, "║"));
  // Passing the end does not leave the cursor in the column it came from: it had been moved right
  // before the last step down, and it is back in the first column.
  EXPECT_EQ(g.pc.Attr(11, 26), kHighlight) << "column 1 of the last vegetable";
  EXPECT_NE(g.pc.Attr(12, 26), kHighlight);
}

// Up from the first entry beeps and goes on to the check of the last
// entry, which an empty chart fails at once.
TEST(SelectionTable, UpInAnEmptyChartEndsAtTheEndOfVegetables) {
  Garden g;
  g.pc.WriteFile("VGDIMTAB.GT", "");
  g.pc.Keys("1" + kKeyUp);
  EXPECT_TRUE(g.Run().keysRanOut);
  const int message = g.log.Find("End of Vegetables");
  ASSERT_GE(message, 0);
  // Counted from the table's first screen. Two beeps are the sign that the cursor went through
  // both checks, not just the one for the first row.
  EXPECT_EQ(g.log.BeepsSince(g.log.Find("Use Cursor Keys")), 2) << "the first row's beep, then the message's";
  EXPECT_TRUE(TextAt(g.pc, 20, 2, std::string(78, ' '))) << "blanked after the pause";
}

TEST(SelectionTable, TypingIntoCells) {
  // The beeps count refused keys. The refused-keys case is six keys in seven characters: five
  // single ones, then a function key made of a zero and a second character, which is why it is
  // built from a list and not from a literal that would end at the zero. In the family column the
  // second letter is refused, and backspace on an empty entry does nothing, without a beep.
  const struct {
    const char* what;
    std::string keys;   // after "1": typed into the first vegetable (10 per person, 2 per 100 feet)
    const char* shown;  // the cell while typing, at its screen column
    int column;
    long beeps;
  } cases[] = {
      {"digits", "12", "12       ", 26, 0},
      {"y becomes Y", kKeyRight + "y", "Y  ", 35, 0},
      {"one character in the family column", kKeyRight + "YN", "Y  ", 35, 1},
      {"minus refused", kKeyRight + kKeyRight + "-5", "5        ", 46, 1},
      {"nine characters at most", "1234567890", "123456789", 26, 1},
      {"refused keys", "+,[{ " + std::string{'\0', ';'} + "7", "7        ", 26, 6},
      {"F10 types X", kKeyF10, "X        ", 26, 0},
      {"point and letters", "1.5a", "1.5A     ", 26, 0},
      {"backspace drops the last one", "35" + kBackspaceKey, "3        ", 26, 0},
      {"backspace to nothing", "3" + kBackspaceKey + kBackspaceKey, "         ", 26, 0},
      {"units column", kKeyRight + kKeyRight + kKeyRight + "12345678", "12345678", 56, 0},
  };
  for (const auto& c : cases) {
    Garden g;
    g.pc.Keys("1");
    // The keys are typed but not committed, so the cell still shows the entry itself, filled up
    // with blanks to the width of its column.
    g.pc.Keys(c.keys);
    EXPECT_TRUE(g.Run().keysRanOut);
    const std::string shown = c.shown;
    EXPECT_TRUE(TextAt(g.pc, 9, c.column, shown)) << c.what;
    EXPECT_EQ(g.pc.Attr(9, c.column), kHighlight) << c.what;
    EXPECT_EQ(g.log.BeepsSince(g.log.Find("Use Cursor Keys")), c.beeps) << c.what;
  }
}

// Types into the first row of the numbered chart and returns its table row.
std::string RowAfter(const std::string& keys, const std::string& earlier = "") {
  // Each of the numbered chart's vegetables takes 10 row-feet a person and gives 2 LB per 100
  // feet, so expected rows are easy to work out: 3 people are 30 row-feet and .6 LB.
  Garden g(NumberedDimensionChart(3));
  if (!earlier.empty()) g.pc.WriteFile("G1.WHT", earlier);
  // The highlighted cell draws its number differently, so one more step down is needed before the
  // row can be compared as plain text. That step would also commit an entry still open.
  g.pc.Keys("1" + keys + kKeyDown);  // the highlight leaves the row
  g.Run();
  return g.pc.Text(9, 5, 62);
}

// ENTER is not the only key that commits an entry; the cases also leave the cell by cursor down,
// left and up. 25 units at 2 per 100 feet are 1250 row-feet, and 1250 / 10 + 0.5 = 125.5 rounds to
// 126 people. The minus of -5 is refused while typing, so a plain 5 is committed.
TEST(SelectionTable, CommittedEntriesSetTheRow) {
  const struct {
    const char* what;
    std::string keys;
    const char* row;
  } cases[] = {
      {"3 people", "3" + kEnterKey, "V01        10        3                   30        .6       LB"},
      {"family", kKeyRight + "y" + kKeyDown, "V01        10        4        Y          40        .8       LB"},
      {"-5 row-feet enter 5", kKeyRight + kKeyRight + "-5" + kKeyLeft,
       "V01        10        1                   5         .1       LB"},
      {"25 units", kKeyRight + kKeyRight + kKeyRight + "25" + kEnterKey,
       "V01        10        126                 1250      25       LB"},
      {"0 units: 1 person", kKeyRight + kKeyRight + kKeyRight + "0" + kEnterKey,
       "V01        10        1                   0         0        LB"},
      {"backspace before ENTER", "35" + kBackspaceKey + kEnterKey,
       "V01        10        3                   30        .6       LB"},
      {"committed by cursor up on the first row", "2" + kKeyUp,
       "V01        10        2                   20        .4       LB"},
  };
  // The comparison takes the whole row from the name to the units, so a value written into a wrong
  // column or left over from the earlier text shows as well.
  for (const auto& c : cases) EXPECT_EQ(RowAfter(c.keys), c.row) << c.what;
  // "N" in the family column clears a chosen vegetable.
  for (const std::string& key : {std::string("N"), kKeyF10})
    EXPECT_EQ(RowAfter(kKeyRight + key + kEnterKey, "V01, 4 , .8 , 40 ,Y\r\n"),
              "V01        10        0                   0         0        LB");
}

TEST(SelectionTable, CursorUpAndDownCommitToTheRowTyped) {
  Garden g(NumberedDimensionChart(3));
  // The 2 is typed on the second row and committed by going up, the 3 on the first row and
  // committed by going down. An entry stored after the cursor had moved would land in the
  // neighbouring row.
  g.pc.Keys("1" + kKeyDown + "2" + kKeyUp + "3" + kKeyDown + kKeyDown);
  g.Run();
  EXPECT_TRUE(TextAt(g.pc, 9, 25, " 3"));
  EXPECT_TRUE(TextAt(g.pc, 10, 25, " 2"));
  EXPECT_TRUE(TextAt(g.pc, 11, 26, " 0 ")) << "the highlighted cell";
}

TEST(SelectionTable, RowfeetCutToEightCharactersBeep) {
  // Both numbers end up as the same row-feet. The longer one loses its last digit and must beep,
  // while the shorter one, with seven characters and the place of the sign, just fits and must
  // not.
  for (const std::string typed : {"1234.567", "1234.56"}) {
    Garden g(NumberedDimensionChart(3));
    g.pc.Keys("1" + kKeyRight + kKeyRight + typed + kEnterKey + kKeyDown);
    EXPECT_TRUE(g.Run().keysRanOut);
    EXPECT_TRUE(TextAt(g.pc, 9, 45, " 1234.56")) << typed;
    // From the screen where the entry is typed, not yet committed.
    int typedAt = -1;
    // Looks for the first screen on which the whole number stands in its cell. Beeps counted from
    // there belong to the commit and not to the typing.
    for (int i = 0; typedAt < 0 && i < static_cast<int>(g.log.screens.size()); ++i)
      if (TextAt(g.log.screens[static_cast<std::size_t>(i)], 9, 46, typed)) typedAt = i;
    ASSERT_GE(typedAt, 0) << typed;
    EXPECT_EQ(g.log.BeepsSince(typedAt), typed.size() > 7 ? 1 : 0) << typed;
  }
}

TEST(SelectionTable, PercentageFollowsEachCommit) {
  // 1500 row-feet take 1800 of 1600 square feet, 112.5 per cent, rounded to 113, which leaves -13;
  // the minus takes the place of the blank after the colon. In the second case the 120 square feet
  // of the first entry must be given back when 0 replaces it.
  const struct {
    std::string keys;
    const char* line;
  } cases[] = {
      {kKeyRight + kKeyRight + "100" + kEnterKey, "Approximate % of Garden Left: 92 %   "},
      {kKeyRight + kKeyRight + "100" + kEnterKey + "0" + kEnterKey, "Approximate % of Garden Left: 100 %   "},
      {kKeyRight + kKeyRight + "1500" + kEnterKey, "Approximate % of Garden Left:-13 %   "},
  };
  for (const auto& c : cases) {
    Garden g(NumberedDimensionChart(3));
    g.pc.Keys("1" + c.keys);
    g.Run();
    EXPECT_TRUE(TextAt(g.pc, 3, 2, c.line));
    EXPECT_EQ(g.pc.Attr(3, 2), kHighlight);
  }
}

// After an overflow the row, the percentage left and the saved file all
// still hold the vegetable's earlier values.
TEST(SelectionTable, OverflowSaysBadDataAndKeepsTheVegetable) {
  // In the third case the amounts themselves are fine and the percentage fails: 30000 row-feet
  // need 36000 square feet, 360 times a garden of 10 by 10, and 100 - 36000 does not fit 16 bits.
  // The earlier 20 row-feet take 24 of those 100 square feet, hence 76, and 24 of 1600, hence 98
  // in the other two.
  const struct {
    const char* what;
    const char* garden;
    std::string keys;
    const char* message;
    const char* percentage;
  } cases[] = {
      {"the 16-bit product 10 x 5000", " 40 , 40 ,1, 1 , 3 , 4 \r\n", "5000", "BAD DATA, RE-ENTER 303 ",
       "Approximate % of Garden Left: 98 %   "},
      {"row-feet beyond single precision", " 40 , 40 ,1, 1 , 3 , 4 \r\n", kKeyRight + kKeyRight + "1E39",
       "BAD DATA, RE-ENTER 307 ", "Approximate % of Garden Left: 98 %   "},
      {"a share left beyond 16 bits", " 10 , 10 ,1, 1 , 3 , 4 \r\n", kKeyRight + kKeyRight + "30000",
       "BAD DATA, RE-ENTER 200 ", "Approximate % of Garden Left: 76 %   "},
  };
  for (const auto& c : cases) {
    Garden g(NumberedDimensionChart(3));
    g.pc.WriteFile("G1.WHR", c.garden);
    g.pc.WriteFile("G1.WHT", "V01, 2 , .4 , 20 , \r\n");
    g.pc.Keys("1" + c.keys + kEnterKey + kKeyDown);
    std::string message;
    std::string percentageAfter;
    // Works in two stages, because the closing screen replaces both texts before the run ends. The
    // first flush that shows the message keeps its row; the first one after the message has gone
    // keeps the percentage line, at a time when the old value has to be back.
    g.log.onFlush = [&] {
      if (message.empty() && g.pc.Screen().find("BAD DATA, RE-ENTER") != std::string::npos) message = g.pc.Row(19);
      if (!message.empty() && percentageAfter.empty() && g.pc.Row(19).find("BAD DATA") == std::string::npos)
        percentageAfter = g.pc.Text(3, 2, 37);
    };
    // ESC leaves the table for the closing screen and ENTER gives it an empty line. The saved file
    // then shows what the table really held after the refusal, not just what was drawn.
    g.pc.Keys(kEsc + kEnterKey);  // the closing screen saves
    ASSERT_TRUE(g.Run().handedOver) << c.what;
    EXPECT_EQ(message.substr(0, 23), c.message) << c.what;
    EXPECT_EQ(percentageAfter, c.percentage) << c.what;
    EXPECT_EQ(g.pc.ReadFile("G1.WHT"), "V01, 2 , .4 , 20 , \r\n") << c.what;
  }
  // The row shows the values kept, and the message is blanked.
  Garden g(NumberedDimensionChart(3));
  g.pc.WriteFile("G1.WHT", "V01, 2 , .4 , 20 , \r\n");
  // 1E39 is beyond the largest single, about 3.4E38. This run stops in the table instead of
  // leaving it, so that the row itself can be compared.
  g.pc.Keys("1" + kKeyRight + kKeyRight + "1E39" + kEnterKey + kKeyDown);
  EXPECT_TRUE(g.Run().keysRanOut);
  EXPECT_TRUE(TextAt(g.pc, 9, 5, "V01        10        2                   20        .4       LB"));
  EXPECT_TRUE(TextAt(g.pc, 19, 1, std::string(78, ' ')));
  EXPECT_TRUE(TextAt(g.pc, 3, 2, "Approximate % of Garden Left: 98 %   "));
}

TEST(SelectionTable, SlashDropsTheEntryAndGoesBackToTheMenu) {
  Garden g(NumberedDimensionChart(3));
  // "/" leaves the table with 30 still typed but not committed. The table is then opened a second
  // time, and the step down takes the highlight off the row so that it reads as plain text.
  g.pc.Keys("1" + std::string("30/") + "1" + kKeyDown);
  EXPECT_TRUE(g.Run().keysRanOut);
  EXPECT_TRUE(TextAt(g.pc, 9, 5, "V01        10        0                   0         0        LB"));
}

TEST(SelectionTable, HelpRedrawsFromTheFirstVegetable) {
  Garden g(NumberedDimensionChart(25));
  g.pc.Keys("1");
  for (int i = 0; i < 12; ++i) g.pc.Keys(kKeyDown);
  // "?" asks for help in the middle of an entry, and the empty line answers the "PRESS RETURN" of
  // the help. The table had been scrolled to V04 at the top, so V01 on the first row shows that it
  // starts over.
  g.pc.Keys("5?");
  g.pc.Line("");
  EXPECT_TRUE(g.Run().keysRanOut);
  const std::string help = g.ScreenWith("PRESS RETURN? ");
  EXPECT_FALSE(help.empty());
  EXPECT_TRUE(TextAt(g.pc, 9, 5, "V01"));
  EXPECT_EQ(g.pc.Attr(9, 26), kHighlight);
  EXPECT_TRUE(TextAt(g.pc, 18, 25, " 0")) << "the typed entry was dropped";
}

TEST(SelectionTable, AnEmptyChartTakesNoEntries) {
  Garden g;
  g.pc.WriteFile("VGDIMTAB.GT", "");
  // Typing, ENTER and both cursor keys have no vegetable to work on here. "/" then goes to the
  // menu, 3 to the closing screen, and the empty line below is the answer that saves.
  g.pc.Keys("1" + std::string("5") + kEnterKey + kKeyDown + kKeyUp + "/3");
  g.pc.Line("");
  const RunResult r = g.Run();
  EXPECT_TRUE(r.handedOver);
  EXPECT_EQ(g.pc.ReadFile("G1.WHT"), "");
}

// --- leaving and saving ---------------------------------------------------------------------

TEST(Leaving, WithoutOpeningTheTableNothingIsWritten) {
  for (const std::string& key : {std::string("3"), kEsc}) {
    Garden g;
    g.pc.WriteFile("G1.WHT", "BEANS, 1 , 1 , 18 , \r\n");
    // The contents would be the same after a rewrite, so the time of the last write is compared
    // too.
    const auto stamp = std::filesystem::last_write_time(std::filesystem::path(g.pc.config().diskDir) / "G1.WHT");
    g.pc.Keys(key);
    g.pc.Line("");
    const RunResult r = g.Run();
    EXPECT_TRUE(r.handedOver);
    EXPECT_EQ(r.target, "MAIN");
    EXPECT_EQ(g.pc.ReadFile("G1.WHT"), "BEANS, 1 , 1 , 18 , \r\n");
    EXPECT_EQ(std::filesystem::last_write_time(std::filesystem::path(g.pc.config().diskDir) / "G1.WHT"), stamp);
  }
  // Without an earlier file, leaving by the menu must not create one either.
  Garden none;
  none.pc.Keys("3");
  none.pc.Line("");
  none.Run();
  EXPECT_FALSE(none.pc.FileExists("G1.WHT"));
}

TEST(Leaving, SavesTheChoicesInChartOrder) {
  Garden g;
  // CARROTS (row 7): 30 row-feet; BEANS (row 2): family; ASPARAGS: 0.5 units.
  g.pc.Keys("1");
  // Six steps down reach CARROTS, the seventh vegetable, where two steps right lead to the
  // row-feet. Five steps up reach BEANS, and one to the left its family column. The last step up
  // commits the Y and moves to ASPARAGS, two columns away from the units. The entries are thus
  // made in the reverse of the order in which they must be saved.
  for (int i = 0; i < 6; ++i) g.pc.Keys(kKeyDown);
  g.pc.Keys(kKeyRight + kKeyRight + "30" + kEnterKey);
  for (int i = 0; i < 5; ++i) g.pc.Keys(kKeyUp);
  g.pc.Keys(kKeyLeft + "Y" + kKeyUp + kKeyRight + kKeyRight + ".5" + kEnterKey);
  g.pc.Keys(kEsc);
  g.pc.Line("");
  const RunResult r = g.Run();
  EXPECT_TRUE(r.handedOver);
  EXPECT_EQ(r.target, "MAIN");
  // The family of 4 needs 4 x 18 = 72 row-feet of BEANS. CARROTS take 10 a person, so 30 row-feet
  // count for 3 + 0.5, rounded to 4 people. The row-feet of ASPARAGS come from half a unit and are
  // cut to eight characters with the sign's place, hence .757575.
  EXPECT_EQ(g.pc.ReadFile("G1.WHT"),
            "ASPARAGS, 1 , .5 , .757575 , \r\n"
            "BEANS, 4 , .72 , 72 ,Y\r\n"
            "CARROTS, 4 , .15 , 30 , \r\n");
  EXPECT_EQ(g.pc.Row(20).substr(0, 40), "RETURNING TO MAIN MENU                  ");
}

// The closing screen takes a whole line: empty saves and leaves, "more" in either case of letters
// as typed here goes back to the menu, "!" leaves without saving, and ESC brings the same screen
// up again.
TEST(Leaving, ClosingScreenAnswers) {
  {
    Garden g;  // "more" goes back to the menu
    g.pc.Keys("1" + kEsc);
    g.pc.Line("more");
    EXPECT_TRUE(g.Run().keysRanOut);
    EXPECT_TRUE(TextAt(g.pc, 5, 25, "1 - Choose Vegetables"));
  }
  {
    Garden g;  // ESC shows it again, "!" leaves without saving
    g.pc.Keys("1" + std::string("3") + kEnterKey + kEsc);
    g.pc.Keys(kEsc);  // ESC ends the line by itself
    g.pc.Line("!");
    const RunResult r = g.Run();
    EXPECT_TRUE(r.handedOver);
    EXPECT_FALSE(g.pc.FileExists("G1.WHT"));
  }
  {
    Garden g;  // "!" on the table leaves at once
    // The 3 people are committed before "!" is pressed, so there is something to save, and the
    // missing file shows that it was given up on purpose.
    g.pc.Keys("1" + std::string("3") + kEnterKey + "!");
    const RunResult r = g.Run();
    EXPECT_TRUE(r.handedOver);
    EXPECT_FALSE(g.pc.FileExists("G1.WHT"));
  }
}

TEST(Leaving, FiftyOneVegetablesSaveTheFirstFifty) {
  Garden g(NumberedDimensionChart(60));
  std::string earlier;
  // Counting from 10 keeps to names of two digits, which match the chart's without a leading zero.
  // The file runs from V60 down to V10, against the chart's order, so V60 stands first in it and
  // is still the one left out of the save.
  for (int i = 60; i >= 10; --i) earlier += "V" + std::to_string(i) + ", 1 , .2 , 10 , \r\n";  // 51 of them
  g.pc.WriteFile("G1.WHT", earlier);
  // Opens the table, goes back to the menu and leaves from there. Nothing is typed: opening the
  // table is enough for the closing screen to save, and the limit of 50 is met then.
  g.pc.Keys("1/3");
  g.pc.Line("");
  EXPECT_TRUE(g.Run().handedOver);
  const std::string screen = g.ScreenWith("CAN ONLY HAVE 50 VEGS/GARDEN");
  EXPECT_NE(screen.find("FIRST 50 ACCEPTED"), std::string::npos);
  std::vector<std::string> names;
  std::istringstream lines(g.pc.ReadFile("G1.WHT"));
  std::string line;
  while (std::getline(lines, line)) names.push_back(line.substr(0, line.find(',')));
  ASSERT_EQ(names.size(), 50u);
  EXPECT_EQ(names.front(), "V10");
  EXPECT_EQ(names.back(), "V59");
}

TEST(Leaving, AWriteProtectedDiskKeepsTheOldFile) {
  Garden g(NumberedDimensionChart(3));
  g.pc.WriteFile("G1.WHT", "V01, 1 , .2 , 10 , \r\n");
  // The fault is set before the run, so the files are still read under it and the first thing to
  // fail is the save.
  g.pc.pc().disk.SetFault(DiskFault::WriteProtected);
  g.pc.Keys("1" + std::string("5") + kEnterKey + kEsc);
  g.pc.Line("");
  const RunResult r = g.Run();
  const std::string screen = g.ScreenWith("WRITE PROTECTED");
  EXPECT_TRUE(r.handedOver);
  EXPECT_EQ(r.target, "MAIN");
  // The rows of a kept screen are parted by line breaks, so the one in front of the text ties the
  // message to the first column of its row.
  EXPECT_NE(screen.find("\nWRITE PROTECTED"), std::string::npos);
  EXPECT_EQ(g.pc.ReadFile("G1.WHT"), "V01, 1 , .2 , 10 , \r\n");
}

TEST(Leaving, ASaveTheTrapPassesQuietlyIsStillShownAsFailed) {
  // The diskette is taken out under the closing screen: the save fails with
  // a code WHAT's trap has no message for.
  Garden g(NumberedDimensionChart(3));
  g.pc.WriteFile("G1.WHT", "V01, 1 , .2 , 10 , \r\n");
  g.pc.Keys("1" + std::string("5") + kEnterKey + kEsc);
  const std::string disk = g.pc.config().diskDir;
  // The folder that serves as the disk is renamed when the closing screen is first seen. It cannot
  // go earlier, because the chart and the choices are read from it. The test for the renamed
  // folder makes this happen once; a second rename would find nothing to move and throw.
  g.log.onFlush = [&] {
    if (g.pc.Screen().find("Type   MORE") != std::string::npos && !std::filesystem::exists(disk + ".out"))
      std::filesystem::rename(disk, disk + ".out");
  };
  g.pc.Line("");
  const RunResult r = g.Run();
  // The folder gets its name back before the file is read below, since ReadFile looks for it in
  // its usual place.
  std::filesystem::rename(disk + ".out", disk);
  EXPECT_TRUE(r.handedOver);
  EXPECT_EQ(r.target, "MAIN");
  EXPECT_NE(g.ScreenWith("DISK ERROR").find("\nDISK ERROR, NOT SAVED"), std::string::npos)
      << "the failed save was silent";
  EXPECT_EQ(g.pc.ReadFile("G1.WHT"), "V01, 1 , .2 , 10 , \r\n");
}

TEST(WhatMenu, OtherKeysAreRefused) {
  Garden g;
  // The message is taken from the log, since row 19 is blank again at the end and the prompt has
  // moved from row 11 to row 20.
  g.pc.Keys("7");
  EXPECT_TRUE(g.Run().keysRanOut);
  const std::string screen = g.ScreenWith("Please enter 1 or 2 or 3");
  EXPECT_NE(screen.find("\nPlease enter 1 or 2 or 3"), std::string::npos);
  EXPECT_TRUE(TextAt(g.pc, 19, 1, std::string(38, ' ')));
  EXPECT_TRUE(TextAt(g.pc, 20, 25, "Press the number of your choice"));
}

// --- the printout ----------------------------------------------------------------------------------

const char* const kHeading =
    "             !Suggested! Number  ! Enter Y  !Number of!Number of!\r\n"
    "    Vegetable!Rowfeet/ !of People! to Feed  ! Rowfeet !  (Units)!    Units\r\n"
    "      Name   ! Person  ! to Feed ! Family   ! to Plant! to Plant!\r\n"
    "    ---------+---------+---------+----------+---------+-------------------+\r\n";

TEST(Printout, PrintsTheChosenVegetables) {
  Garden g(NumberedDimensionChart(4));
  // V02: family; V03: 0.5 row-feet, no people, 0.2 units (not printed, still
  // saved); V04: 3 people.
  g.pc.WriteFile("G1.WHT", "V02, 4 , .8 , 40 ,Y\r\nV03, 0 , .2 , .5 , \r\nV04, 3 , .6 , 30 , \r\n");
  // The 2 picks the printout, and the x passes the screen that offers "/" to skip it. The empty
  // line after them answers "Press ENTER to start print".
  g.pc.Keys("2x");
  g.pc.Line("");
  EXPECT_TRUE(g.Run().keysRanOut);
  const std::string screen = g.ScreenWith("Press ENTER to start print? ");
  EXPECT_NE(screen.find("Press F10 to interrupt print   "), std::string::npos);
  // V01 has no choice and V03 is among those not printed, so two rows follow the heading, in the
  // chart's order and with the line ends a printer needs.
  EXPECT_EQ(g.pc.PrinterOutput(), std::string(kHeading) +
                                      "    V02        10        4        Y          40        .8       LB\r\n"
                                      "    V04        10        3                   30        .6       LB\r\n");
  EXPECT_TRUE(TextAt(g.pc, 5, 25, "1 - Choose Vegetables")) << "back at the menu";
}

TEST(Printout, NothingChosenPrintsTheHeading) {
  Garden g;
  g.pc.Keys("2x");
  g.pc.Line("");
  g.Run();
  // An empty selection is no error: the four heading lines are printed and no row follows.
  EXPECT_EQ(g.pc.PrinterOutput(), kHeading);
}

TEST(Printout, SlashSkipsIt) {
  Garden g;
  g.pc.Keys("2/");
  EXPECT_TRUE(g.Run().keysRanOut);
  const std::string screen = g.ScreenWith("Press  /  to skip print");
  // The heading must not reach the printer either, so the output has to be empty.
  EXPECT_EQ(g.pc.PrinterOutput(), "");
  EXPECT_NE(screen.find("\n                        Press  /  to skip print"), std::string::npos);
  EXPECT_TRUE(TextAt(g.pc, 5, 25, "1 - Choose Vegetables"));
}

TEST(Printout, AKeyInterruptsIt) {
  // The screen names F10 as the key to interrupt with, but an ordinary letter has to do it too.
  for (const std::string& key : {std::string("z"), kKeyF10}) {
    Garden g(NumberedDimensionChart(4));
    g.pc.WriteFile("G1.WHT", "V01, 1 , .2 , 10 , \r\nV02, 1 , .2 , 10 , \r\nV03, 1 , .2 , 10 , \r\n");
    g.pc.Keys("2x");
    g.pc.Line("");
    // Queued after the line that starts the print, so that none of the prompts before it takes
    // this key.
    g.pc.Keys(key);  // waiting when the first line is out
    EXPECT_TRUE(g.Run().keysRanOut);
    const std::string out = g.pc.PrinterOutput();
    EXPECT_NE(out.find("V01"), std::string::npos);
    EXPECT_EQ(out.find("V02"), std::string::npos);
    EXPECT_TRUE(TextAt(g.pc, 5, 25, "1 - Choose Vegetables"));
  }
}

TEST(Printout, PrinterNotReady) {
  Garden g;
  // A folder where the printer's file should be: the printer cannot be opened.
  std::filesystem::create_directory(g.pc.config().printer);
  g.pc.Keys("2x");
  g.pc.Line("");
  EXPECT_TRUE(g.Run().keysRanOut);
  const std::string screen = g.ScreenWith("Printer not ready");
  EXPECT_NE(screen.find("\nPrinter not ready"), std::string::npos);
  EXPECT_TRUE(TextAt(g.pc, 5, 25, "Press  /  to skip print")) << "offered again";
  EXPECT_TRUE(TextAt(g.pc, 19, 1, std::string(78, ' ')));
}

TEST(Printout, ALinkPlantedAtTheDefaultPrinterFileIsNotReadyAndItsTargetUntouched) {
  Garden g(NumberedDimensionChart(4));
  g.pc.WriteFile("G1.WHT", "V02, 4 , .8 , 40 ,Y\r\n");
  // The target lies beside the disk's folder, not in it, and holds a known line, so a printout
  // that went through the link would show as changed text.
  const std::filesystem::path target = std::filesystem::path(g.pc.config().diskDir).parent_path() / "start-up-file";
  std::ofstream(target) << "kept\n";
  std::filesystem::create_symlink(target, g.pc.config().printer);
  g.pc.Keys("2x");
  g.pc.Line("");
  // The reason is written to standard error and not to the screen, which just says that the
  // printer is not ready. The capture covers the run and is ended by the fetch after it.
  testing::internal::CaptureStderr();
  EXPECT_TRUE(g.Run().keysRanOut);
  const std::string logged = testing::internal::GetCapturedStderr();
  EXPECT_NE(g.ScreenWith("Printer not ready").find("\nPrinter not ready"), std::string::npos);
  std::ifstream in(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept\n");
  EXPECT_NE(logged.find("is a symbolic link"), std::string::npos) << logged;
}

TEST(Printout, APrinterThatNeverReadsIsNotReadyAndWhatGoesOn) {
  Garden g(NumberedDimensionChart(4));
  g.pc.WriteFile("G1.WHT", "V02, 4 , .8 , 40 ,Y\r\n");
  PcConfig config = g.pc.config();
  // sleep does not read its input, so what is printed to it is not taken. The setting is changed
  // in a copy; g.pc keeps its own printer.
  config.printer = "|sleep 600";
  // This Pc is built on the machine, keys and link of g.pc, so the input queued there reaches the
  // module and its screens land in the same log.
  Pc stuck(g.pc.machine(), g.pc.keys(), g.pc.link(), config);
  stuck.printer.SetPatience(100, 100);
  stuck.program.SetName("WHAT");
  g.pc.Keys("2x");
  g.pc.Line("");
  // The lambda ignores the Pc it is handed and runs the module on the one with the stuck printer,
  // while g.pc still supplies the surroundings of the run and its result.
  EXPECT_TRUE(g.pc.Run("WHAT", [&](Pc&) { WhatModule(stuck); }).keysRanOut);
  EXPECT_NE(g.ScreenWith("Printer not ready").find("\nPrinter not ready"), std::string::npos);
  EXPECT_TRUE(TextAt(g.pc, 5, 25, "1 - Choose Vegetables")) << "back at the menu";
  EXPECT_EQ(stuck.printer.CommandGroup(), 0);
}

TEST(Printout, EscapeGoesToTheClosingScreen) {
  Garden g;
  // ESC at the offer to print does not return to the menu as "/" does. The empty line then leaves
  // for good, and as the table was not opened, no file is written.
  g.pc.Keys("2" + kEsc);
  g.pc.Line("");
  const RunResult r = g.Run();
  const std::string screen = g.ScreenWith("Type   MORE  and press ENTER");
  EXPECT_TRUE(r.handedOver);
  EXPECT_FALSE(screen.empty());
  EXPECT_FALSE(g.pc.FileExists("G1.WHT"));
}

}  // namespace
}  // namespace plot
