#include "season/season2.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/basic_text.h"
#include "platform/host/headless.h"
#include "platform/keyboard.h"
#include "season/season1.h"
#include "season/season_handover.h"

namespace plot {
namespace {

const std::string kEnterKey = "\r";
const std::string kEsc = "\x1b";
const std::string kBack(1, kBackspace);

// The attribute of the highlight colour on the colour display: blue on white.
constexpr uint8_t kHighlight = 0x71;
constexpr uint8_t kNormal = 0x17;

const std::string kRegion3Chart =
    "BEANS,0415,0601,0720,0801, 60 \r\n"
    "CORN,0501,0601,,, 75 \r\n"
    "PEAS,0315,0415,0815,0901, 60 \r\n";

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
  explicit Season2Run(const std::vector<std::string>& names = {"BEANS", "CORN", "KALE"}, float region = 3)
      : block(BlockFor("G1", names, region)) {
    pc.CopyDataFile("HELP.GT", "A:HELP.GT");
    pc.WriteFile("A:VEGWHEN3.GT", kRegion3Chart);
  }
  RunResult Run() {
    const RunResult handed = pc.Run([this](Pc& p) { p.program.ChainWith("A:SEASON2.GT", block); });
    EXPECT_EQ(handed.target, "SEASON2");
    return pc.Run(&Season2Module);
  }
  // Keeps the screen of the first flush at which row holds text from column 1.
  void CatchRow(int row, const std::string& text, std::string* screen) {
    pc.link().onFlush = [this, row, text, screen] {
      if (screen->empty() && pc.Row(row).rfind(text, 0) == 0) *screen = pc.Screen();
    };
  }
  SeasonHandover block;
  HeadlessPc pc;
};

// The screen, row by row with trailing blanks dropped, against 25 lines.
void ExpectScreen(const std::string& screen, const std::string& expected) {
  auto rows = [](const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = text.rfind('\n', 0) == 0 ? 1 : 0;
    for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1) {
      std::string line = text.substr(from, at - from);
      line.erase(line.find_last_not_of(' ') + 1);
      lines.push_back(line);
    }
    return lines;
  };
  const std::vector<std::string> got = rows(screen);
  const std::vector<std::string> want = rows(expected);
  ASSERT_EQ(got.size(), 25u);
  ASSERT_EQ(want.size(), 25u);
  for (std::size_t i = 0; i < 25; ++i) EXPECT_EQ(got[i], want[i]) << "row " << i + 1;
}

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
         const SeasonHandover block = BlockFor("G1", {"BEANS"}, 3);
         pc.Run([&](Pc& p) { p.program.ChainWith("A:SEASON2.GT", block); });
         pc.Keys("!");
         pc.Run(&Season2Module);
       }},
  };
  for (const auto& c : cases) {
    HeadlessPc pc;
    c.before(pc);
    std::string shown;
    pc.link().onFlush = [&] {
      if (shown.empty() && pc.Row(1).rfind("INTERNAL ERROR 510 IN SEASON2", 0) == 0) shown = pc.Row(1);
    };
    const RunResult r = pc.Run(&Season2Module);
    EXPECT_EQ(r.target, "MAIN") << c.how;
    EXPECT_FALSE(shown.empty()) << c.how;
    EXPECT_EQ(pc.Text(1, 1, 23), "Returning to MAIN MENU ") << c.how;
  }
}

