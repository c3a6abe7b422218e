#include "season/season2.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/basic_text.h"
#include "season/season1.h"
#include "season/season_handover.h"
#include "tests/support/module_test.h"

namespace plot {
namespace {

// The attribute of the highlight colour on the colour display: blue on white.
constexpr uint8_t kHighlight = 0x71;
// The same two colours the other way round: the two hex digits of kHighlight swapped.
constexpr uint8_t kNormal = 0x17;

// Fields are the name, the spring from and to dates, the fall from and to dates, and the days to
// harvest. CORN has no fall dates and KALE has no line, and tests below rely on both gaps.
const std::string kRegion3Chart =
    "BEANS,0415,0601,0720,0801, 60 \r\n"
    "CORN,0501,0601,,, 75 \r\n"
    "PEAS,0315,0415,0815,0901, 60 \r\n";

// Builds the block as SEASON1 would fill it, with the region both as a number and as text, so
// region 3 gives the text " 3". The block starts zeroed, so name slots past the count stay empty.
// The names are not checked against the size of the block's table, so callers must pass a list
// that fits.
SeasonHandover BlockFor(const std::string& garden, const std::vector<std::string>& names, float region) {
  SeasonHandover block{};
  PutHandoverText(block.gardenName, garden);
  for (std::size_t i = 0; i < names.size(); ++i) PutHandoverText(block.vegetableNames[i], names[i]);
  block.vegetableCount = static_cast<float>(names.size());
  block.region = region;
  PutHandoverText(block.regionText, NumberString(region));
  return block;
}

// SEASON2 on a machine with garden G1 handed over by a module that chains
// to it with the block, as SEASON1 does.
struct Season2Run {
  // KALE is in the default list because the region 3 chart lacks it, which gives the tests a row
  // without suggested dates and with 0 days. Only the chart of region 3 is written here; a test
  // that uses another region must add its own file.
  explicit Season2Run(const std::vector<std::string>& names = {"BEANS", "CORN", "KALE"}, float region = 3)
      : block(BlockFor("G1", names, region)) {
    pc.WriteFile("A:HELP.GT", HelpTopics({"SE", "RG", "MN", "CH", "SL", "DN"}));
    pc.WriteFile("A:VEGWHEN3.GT", kRegion3Chart);
  }
  // Uses two runs on one machine: the first only chains with the block, the second lets SEASON2
  // collect it. The first reads no keys, so keys queued beforehand are still there for SEASON2.
  // The block is read at this point, so a test may change it after construction. The check is an
  // EXPECT because ASSERT cannot be used in a function that returns a value.
  RunResult Run() {
    const RunResult handed = pc.Run([this](Pc& p) { p.program.ChainWith("A:SEASON2.GT", block); });
    EXPECT_EQ(handed.target, "SEASON2");
    return pc.Run("SEASON2", &Season2Module);
  }
  // The first screen that held text (empty when none did).
  std::string ScreenWith(const std::string& text) const {
    const int at = log.Find(text);
    return at < 0 ? std::string() : log.screens[static_cast<std::size_t>(at)];
  }
  // The order of these members matters: the log is built from the machine, so pc must be declared
  // before it.
  SeasonHandover block;
  HeadlessPc pc;
  ScreenLog log{pc};
};

// --- start --------------------------------------------------------------------------------

TEST(Season2Start, WithoutTheBlockOfSeason1ItGoesBackToMain) {
  const struct {
    const char* how;
    std::function<void(HeadlessPc&)> before;
  } cases[] = {
      {"started alone", [](HeadlessPc&) {}},
      {"a block for another module",
       [](HeadlessPc& pc) {
         const SeasonHandover block = BlockFor("G1", {"BEANS"}, 3);
         pc.Run([&](Pc& p) { p.program.ChainWith("MAIN.GT", block); });
       }},
      {"the block already taken",
       [](HeadlessPc& pc) {
         // The first SEASON2 run takes the block and leaves at once on "!". The run under test is
         // therefore the second one, which must find nothing left to take.
         const SeasonHandover block = BlockFor("G1", {"BEANS"}, 3);
         pc.Run([&](Pc& p) { p.program.ChainWith("A:SEASON2.GT", block); });
         pc.Keys("!");
         pc.Run("SEASON2", &Season2Module);
       }},
  };
  for (const auto& c : cases) {
    HeadlessPc pc;
    c.before(pc);
    // Created after the preparation, so that screens from an earlier SEASON2 run cannot satisfy
    // the search for the error text.
    ScreenLog log(pc);
    const RunResult r = pc.Run("SEASON2", &Season2Module);
    EXPECT_EQ(r.target, "MAIN") << c.how;
    EXPECT_GE(log.Find("INTERNAL ERROR 510 IN SEASON2"), 0) << c.how;
    ExpectScreen(pc, "Returning to MAIN MENU");
  }
}

TEST(Season2Start, SeasonPrompt) {
  Season2Run s;
  bool highlighted = false;
  // The refusal is blanked again before the run ends, so its colour has to be caught while it is
  // on the screen. Once seen, the flag stays true through the later flushes.
  s.log.onFlush = [&] {
    highlighted = highlighted || (s.pc.Row(23).rfind("F or S", 0) == 0 && s.pc.Attr(23, 1) == kHighlight);
  };
  // The x and the cursor key are both refused, and the question mark opens the help. All three
  // leave the season still unanswered, so the "f" queued below is what answers it; the lower-case
  // letter shows up as Season F.
  s.pc.Keys("x" + kKeyDown + "?");
  s.pc.Line("");    // the help's closing prompt
  s.pc.Keys("f1");  // a fall planting, then the editing screen
  EXPECT_TRUE(s.Run().keysRanOut);
  ExpectScreen(s.ScreenWith("Enter an -S-"), R"(




                   Enter an -S- if you are doing a spring
                   planting, or an -F- if a fall planting:
)");
  // One refusal for the letter, one for the cursor key; each blanked again.
  EXPECT_EQ(s.log.RowAtBeeps(23), (std::vector<std::string>{"F or S please", "F or S please"}));
  EXPECT_TRUE(highlighted);
  EXPECT_GE(s.log.Find("Help about SE"), 0);
  EXPECT_TRUE(TextAt(s.pc, 2, 10, "Region  3   Season F"));
  EXPECT_TRUE(TextAt(s.pc, 9, 1, "BEANS         0720      0801"));
  EXPECT_TRUE(TextAt(s.pc, 10, 1, "CORN                ")) << "no fall dates for corn";
}

// The script "S9a41" reads as season S, then 9 and a refused as regions, 4 accepted, and 1 for the
// editing screen. Two refusals give the two beeps.
TEST(Season2Start, RegionPromptWhenTheGardenHasNone) {
  // Region 0 as a garden without a description gives it, and as the "!"
  // way out of SEASON1 leaves it (no region text at all).
  for (bool noText : {false, true}) {
    Season2Run s({"BEANS", "CORN"}, 0);
    if (noText) PutHandoverText(s.block.regionText, "");
    s.pc.WriteFile("A:VEGWHEN4.GT", "BEANS,0501,0520,0701,0715, 55 \r\n");
    s.pc.Keys("S9a41");
    EXPECT_TRUE(s.Run().keysRanOut);
    ExpectScreen(s.ScreenWith("PLEASE SPECIFY A REGION NOW(1-7):"), R"(


YOU HAVE NOT SPECIFIED YOUR
REGION YET (OPTION 1)
PLEASE SPECIFY A REGION NOW(1-7):
)");
    EXPECT_EQ(s.log.BeepsSince(-1), 2);
    // Each refusal is shown, then blanked over eleven columns only.
    const int refused = s.log.Find("\n1 THRU 7 PLEASE");
    ASSERT_GE(refused, 0);
    // "1 THRU 7 PLEASE" is 15 characters long, so blanking 11 columns leaves its last four,
    // "EASE". The search starts at the screen with the refusal, and the leading line break in the
    // text ties the match to the start of a row.
    EXPECT_EQ(RowOf(s.log.screens[static_cast<std::size_t>(s.log.Find("\n           EASE", refused))], 6),
              "           EASE");
    EXPECT_TRUE(TextAt(s.pc, 2, 10, "Region  4   Season S"));
    EXPECT_TRUE(TextAt(s.pc, 9, 1, "BEANS         0501      0520")) << "the chart of region 4";
  }
}

TEST(Season2Start, NoVegetables) {
  {
    // Zero names (the "!" way out of SEASON1) and no dates file.
    Season2Run s({}, 0);
    // S answers the season and 5 the region. With no names in the block and no dates file there is
    // nothing to put in the table, so the run ends in MAIN without reaching the menu.
    s.pc.Keys("S5");
    EXPECT_EQ(s.Run().target, "MAIN");
  }
  {
    // With a dates file its vegetables are shown.
    Season2Run s({}, 0);
    // PEAS is in the chart of region 5 and gets its dates and 60 days from there. LEEKS is not, so
    // its suggested dates stay blank and its days are 0, and its missing harvest date is shown as
    // blanks, not as 0.
    s.pc.WriteFile("G1.WHN", "PEAS,0320,0519\r\nLEEKS,0401,\r\n");
    s.pc.WriteFile("A:VEGWHEN5.GT", "PEAS,0301,0401,,, 60 \r\n");
    s.pc.Keys("S51");
    EXPECT_TRUE(s.Run().keysRanOut);
    EXPECT_TRUE(TextAt(s.pc, 9, 1, "PEAS          0301      0401       60       0320      0519"));
    EXPECT_TRUE(TextAt(s.pc, 10, 1, "LEEKS                              0        0401" + std::string(10, ' ')));
  }
}

// --- the menu ------------------------------------------------------------------------------

TEST(Season2Menu, Screen) {
  Season2Run s;
  // The x is not a menu choice, so it brings up the refusal in row 19, written from column 1 over
  // the frame.
  s.pc.Keys("Sx");
  EXPECT_TRUE(s.Run().keysRanOut);
  ExpectScreen(s.ScreenWith("Please enter 1 or 2 or 3"), R"(
╔══════════════════════════════════════════════════════════════════════════════╗
║                                                                              ║
║                                                                              ║
║                                                                              ║
║   Working on garden G1                                                       ║
║                                                                              ║
║                       1 - Choose plant/harvest dates                         ║
║                                                                              ║
║                       2 - Print dates                                        ║
║                                                                              ║
║                       3 - Return to MAIN MENU                                ║
║                                                                              ║
║                       Press the number of your choice                        ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
Please enter 1 or 2 or 3                                                       ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║

╚══════════════════════════════════════════════════════════════════════════════╝
)");
  // The refusal is 24 characters long and is blanked together with the frame character it covered.
  // The prompt is then written again in row 20, while the first one in row 13 remains.
  EXPECT_TRUE(TextAt(s.pc, 19, 1, std::string(24, ' ') + "  "));
  EXPECT_TRUE(TextAt(s.pc, 20, 25, "Press the number of your choice"));
  EXPECT_TRUE(TextAt(s.pc, 13, 25, "Press the number of your choice"));
}

// --- the editing screen -----------------------------------------------------------------------

TEST(Season2Editing, Screen) {
  Season2Run s;
  s.pc.Keys("S1");
  EXPECT_TRUE(s.Run().keysRanOut);
  ExpectScreen(s.pc, R"(
Working on garden:G1
         Region  3   Season S

             │    Suggested      │Suggested│    Your Dates
Vegetable    │  Planting Dates   │ Days to │      (MMDD)
  Name       │      (MMDD)       │ Harvest │  Plant  │ Harvest │
             │  From   │  -To-   │         │  Date   │  Date   │
─────────────┴─────────┴─────────┴─────────┴─────────┴─────────┘
BEANS         0415      0601       60       0         0
CORN          0501      0601       75       0         0
KALE                               0









                   Use Cursor Keys and make entries
                   Press    /    key when done with entries
)");
  // Before anything is typed the highlight covers only the single "0" in the cell, so the next
  // column already has the normal colour.
  EXPECT_EQ(s.pc.Attr(9, 45), kHighlight);
  EXPECT_EQ(s.pc.Attr(9, 46), kNormal);
  EXPECT_EQ(s.pc.Attr(9, 55), kNormal);
}

// ENTER stores the cell and stays on it, while a cursor key stores it and moves on. 515 is padded
// to 0515, and 60 days in months of 30 give 0715. For KALE, month 13 wraps to 1, so 1305 becomes
// 0105, and with 0 days the harvest is the same date. CORN's 7 goes in as a harvest date, so it is
// only padded to 0007.
TEST(Season2Editing, TypedDatesAndTheirHarvestDates) {
  Season2Run s;
  s.pc.Keys("S1");
  s.pc.Keys("515" + kEnterKey);           // BEANS: 60 days
  s.pc.Keys(kKeyDown + "0" + kKeyDown);   // CORN: 0 plants nothing
  s.pc.Keys("1305" + kKeyUp);             // KALE: not in the chart, 0 days
  s.pc.Keys(kKeyRight + "7" + kKeyLeft);  // CORN's harvest typed: computes nothing
  EXPECT_TRUE(s.Run().keysRanOut);
  EXPECT_TRUE(TextAt(s.pc, 9, 1, "BEANS         0415      0601       60       0515      0715"));
  EXPECT_TRUE(TextAt(s.pc, 10, 1, "CORN          0501      0601       75       0000      0007"));
  EXPECT_TRUE(TextAt(s.pc, 11, 1, "KALE                               0        0105      0105"));
  EXPECT_EQ(s.pc.Attr(10, 45), kHighlight) << "back on CORN's plant date";
  EXPECT_EQ(s.pc.Attr(10, 55), kNormal);
}

TEST(Season2Editing, TypingInACell) {
  Season2Run s;
  s.pc.Keys("S1");
  // The cell holds 1234 when the 5 is refused. BACKSPACE then takes off the 4, and the x is
  // refused in turn, which leaves 123 and two beeps.
  s.pc.Keys("12345");              // a fifth digit is refused
  s.pc.Keys(kBackspaceKey + "x");  // a letter is refused
  EXPECT_TRUE(s.Run().keysRanOut);
  EXPECT_EQ(s.log.BeepsSince(-1), 2);
  EXPECT_TRUE(TextAt(s.pc, 9, 45, "123       "));
  // Typing widens the highlight from the single character to the full ten columns of the cell, and
  // it must stop short of the harvest column at 55.
  for (int column = 45; column <= 54; ++column) EXPECT_EQ(s.pc.Attr(9, column), kHighlight) << column;
  EXPECT_EQ(s.pc.Attr(9, 55), kNormal);

  // BACKSPACE on one character empties the cell; ENTER then stores nothing.
  Season2Run t;
  t.pc.Keys("S1");
  // The second BACKSPACE falls on a cell that is already empty. ENTER on the empty cell leaves the
  // earlier "0" in place, not 0000. In the harvest cell the 9 is taken back and the 8 is stored as
  // 0008.
  t.pc.Keys("4" + kBackspaceKey + kBackspaceKey + kEnterKey + kKeyRight + "9" + kBackspaceKey + "8" + kEnterKey);
  EXPECT_TRUE(t.Run().keysRanOut);
  EXPECT_TRUE(TextAt(t.pc, 9, 45, "0         0008"));
}

TEST(Season2Editing, TheCursorStaysInTheTable) {
  const struct {
    std::string keys;
    int beeps, row, column;
  } cases[] = {
      {kKeyLeft, 1, 9, 45},
      {kKeyRight + kKeyRight, 1, 9, 55},
      {kKeyRight + kKeyUp, 1, 9, 45},                           // up at the top beeps and goes back to the plant date
      {kKeyDown + kKeyDown + kKeyRight + kKeyDown, 1, 11, 45},  // past the last vegetable
      {kKeyDown + kKeyRight, 0, 10, 55},
  };
  for (const auto& c : cases) {
    Season2Run s({"BEANS", "CORN", "PEAS"});
    s.pc.Keys("S1" + c.keys);
    EXPECT_TRUE(s.Run().keysRanOut);
    EXPECT_EQ(s.log.BeepsSince(-1), c.beeps) << c.row << "," << c.column;
    EXPECT_EQ(s.pc.Attr(c.row, c.column), kHighlight) << c.row << "," << c.column;
    // The first cell starts out highlighted, so this also proves that moving away restores its
    // normal colour.
    EXPECT_EQ(s.pc.Attr(9, 45) == kHighlight, c.row == 9 && c.column == 45);
  }
}

TEST(Season2Editing, EndOfVegetables) {
  Season2Run s;
  // Two moves down reach KALE in row 11, the last of the three. The third finds no row to go to,
  // shows the message for one pause and keeps the cursor where it was, so the 44 lands in KALE's
  // plant date.
  s.pc.Keys("S1" + kKeyDown + kKeyDown + kKeyDown + "44");
  EXPECT_TRUE(s.Run().keysRanOut);
  EXPECT_EQ(s.log.RowAtBeeps(20), std::vector<std::string>{"End of vegetables"});
  EXPECT_EQ(s.pc.Row(20), std::string(80, ' '));
  EXPECT_TRUE(TextAt(s.pc, 11, 45, "44")) << "typing goes on in the last row";
  EXPECT_EQ(s.pc.link().pauses, 1);
}

// The table shows ten entries, in rows 9 to 18. Each entry is saved with its own plant date, 1001
// to 1012, so a row whose name and dates had scrolled apart would be noticed.
TEST(Season2Editing, ScrollingPastTenEntries) {
  std::vector<std::string> names;
  std::string saved;
  for (int i = 1; i <= 12; ++i) {
    names.push_back("V" + std::to_string(100 + i));
    saved += names.back() + "," + std::to_string(1000 + i) + ",\r\n";
  }
  auto keys = [](int downs, int ups) {
    std::string k;
    for (int i = 0; i < downs; ++i) k += kKeyDown;
    for (int i = 0; i < ups; ++i) k += kKeyUp;
    return k;
  };
  // Nine moves down reach row 18 without scrolling, and the tenth and eleventh each shift the list
  // by one. From entry 12 nine moves up reach entry 3 in the top row, with V103 still first; only
  // the tenth has to scroll back, to V102.
  const struct {
    std::string keys;
    const char* top;
    int highlightRow;
  } cases[] = {
      {keys(9, 0), "V101", 18},  {keys(10, 0), "V102", 18},
      {keys(11, 0), "V103", 18}, {keys(12, 0), "V103", 18},  // past the last: "End of vegetables"
      {keys(11, 9), "V103", 9},  {keys(11, 10), "V102", 9},  // up at the top row scrolls back
      {keys(11, 11), "V101", 9},
  };
  for (const auto& c : cases) {
    Season2Run s(names);
    s.pc.WriteFile("G1.WHN", saved);
    s.pc.Keys("S1" + c.keys);
    EXPECT_TRUE(s.Run().keysRanOut);
    EXPECT_TRUE(TextAt(s.pc, 9, 1, c.top)) << c.keys.size() / 2;
    // The number in the top name gives the expected last row and the expected date. With V103 on
    // top, row 18 must be V112, and a highlight in row 18 means entry 3 + 18 - 9 = 12, saved as
    // 1012.
    const int top = std::stoi(std::string(c.top).substr(1)) - 100;
    EXPECT_TRUE(TextAt(s.pc, 18, 1, "V" + std::to_string(100 + top + 9))) << c.keys.size() / 2;
    EXPECT_EQ(s.pc.Attr(c.highlightRow, 45), kHighlight) << c.keys.size() / 2;
    // The highlighted cell is the plant date of its entry.
    const int entry = top + c.highlightRow - 9;
    EXPECT_TRUE(TextAt(s.pc, c.highlightRow, 45, std::to_string(1000 + entry))) << c.keys.size() / 2;
  }
}

TEST(Season2Editing, HelpStartsTheScreenAgainFromTheFirstEntry) {
  std::vector<std::string> names;
  for (int i = 1; i <= 12; ++i) names.push_back("V" + std::to_string(100 + i));
  Season2Run s(names);
  // Eleven moves down put V112 in row 18, with V103 on top. The 42 is typed there and not yet
  // stored when the question mark opens the help.
  std::string keys = "S1";
  for (int i = 0; i < 11; ++i) keys += kKeyDown;
  s.pc.Keys(keys + "42?");
  s.pc.Line("");  // the help's closing prompt
  EXPECT_TRUE(s.Run().keysRanOut);
  ExpectScreen(s.ScreenWith("Help about CH"), R"(
Help about CH
Press ENTER to continue?
)");
  EXPECT_TRUE(TextAt(s.pc, 9, 1, "V101"));
  EXPECT_TRUE(TextAt(s.pc, 18, 1, "V110"));
  EXPECT_TRUE(TextAt(s.pc, 18, 45, "    ")) << "what was typed is dropped";
}

// --- leaving and saving ---------------------------------------------------------------------

TEST(Season2Leaving, TheDatesFileIsWrittenOnlyAfterTheEditingScreen) {
  // The leading 1 in "1515" is the menu choice and the 515 after it is the date for BEANS. CORN
  // was not touched and is written with zeros, while KALE, which has no chart entry, is written
  // with empty fields.
  const std::string written = "BEANS,0515,0715\r\nCORN,0,0\r\nKALE,,\r\n";
  const struct {
    const char* how;
    std::string keys;
    const char* file;  // nullptr: not written
  } cases[] = {
      {"ENTER on the closing screen", "1515" + kEnterKey + kEsc + kEnterKey, written.c_str()},
      {"ESC on the closing screen", "1515" + kEnterKey + kEsc + kEsc, written.c_str()},
      {"3 after the editing screen", "1515" + kEnterKey + "/3" + kEnterKey, written.c_str()},
      {"MORE, then leaving", "1515" + kEnterKey + kEsc + "MORE" + kEnterKey + "3" + kEnterKey, written.c_str()},
      {"the editing screen without typing", "1/3" + kEnterKey, "BEANS,0,0\r\nCORN,0,0\r\nKALE,,\r\n"},
      {"! in the editing screen", "1515" + kEnterKey + "!", nullptr},
      {"! on the closing screen", "1515" + kEnterKey + kEsc + "!" + kEnterKey, nullptr},
      {"3 without the editing screen", "3" + kEnterKey, nullptr},
      {"ESC at the menu", kEsc + kEnterKey, nullptr},
      {"! at the menu", "!", nullptr},
  };
  // A slash leaves the table for the menu, and ESC leaves it for the closing screen. MORE there
  // leads back to the menu: in the table the 3 that follows would be taken as a date and the run
  // would not reach MAIN. An exclamation mark leaves without saving, even after a date was stored.
  for (const auto& c : cases) {
    Season2Run s;
    s.pc.Keys("S" + c.keys);
    const RunResult r = s.Run();
    EXPECT_EQ(r.target, "MAIN") << c.how;
    EXPECT_EQ(s.pc.FileExists("G1.WHN"), c.file != nullptr) << c.how;
    if (c.file) {
      EXPECT_EQ(s.pc.ReadFile("G1.WHN"), c.file) << c.how;
    }
    EXPECT_TRUE(TextAt(s.pc, 1, 1, "Returning to MAIN MENU ")) << c.how;
  }
}

TEST(Season2Leaving, ClosingScreen) {
  Season2Run s;
  s.pc.Keys("S1" + kEsc + kEnterKey);
  EXPECT_EQ(s.Run().target, "MAIN");
  ExpectScreen(s.ScreenWith("Type   MORE"), R"(









Type   MORE  and press ENTER
If you meant to make more changes
to what you were just entering.

Just press ENTER if you want
to return to the MAIN MENU
?
)");
  EXPECT_TRUE(s.pc.FileExists("G1.WHN"));
}

TEST(Season2Leaving, AVegetableNoLongerChosenIsKept) {
  // The table lists the chosen vegetables first and then the names found only in the dates file,
  // so OLDVEG comes second although the file has it first. The file is written back in table
  // order. Typing 1 gives 0001, and with 0 days to harvest and month 0 left alone the harvest is
  // 0001 too.
  Season2Run s({"BEANS"});
  s.pc.WriteFile("G1.WHN", "OLDVEG,0301,0401\r\nBEANS,0415,0615\r\n");
  s.pc.Keys("S1" + kKeyDown + "1" + kEnterKey + kEsc + kEnterKey);
  EXPECT_EQ(s.Run().target, "MAIN");
  // Looks at the first screen with the table, before the 1 is typed, to see the dates as they were
  // read.
  EXPECT_TRUE(TextAt(s.ScreenWith("Your Dates"), 10, 1, "OLDVEG                             0        0301      0401"));
  EXPECT_EQ(s.pc.ReadFile("G1.WHN"), "BEANS,0415,0615\r\nOLDVEG,0001,0001\r\n");
}

TEST(Season2Leaving, AFailedSaveKeepsTheOldFile) {
  for (DiskFault fault : {DiskFault::WriteProtected, DiskFault::Full}) {
    Season2Run s;
    s.pc.WriteFile("G1.WHN", "BEANS,0401,0531\r\n");
    s.pc.pc().disk.SetFault(fault);
    // A date is stored first, so the new contents would differ from the old file and an unchanged
    // file really shows that nothing was replaced.
    s.pc.Keys("S1515" + kEnterKey + kEsc + kEnterKey);
    EXPECT_EQ(s.Run().target, "MAIN");
    // The line break in front of the write-protect text requires it to start a row. The saving
    // message must be on that same screen, so the error appears while the save is still announced.
    const std::string told = fault == DiskFault::Full ? "A NEW DISK" : "\nWRITE PROTECTED ";
    const int at = s.log.Find(told);
    ASSERT_GE(at, 0);
    EXPECT_NE(s.log.screens[static_cast<std::size_t>(at)].find("\nSAVING PLANTING/HARVEST DATES   "),
              std::string::npos);
    EXPECT_EQ(s.pc.ReadFile("G1.WHN"), "BEANS,0401,0531\r\n");
  }
}

TEST(Season2Leaving, ASaveTheTrapPassesQuietlyIsStillShownAsFailed) {
  // The diskette is taken out under the closing screen: the save fails with
  // a code SEASON2's trap has no message for.
  Season2Run s;
  s.pc.WriteFile("G1.WHN", "BEANS,0401,0531\r\n");
  s.pc.Keys("S1515" + kEnterKey + kEsc);
  const std::string disk = s.pc.config().diskDir;
  // The directory is renamed once the closing screen is visible, so everything before it still
  // runs with the disk present. The renamed directory also serves as the flag that this was done,
  // because the closing screen may be flushed more than once.
  s.log.onFlush = [&] {
    if (s.pc.Screen().find("Type   MORE") != std::string::npos && !std::filesystem::exists(disk + ".out"))
      std::filesystem::rename(disk, disk + ".out");
  };
  s.pc.Line("");
  const RunResult r = s.Run();
  // The directory goes back under its old name before the file is read below.
  std::filesystem::rename(disk + ".out", disk);
  EXPECT_EQ(r.target, "MAIN");
  EXPECT_TRUE(TextAt(s.ScreenWith("DISK ERROR"), 24, 1, "DISK ERROR, NOT SAVED")) << "the failed save was silent";
  EXPECT_EQ(s.pc.ReadFile("G1.WHN"), "BEANS,0401,0531\r\n");
}

TEST(Season2Leaving, EscapeBeforeTheTableIsLoaded) {
  // MORE goes back to the question being asked: the garden's dates are not
  // read yet, so there is no table to go back to.
  {
    Season2Run s({"BEANS"}, 0);
    s.pc.WriteFile("G1.WHN", "BEANS,0401,0531\r\n");
    // After MORE the same question must be open again: the S that follows is taken as the season,
    // and after the second round the 3 is taken as the region and the 1 as the menu choice. The
    // second MORE is in lower case and works as well.
    s.pc.Keys(kEsc + "MORE" + kEnterKey);        // at the season prompt
    s.pc.Keys("S" + kEsc + "more" + kEnterKey);  // at the region prompt
    s.pc.Keys("31");
    EXPECT_TRUE(s.Run().keysRanOut);
    EXPECT_TRUE(TextAt(s.pc, 2, 10, "Region  3   Season S"));
    EXPECT_TRUE(TextAt(s.pc, 9, 1, "BEANS         0415      0601       60       0401      0531"));
  }
  // Leaving from there writes nothing.
  for (const std::string& keys : {kEsc + kEnterKey, "S" + kEsc + kEsc}) {
    Season2Run s({"BEANS"}, 0);
    s.pc.WriteFile("G1.WHN", "BEANS,0401,0531\r\n");
    s.pc.Keys(keys);
    EXPECT_EQ(s.Run().target, "MAIN");
    EXPECT_EQ(s.pc.ReadFile("G1.WHN"), "BEANS,0401,0531\r\n");
  }
}

TEST(Season2Leaving, AMissingMainAsksForSide1) {
  Season2Run s;
  s.pc.RemoveModule("MAIN");
  // The exclamation mark leaves for MAIN, which is missing. The empty line tries again and fails
  // the same way, and the second exclamation mark ends the run with no module to go to.
  s.pc.Keys("S!");
  s.pc.Line("");
  s.pc.Line("!");
  const RunResult r = s.Run();
  EXPECT_TRUE(r.stopped);
  ExpectScreen(s.pc, R"(
INSERT SIDE 1 DISK, PRESS RETURN
TO CONTINUE:? !
)");
}

// --- the printout --------------------------------------------------------------------------------

TEST(Season2Print, PrintsTheTable) {
  Season2Run s;
  s.pc.WriteFile("G1.WHN", "BEANS,0415,0615\r\n");
  // The x is any key other than the slash and passes the skip prompt; the empty line then starts
  // the print.
  s.pc.Keys("S2x");
  s.pc.Line("");
  EXPECT_TRUE(s.Run().keysRanOut);
  // Each vegetable row is filled up with blanks to 79 columns, so the number of trailing blanks
  // depends on the row: BEANS ends in column 58 and gets 21, CORN ends in 55 and gets 24, and KALE
  // ends in 36 and gets 43.
  EXPECT_EQ(s.pc.PrinterOutput(),
            "Working on garden:G1\r\n"
            "Region  3   Season S\r\n"
            "   \r\n"
            "             !    Suggested      !Suggested!YOUR DATES\r\n"
            "VEGTABLE     !  Planting Dates   ! Days to !  (MMDD)   \r\n"
            "  NAME       !     (MMDD)        ! Harvest !  Plant  ! Harvest\r\n"
            "             !  From   !  -To-   !         !  Date   !  Date   !\r\n"
            "-------------+---------+---------+---------+---------+---------+\r\n"
            "BEANS         0415      0601       60       0415      0615" +
                std::string(21, ' ') +
                "\r\n"
                "CORN          0501      0601       75       0         0" +
                std::string(24, ' ') +
                "\r\n"
                "KALE                               0" +
                std::string(43, ' ') + "\r\n");
  ExpectScreen(s.ScreenWith("Press  /  to skip print"), R"(




                        Press  /  to skip print
)");
  ExpectScreen(s.ScreenWith("Press ENTER to start print? "), R"(




                        Press F10 to interrupt print
                        Press ENTER to start print?
)");
  EXPECT_TRUE(TextAt(s.pc, 7, 25, "1 - Choose plant/harvest")) << "back at the menu";
}

TEST(Season2Print, SkippedInterruptedOrFailing) {
  {
    Season2Run s;
    s.pc.Keys("S2/");
    EXPECT_TRUE(s.Run().keysRanOut);
    EXPECT_EQ(s.pc.PrinterOutput(), "");
    EXPECT_TRUE(TextAt(s.pc, 7, 25, "1 - Choose plant/harvest"));
  }
  {
    // A key pressed while printing stops it after the line being printed.
    Season2Run s;
    s.pc.Keys("S2x");
    s.pc.Line("");
    // Queued behind the line that starts the print, so the key is already waiting when the first
    // vegetable is printed. BEANS is therefore finished and CORN is not begun.
    s.pc.Keys("z");
    EXPECT_TRUE(s.Run().keysRanOut);
    const std::string out = s.pc.PrinterOutput();
    EXPECT_NE(out.find("BEANS"), std::string::npos);
    EXPECT_EQ(out.find("CORN"), std::string::npos);
    EXPECT_TRUE(TextAt(s.pc, 7, 25, "1 - Choose plant/harvest"));
  }
  {
    // A printer that cannot be written stops the print quietly.
    Season2Run s;
    // A directory at the printer's path cannot be opened as a file for writing. The 1 queued below
    // must be read by the menu, so a prompt about the failure would swallow it and the editing
    // screen would not appear.
    std::filesystem::create_directory(s.pc.config().printer);
    s.pc.Keys("S2x");
    s.pc.Line("");
    s.pc.Keys("1");
    EXPECT_TRUE(s.Run().keysRanOut);
    EXPECT_TRUE(TextAt(s.pc, 1, 1, "Working on garden:G1")) << "the editing screen after the menu";
  }
  {
    Season2Run s;
    s.pc.Keys("S2?");
    s.pc.Line("");
    EXPECT_TRUE(s.Run().keysRanOut);
    EXPECT_GE(s.log.Find("Help about SL"), 0);
    EXPECT_TRUE(TextAt(s.pc, 5, 25, "Press  /  to skip print"));
  }
}

// --- with SEASON1 ------------------------------------------------------------------------------------

TEST(Season1AndSeason2, TheGardenTravelsInTheBlock) {
  // Both modules run on one machine, so the block and the files SEASON1 leaves are the ones
  // SEASON2 finds.
  HeadlessPc pc;
  pc.WriteFile("A:VEGWHEN3.GT", kRegion3Chart);
  pc.WriteFile("GNAME.GT", "G1\r\n");
  pc.WriteFile("G1.WHR", " 50 , 40 ,1, 1 , 3 , 4 \r\n");
  pc.WriteFile("G1.WHT", "BEANS, 6 , 3 , 60 ,Y\r\nPEAS, 4 , 1 , 80 , \r\n");
  pc.Line("");
  ASSERT_EQ(pc.Run("SEASON1", &Season1Module).target, "SEASON2");
  // One move down selects PEAS, where 402 is padded to 0402 and the chart's 60 days give 0602.
  // BEANS is left alone and saved with zeros.
  pc.Keys("S1" + kKeyDown + "402" + kEnterKey + kEsc + kEnterKey);
  ASSERT_EQ(pc.Run("SEASON2", &Season2Module).target, "MAIN");
  EXPECT_EQ(pc.ReadFile("G1.WHN"), "BEANS,0,0\r\nPEAS,0402,0602\r\n");
}

}  // namespace
}  // namespace plot