TEST(Season2Start, SeasonPrompt) {
  Season2Run s;
  std::string prompt, refusal;
  s.pc.link().onFlush = [&] {
    if (prompt.empty() && s.pc.Row(5).find("Enter an -S-") != std::string::npos) prompt = s.pc.Screen();
    if (refusal.empty() && s.pc.Row(23).rfind("F or S please", 0) == 0) {
      refusal = s.pc.Row(23);
      EXPECT_EQ(s.pc.Attr(23, 1), kHighlight);
    }
  };
  s.pc.Keys("x" + kKeyDown + "?");
  s.pc.Line("");      // the help's closing prompt
  s.pc.Keys("f1");    // a fall planting, then the editing screen
  const auto beeps = s.pc.machine().beepCount;
  EXPECT_TRUE(s.Run().keysRanOut);
  ASSERT_FALSE(prompt.empty());
  EXPECT_EQ(prompt.substr(4 * 81, 81),
            "                   Enter an -S- if you are doing a spring                       \n");
  EXPECT_EQ(prompt.substr(5 * 81, 81),
            "                   planting, or an -F- if a fall planting:                      \n");
  EXPECT_FALSE(refusal.empty());
  EXPECT_EQ(s.pc.machine().beepCount - beeps, 2u) << "one for the letter, one for the cursor key";
  EXPECT_EQ(s.pc.Text(2, 10, 20), "Region  3   Season F");
  EXPECT_EQ(s.pc.Text(9, 1, 28), "BEANS         0720      0801");
  EXPECT_EQ(s.pc.Text(10, 1, 20), "CORN                ") << "no fall dates for corn";
}

TEST(Season2Start, RegionPromptWhenTheGardenHasNone) {
  // Region 0 as a garden without a description gives it, and as the "!"
  // way out of SEASON1 leaves it (no region text at all).
  for (bool noText : {false, true}) {
    Season2Run s({"BEANS", "CORN"}, 0);
    if (noText) PutHandoverText(s.block.regionText, "");
    s.pc.WriteFile("A:VEGWHEN4.GT", "BEANS,0501,0520,0701,0715, 55 \r\n");
    std::string prompt, refusal;
    s.pc.link().onFlush = [&] {
      if (prompt.empty() && s.pc.Row(5).rfind("PLEASE SPECIFY", 0) == 0) prompt = s.pc.Screen();
      if (refusal.empty() && s.pc.Row(6).rfind("1 THRU 7 PLEASE", 0) == 0) refusal = s.pc.Row(6);
    };
    s.pc.Keys("S9a41");
    const auto beeps = s.pc.machine().beepCount;
    EXPECT_TRUE(s.Run().keysRanOut);
    ASSERT_FALSE(prompt.empty());
    const char* const want[] = {"", "", "YOU HAVE NOT SPECIFIED YOUR", "REGION YET (OPTION 1)",
                                "PLEASE SPECIFY A REGION NOW(1-7):", ""};
    for (int i = 0; i < 6; ++i) {
      std::string row = prompt.substr(static_cast<std::size_t>(81 * i), 80);
      row.erase(row.find_last_not_of(' ') + 1);
      EXPECT_EQ(row, want[i]) << "row " << i + 1;
    }
    EXPECT_FALSE(refusal.empty());
    EXPECT_EQ(s.pc.machine().beepCount - beeps, 2u);
    EXPECT_EQ(s.pc.Text(2, 10, 20), "Region  4   Season S");
    EXPECT_EQ(s.pc.Text(9, 1, 28), "BEANS         0501      0520") << "the chart of region 4";
  }
}

TEST(Season2Start, TheRegionMessageIsBlankedOverElevenColumns) {
  Season2Run s({"BEANS"}, 0);
  s.pc.Keys("S8");
  EXPECT_TRUE(s.Run().keysRanOut);
  EXPECT_EQ(s.pc.Text(6, 1, 16), "           EASE ");
}

TEST(Season2Start, NoVegetables) {
  {
    // Zero names (the "!" way out of SEASON1) and no dates file.
    Season2Run s({}, 0);
    s.pc.Keys("S5");
    EXPECT_EQ(s.Run().target, "MAIN");
  }
  {
    // With a dates file its vegetables are shown.
    Season2Run s({}, 0);
    s.pc.WriteFile("G1.WHN", "PEAS,0320,0519\r\nLEEKS,0401,\r\n");
    s.pc.WriteFile("A:VEGWHEN5.GT", "PEAS,0301,0401,,, 60 \r\n");
    s.pc.Keys("S51");
    EXPECT_TRUE(s.Run().keysRanOut);
    EXPECT_EQ(s.pc.Text(9, 1, 58), "PEAS          0301      0401       60       0320      0519");
    EXPECT_EQ(s.pc.Text(10, 1, 58), "LEEKS                              0        0401" + std::string(10, ' '));
  }
}

// --- the menu ------------------------------------------------------------------------------

TEST(Season2Menu, Screen) {
  Season2Run s;
  std::string refused;
  s.CatchRow(19, "Please enter 1 or 2 or 3", &refused);
  s.pc.Keys("Sx");
  EXPECT_TRUE(s.Run().keysRanOut);
  ASSERT_FALSE(refused.empty());
  ExpectScreen(refused, R"(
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
  EXPECT_EQ(s.pc.Row(19).substr(0, 24), std::string(24, ' '));
  EXPECT_EQ(s.pc.Text(20, 25, 31), "Press the number of your choice");
  EXPECT_EQ(s.pc.Text(13, 25, 31), "Press the number of your choice");
}

// --- the editing screen -----------------------------------------------------------------------

TEST(Season2Editing, Screen) {
  Season2Run s;
  s.pc.Keys("S1");
  EXPECT_TRUE(s.Run().keysRanOut);
  ExpectScreen(s.pc.Screen(), R"(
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
  EXPECT_EQ(s.pc.Attr(9, 45), kHighlight);
  EXPECT_EQ(s.pc.Attr(9, 46), kNormal);
  EXPECT_EQ(s.pc.Attr(9, 55), kNormal);
}

TEST(Season2Editing, TypedDatesAndTheirHarvestDates) {
  Season2Run s;
  s.pc.Keys("S1");
  s.pc.Keys("515" + kEnterKey);          // BEANS: 60 days
  s.pc.Keys(kKeyDown + "0" + kKeyDown);  // CORN: 0 plants nothing
  s.pc.Keys("1305" + kKeyUp);            // KALE: not in the chart, 0 days
  s.pc.Keys(kKeyRight + "7" + kKeyLeft); // CORN's harvest typed: computes nothing
  EXPECT_TRUE(s.Run().keysRanOut);
  EXPECT_EQ(s.pc.Text(9, 1, 58), "BEANS         0415      0601       60       0515      0715");
  EXPECT_EQ(s.pc.Text(10, 1, 58), "CORN          0501      0601       75       0000      0007");
  EXPECT_EQ(s.pc.Text(11, 1, 58), "KALE                               0        0105      0105");
  EXPECT_EQ(s.pc.Attr(10, 45), kHighlight) << "back on CORN's plant date";
  EXPECT_EQ(s.pc.Attr(10, 55), kNormal);
}

TEST(Season2Editing, TypingInACell) {
  Season2Run s;
  std::string typed;
  s.pc.link().onFlush = [&] {
    if (typed.empty() && s.pc.Text(9, 45, 3) == "123" && s.pc.Text(9, 46, 1) == "2") typed = s.pc.Text(9, 45, 11);
  };
  s.pc.Keys("S1");
  s.pc.Keys("12345");     // a fifth digit is refused
  s.pc.Keys(kBack + "x"); // a letter is refused
  const auto beeps = s.pc.machine().beepCount;
  EXPECT_TRUE(s.Run().keysRanOut);
  EXPECT_EQ(s.pc.machine().beepCount - beeps, 2u);
  EXPECT_EQ(s.pc.Text(9, 45, 10), "123       ");
  for (int column = 45; column <= 54; ++column) EXPECT_EQ(s.pc.Attr(9, column), kHighlight) << column;
  EXPECT_EQ(s.pc.Attr(9, 55), kNormal);

  // BACKSPACE on one character empties the cell; ENTER then stores nothing.
  Season2Run t;
  t.pc.Keys("S1");
  t.pc.Keys("4" + kBack + kBack + kEnterKey + kKeyRight + "9" + kBack + "8" + kEnterKey);
  EXPECT_TRUE(t.Run().keysRanOut);
  EXPECT_EQ(t.pc.Text(9, 45, 14), "0         0008");
}

TEST(Season2Editing, TheCursorStaysInTheTable) {
  const struct {
    std::string keys;
    int beeps, row, column;
  } cases[] = {
      {kKeyLeft, 1, 9, 45},
      {kKeyRight + kKeyRight, 1, 9, 55},
      {kKeyRight + kKeyUp, 1, 9, 45},  // up at the top beeps and goes back to the plant date
      {kKeyDown + kKeyDown + kKeyRight + kKeyDown, 1, 11, 45},  // past the last vegetable
      {kKeyDown + kKeyRight, 0, 10, 55},
  };
  for (const auto& c : cases) {
    Season2Run s({"BEANS", "CORN", "PEAS"});
    s.pc.Keys("S1" + c.keys);
    const auto beeps = s.pc.machine().beepCount;
    EXPECT_TRUE(s.Run().keysRanOut);
    EXPECT_EQ(s.pc.machine().beepCount - beeps, static_cast<unsigned>(c.beeps)) << c.row << "," << c.column;
    EXPECT_EQ(s.pc.Attr(c.row, c.column), kHighlight) << c.row << "," << c.column;
    EXPECT_EQ(s.pc.Attr(9, 45) == kHighlight, c.row == 9 && c.column == 45);
  }
}

TEST(Season2Editing, EndOfVegetables) {
  Season2Run s;
  std::string shown;
  s.CatchRow(20, "End of vegetables", &shown);
  s.pc.Keys("S1" + kKeyDown + kKeyDown + kKeyDown + "44");
  EXPECT_TRUE(s.Run().keysRanOut);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(s.pc.Row(20), std::string(80, ' '));
  EXPECT_EQ(s.pc.Text(11, 45, 2), "44") << "typing goes on in the last row";
  EXPECT_EQ(s.pc.link().pauses, 1);
}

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
  const struct {
    std::string keys;
    const char* top;
    int highlightRow;
  } cases[] = {
      {keys(9, 0), "V101", 18},
      {keys(10, 0), "V102", 18},
      {keys(11, 0), "V103", 18},
      {keys(12, 0), "V103", 18},   // past the last: "End of vegetables"
      {keys(11, 9), "V103", 9},
      {keys(11, 10), "V102", 9},  // up at the top row scrolls back
      {keys(11, 11), "V101", 9},
  };
  for (const auto& c : cases) {
    Season2Run s(names);
    s.pc.WriteFile("G1.WHN", saved);
    s.pc.Keys("S1" + c.keys);
    EXPECT_TRUE(s.Run().keysRanOut);
    EXPECT_EQ(s.pc.Text(9, 1, 4), c.top) << c.keys.size() / 2;
    const int top = std::stoi(std::string(c.top).substr(1)) - 100;
    EXPECT_EQ(s.pc.Text(18, 1, 4), "V" + std::to_string(100 + top + 9)) << c.keys.size() / 2;
    EXPECT_EQ(s.pc.Attr(c.highlightRow, 45), kHighlight) << c.keys.size() / 2;
    // The highlighted cell is the plant date of its entry.
    const int entry = top + c.highlightRow - 9;
    EXPECT_EQ(s.pc.Text(c.highlightRow, 45, 4), std::to_string(1000 + entry)) << c.keys.size() / 2;
  }
}

TEST(Season2Editing, HelpStartsTheScreenAgainFromTheFirstEntry) {
  std::vector<std::string> names;
  for (int i = 1; i <= 12; ++i) names.push_back("V" + std::to_string(100 + i));
  Season2Run s(names);
  std::string help;
  s.CatchRow(1, "Move the highlighted cell", &help);
  std::string keys = "S1";
  for (int i = 0; i < 11; ++i) keys += kKeyDown;
  s.pc.Keys(keys + "42?");
  s.pc.Line("");  // the help's closing prompt
  EXPECT_TRUE(s.Run().keysRanOut);
  EXPECT_FALSE(help.empty());
  EXPECT_EQ(s.pc.Text(9, 1, 4), "V101");
  EXPECT_EQ(s.pc.Text(20, 1, 4), "    ");
  EXPECT_EQ(s.pc.Text(11, 45, 4), "    ") << "what was typed is dropped";
}

// --- leaving and saving ---------------------------------------------------------------------

TEST(Season2Leaving, TheDatesFileIsWrittenOnlyAfterTheEditingScreen) {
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
  for (const auto& c : cases) {
    Season2Run s;
    s.pc.Keys("S" + c.keys);
    const RunResult r = s.Run();
    EXPECT_EQ(r.target, "MAIN") << c.how;
    EXPECT_EQ(s.pc.FileExists("G1.WHN"), c.file != nullptr) << c.how;
    if (c.file) {
      EXPECT_EQ(s.pc.ReadFile("G1.WHN"), c.file) << c.how;
    }
    EXPECT_EQ(s.pc.Text(1, 1, 23), "Returning to MAIN MENU ") << c.how;
  }
}

TEST(Season2Leaving, ClosingScreen) {
  Season2Run s;
  std::string closing;
  s.CatchRow(10, "Type   MORE", &closing);
  s.pc.Keys("S1" + kEsc + kEnterKey);
  EXPECT_EQ(s.Run().target, "MAIN");
  ExpectScreen(closing, R"(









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
  Season2Run s({"BEANS"});
  s.pc.WriteFile("G1.WHN", "OLDVEG,0301,0401\r\nBEANS,0415,0615\r\n");
  s.pc.Keys("S1" + kKeyDown + "1" + kEnterKey + kEsc + kEnterKey);
  std::string shown;
  s.CatchRow(10, "OLDVEG", &shown);
  EXPECT_EQ(s.Run().target, "MAIN");
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(s.pc.ReadFile("G1.WHN"), "BEANS,0415,0615\r\nOLDVEG,0001,0001\r\n");
}

TEST(Season2Leaving, AFailedSaveKeepsTheOldFile) {
  for (DiskFault fault : {DiskFault::WriteProtected, DiskFault::Full}) {
    Season2Run s;
    s.pc.WriteFile("G1.WHN", "BEANS,0401,0531\r\n");
    s.pc.pc().disk.SetFault(fault);
    bool told = false, saving = false;
    s.pc.link().onFlush = [&] {
      told = told || s.pc.Row(24).rfind("WRITE PROTECTED", 0) == 0 || s.pc.Screen().find("A NEW DISK") != std::string::npos;
      saving = saving || s.pc.Screen().find("\nSAVING PLANTING/HARVEST DATES   ") != std::string::npos;
    };
    s.pc.Keys("S1515" + kEnterKey + kEsc + kEnterKey);
    EXPECT_EQ(s.Run().target, "MAIN");
    EXPECT_TRUE(told);
    EXPECT_TRUE(saving);
    EXPECT_EQ(s.pc.ReadFile("G1.WHN"), "BEANS,0401,0531\r\n");
  }
}

TEST(Season2Leaving, EscapeBeforeTheTableIsLoaded) {
  // MORE goes back to the question being asked: the garden's dates are not
  // read yet, so there is no table to go back to.
  {
    Season2Run s({"BEANS"}, 0);
    s.pc.WriteFile("G1.WHN", "BEANS,0401,0531\r\n");
    s.pc.Keys(kEsc + "MORE" + kEnterKey);        // at the season prompt
    s.pc.Keys("S" + kEsc + "more" + kEnterKey);  // at the region prompt
    s.pc.Keys("31");
    EXPECT_TRUE(s.Run().keysRanOut);
    EXPECT_EQ(s.pc.Text(2, 10, 20), "Region  3   Season S");
    EXPECT_EQ(s.pc.Text(9, 1, 58), "BEANS         0415      0601       60       0401      0531");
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
  s.pc.Keys("S!");
  s.pc.Line("");
  s.pc.Line("!");
  const RunResult r = s.Run();
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(s.pc.Text(1, 1, 32), "INSERT SIDE 1 DISK, PRESS RETURN");
  EXPECT_EQ(s.pc.Text(2, 1, 15), "TO CONTINUE:? !");
}

// --- the printout --------------------------------------------------------------------------------

TEST(Season2Print, PrintsTheTable) {
  Season2Run s;
  s.pc.WriteFile("G1.WHN", "BEANS,0415,0615\r\n");
  std::string printScreen;
  s.CatchRow(6, std::string(24, ' ') + "Press ENTER to start print? ", &printScreen);
  s.pc.Keys("S2x");
  s.pc.Line("");
  EXPECT_TRUE(s.Run().keysRanOut);
  EXPECT_EQ(s.pc.PrinterOutput(),
            "Working on garden:G1\r\n"
            "Region  3   Season S\r\n"
            "   \r\n"
            "             !    Suggested      !Suggested!YOUR DATES\r\n"
            "VEGTABLE     !  Planting Dates   ! Days to !  (MMDD)   \r\n"
            "  NAME       !     (MMDD)        ! Harvest !  Plant  ! Harvest\r\n"
            "             !  From   !  -To-   !         !  Date   !  Date   !\r\n"
            "-------------+---------+---------+---------+---------+---------+\r\n"
            "BEANS         0415      0601       60       0415      0615" + std::string(21, ' ') + "\r\n"
            "CORN          0501      0601       75       0         0" + std::string(24, ' ') + "\r\n"
            "KALE                               0" + std::string(43, ' ') + "\r\n");
  ASSERT_FALSE(printScreen.empty());
  EXPECT_EQ(printScreen.substr(4 * 81, 81), std::string(24, ' ') + "Press F10 to interrupt print   " +
                                                std::string(25, ' ') + "\n");
  EXPECT_EQ(s.pc.Text(7, 25, 24), "1 - Choose plant/harvest") << "back at the menu";
}

TEST(Season2Print, SkippedInterruptedOrFailing) {
  {
    Season2Run s;
    s.pc.Keys("S2/");
    EXPECT_TRUE(s.Run().keysRanOut);
    EXPECT_EQ(s.pc.PrinterOutput(), "");
    EXPECT_EQ(s.pc.Text(7, 25, 24), "1 - Choose plant/harvest");
  }
  {
    // A key pressed while printing stops it after the line being printed.
    Season2Run s;
    s.pc.Keys("S2x");
    s.pc.Line("");
    s.pc.Keys("z");
    EXPECT_TRUE(s.Run().keysRanOut);
    const std::string out = s.pc.PrinterOutput();
    EXPECT_NE(out.find("BEANS"), std::string::npos);
    EXPECT_EQ(out.find("CORN"), std::string::npos);
    EXPECT_EQ(s.pc.Text(7, 25, 24), "1 - Choose plant/harvest");
  }
  {
    // A printer that cannot be written stops the print quietly.
    Season2Run s;
    std::filesystem::create_directory(s.pc.config().printer);
    s.pc.Keys("S2x");
    s.pc.Line("");
    s.pc.Keys("1");
    EXPECT_TRUE(s.Run().keysRanOut);
    EXPECT_EQ(s.pc.Text(1, 1, 20), "Working on garden:G1") << "the editing screen after the menu";
  }
  {
    Season2Run s;
    std::string help;
    s.CatchRow(1, "Here your work goes to the printer.", &help);
    s.pc.Keys("S2?");
    s.pc.Line("");
    EXPECT_TRUE(s.Run().keysRanOut);
    EXPECT_FALSE(help.empty());
    EXPECT_EQ(s.pc.Text(5, 25, 23), "Press  /  to skip print");
  }
}

// --- with SEASON1 ------------------------------------------------------------------------------------

TEST(Season1AndSeason2, TheGardenTravelsInTheBlock) {
  HeadlessPc pc;
  pc.CopyDataFile("HELP.GT", "A:HELP.GT");
  pc.WriteFile("A:VEGWHEN3.GT", kRegion3Chart);
  pc.WriteFile("GNAME.GT", "G1\r\n");
  pc.WriteFile("G1.WHR", " 50 , 40 ,1, 1 , 3 , 4 \r\n");
  pc.WriteFile("G1.WHT", "BEANS, 6 , 3 , 60 ,Y\r\nPEAS, 4 , 1 , 80 , \r\n");
  pc.Line("");
  ASSERT_EQ(pc.Run(&Season1Module).target, "SEASON2");
  pc.Keys("S1" + kKeyDown + "402" + kEnterKey + kEsc + kEnterKey);
  ASSERT_EQ(pc.Run(&Season2Module).target, "MAIN");
  EXPECT_EQ(pc.ReadFile("G1.WHN"), "BEANS,0,0\r\nPEAS,0402,0602\r\n");
}

}  // namespace
}  // namespace plot
