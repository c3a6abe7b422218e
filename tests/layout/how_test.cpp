#include "layout/how.h"

#include <filesystem>

#include "layout/plotsync.h"

#include "tests/layout/side_one.h"
#include "tests/support/module_test.h"

namespace plot {
namespace {

// Garden G1, 20 by 10 feet with rows along the length, and small charts.
// BEANS, CHARD and KALE: 18 inches between rows, group 0; PEAS the same in
// group 1; ASPARAGS a perennial. Pauses are counted in steps.
struct Garden {
  Garden() : pc(DisplayConfig::Colour, 1), log(pc) {
    pc.CopyDataFile("HELP.GT", "A:HELP.GT");
    pc.WriteFile("GNAME.GT", "G1\r\n");
    pc.WriteFile("G1.WHR", " 20 , 10 ,1, 1 , 3 , 4 \r\n");
    pc.WriteFile("VGLAYTAB.GT",
                 "BEANS,, 0 ,, 1 , 0 \r\n"
                 "CHARD,, 0 ,, 1 , 0 \r\n"
                 "KALE,, 0 ,, 1 , 0 \r\n"
                 "PEAS,, 1 ,, 1 , 0 \r\n"
                 "ASPARAGS,, 0 ,Y, 1 , 0 \r\n");
    pc.WriteFile("VGDIMTAB.GT",
                 "BEANS, 10 , 2 ,LB, 1 , 18 , 3 \r\n"
                 "CHARD, 10 , 1 ,OZ, 1 , 18 , 6 \r\n"
                 "KALE, 10 , 1 ,OZ, 1 , 18 , 12 \r\n"
                 "PEAS, 10 , 1 ,LB, 1 , 18 , 2 \r\n"
                 "ASPARAGS, 10 , 1 ,PL, 6 , 18 , 18 \r\n");
  }
  void Chosen(const std::string& records) { pc.WriteFile("G1.WHT", records); }
  // "Y" at a perennial's question, then its two corners.
  void PlaceByHand(const std::string& upperLeft, const std::string& lowerRight) {
    pc.Keys("Y");
    pc.Line(upperLeft);
    pc.Line(lowerRight);
  }
  RunResult Run() { return pc.Run("HOW", &HowModule); }
  std::string Layout() const { return pc.ReadFile("G1.HOW"); }
  // The first screen kept that shows the text ("" when none).
  std::string ScreenWith(const std::string& text) const {
    const int i = log.Find(text);
    return i < 0 ? std::string() : log.screens[static_cast<std::size_t>(i)];
  }
  bool Saw(const std::string& text) const { return log.Find(text) >= 0; }
  const std::string& Last() const { return log.screens.back(); }
  void Remove(const std::string& name) { std::filesystem::remove(std::filesystem::path(pc.config().diskDir) / name); }

  // Must stay declared before log: members are initialised in the order of declaration, and log is
  // built on pc.
  HeadlessPc pc;
  ScreenLog log;
};

const char* const kBeans = "BEANS, 3 , .6 , 30 , \r\n";
// Fields: x1, x2, y1, y2, rows. One row of 30 feet is longer than the garden's 20, so the bed gets
// 2 rows of 15, and 2 x 1.4994 = 2.9988 feet of depth.
const char* const kBeansBed = "BEANS, 0 , 15 , 0 , 2.9988 , 2 \r\n";

// --- a new layout ----------------------------------------------------------------------

TEST(How, TheWorkedExampleIsLaidOutAndSaved) {
  Garden g;
  g.Chosen(kBeans);
  const RunResult r = g.Run();
  EXPECT_TRUE(r.handedOver);
  EXPECT_EQ(r.target, "PLOTMENU");
  EXPECT_EQ(g.Layout(), kBeansBed);

  const int fresh = g.log.Find("This is a new garden");
  // ASSERT rather than EXPECT, because a negative index has to end the test before it is used as a
  // subscript. The other index checks follow the same pattern.
  ASSERT_GE(fresh, 0);
  ExpectScreen(g.log.screens[fresh], R"(
Working on garden:G1
This is a new garden,layout commencing
)");
  // The results under the loading line, then the leaving lines; no dot:
  // the first bed is stored without a search.
  ExpectScreen(g.Last(), R"(




    LOADING DATA...

Veg BEANS fits
SAVING NEW VALUES
RETURN TO HOW MENU
)");
  // 17 letters and 23 blanks make 40 columns, enough to wipe a longer line that stood there
  // before.
  EXPECT_TRUE(TextAt(g.Last(), 8, 1, "SAVING NEW VALUES" + std::string(23, ' ')));
  EXPECT_EQ(g.pc.link().pausedMicros, 1500 + 2500) << "the new-garden pause, then the pause to read the results";
  EXPECT_EQ(g.pc.machine().functionKeyLine, 0);
}

TEST(How, DotsShowEveryOverlapTestBeforeItsLine) {
  Garden g;
  g.Chosen("BEANS, 3 , .6 , 30 , \r\nCHARD, 3 , .3 , 30 , \r\nKALE, 3 , .3 , 30 , \r\n");
  EXPECT_EQ(g.Run().target, "PLOTMENU");
  // All three are in group 0, so beds are searched for, not stacked. CHARD meets BEANS at the
  // corner and moves half a foot below it, 2.9988 + .5 = 3.4988: two tests. KALE meets BEANS, then
  // CHARD, and is free at 6.4976 + .5 = 6.9976: three tests, ending at 9.9964, just inside the 10
  // feet.
  EXPECT_EQ(g.Layout(), std::string(kBeansBed) + "CHARD, 0 , 15 , 3.4988 , 6.4976 , 2 \r\n" +
                            "KALE, 0 , 15 , 6.9976 , 9.9964 , 2 \r\n");
  ExpectScreen(g.Last(), R"(




    LOADING DATA...

Veg BEANS fits
..
Veg CHARD fits
...
Veg KALE fits
SAVING NEW VALUES
RETURN TO HOW MENU
)");
}

TEST(How, StackingAndSkippedVegetables) {
  Garden g;
  // PEAS, group 1, is stacked under BEANS; KOHLRABI is in neither chart;
  // too little of LETTUCE is chosen to count.
  g.Chosen("KOHLRABI, 1 , 1 , 12 , \r\nBEANS, 3 , .6 , 30 , \r\nLETTUCE, 0 , 0 , .05 , \r\nPEAS, 3 , .3 , 30 , \r\n");
  g.pc.Line("");  // a vegetable was skipped: ENTER after reading which
  EXPECT_EQ(g.Run().target, "PLOTMENU");
  EXPECT_EQ(g.Layout(), std::string(kBeansBed) + "PEAS, 0 , 15 , 2.9988 , 5.9976 , 2 \r\n");
  ExpectScreen(g.Last(), R"(




    LOADING DATA...
KOHLRABI IS TOO LONG, SKIPPED

Veg BEANS fits
.
Veg PEAS fits
SAVING NEW VALUES
KOHLRABI IS TOO LONG, SKIPPED
Press ENTER to continue?
RETURN TO HOW MENU
)");
}

TEST(How, WhenAVegetableIsSkippedTheLinesWaitForEnter) {
  const char* const kSkipped = "KOHLRABI, 1 , 1 , 12 , \r\nBEANS, 3 , .6 , 30 , \r\n";
  {
    // No answer yet: the module waits, the lines on the screen.
    Garden g;
    g.Chosen(kSkipped);
    EXPECT_TRUE(g.Run().keysRanOut);
    EXPECT_EQ(g.Layout(), kBeansBed) << "saved before the wait";
    EXPECT_TRUE(TextAt(g.Last(), 6, 1, "KOHLRABI IS TOO LONG, SKIPPED"));
    EXPECT_TRUE(TextAt(g.Last(), 10, 1, "KOHLRABI IS TOO LONG, SKIPPED"));
    EXPECT_TRUE(TextAt(g.Last(), 11, 1, "Press ENTER to continue? "));
  }
  {
    // Help, then the same screen and prompt again.
    Garden g;
    g.Chosen(kSkipped);
    g.pc.Line("?");
    g.pc.Line("");  // the help's closing prompt
    EXPECT_TRUE(g.Run().keysRanOut);
    EXPECT_TRUE(g.Saw("HOW Menu: plan where each vegetable goes"));
    EXPECT_TRUE(TextAt(g.Last(), 6, 1, "KOHLRABI IS TOO LONG, SKIPPED"));
    EXPECT_TRUE(TextAt(g.Last(), 10, 1, "KOHLRABI IS TOO LONG, SKIPPED"));
    EXPECT_TRUE(TextAt(g.Last(), 11, 1, "Press ENTER to continue? "));
  }
  for (const std::string& answer : {std::string("!"), kEsc}) {
    Garden g;
    g.Chosen(kSkipped);
    g.pc.Line(answer);
    EXPECT_EQ(g.Run().target, "MAIN");
    EXPECT_EQ(g.Layout(), kBeansBed);
  }
}

TEST(How, TheSkippedVegetablesAreNamedAgainAboveTheWaitWhenTheirLinesHaveScrolledAway) {
  Garden g;
  // KOHLRABI is skipped while the beds are shaped; the twelve small KALE
  // beds that fit after it push its line off the top of the screen.
  std::string chosen = "KOHLRABI, 1 , 1 , 12 , \r\n";
  for (int i = 0; i < 12; ++i) chosen += "KALE, 1 , .1 , 2 , \r\n";
  chosen += "PEAS, 3 , .6 , 100 , \r\n";  // no room for it, skipped after the others
  g.Chosen(chosen);
  EXPECT_TRUE(g.Run().keysRanOut);
  const std::string& waiting = g.Last();
  EXPECT_TRUE(TextAt(waiting, 21, 1, "SAVING NEW VALUES"));
  EXPECT_TRUE(TextAt(waiting, 22, 1, "KOHLRABI IS TOO LONG, SKIPPED "));
  EXPECT_TRUE(TextAt(waiting, 23, 1, "Veg PEAS wont fit, skipped "));
  EXPECT_TRUE(TextAt(waiting, 24, 1, "Press ENTER to continue? "));
  EXPECT_EQ(g.log.BeepsSince(-1), 1) << "the lines come again without their beep";
}

TEST(How, EachRecordOfAVegetableChosenTwiceGetsItsOwnBedAgainAfterPlotSync) {
  Garden g;
  g.Chosen("BEANS, 3 , .6 , 30 , \r\nBEANS, 1 , .1 , 5 , \r\n");
  EXPECT_EQ(g.Run().target, "PLOTMENU");
  const std::string twoBeds = std::string(kBeansBed) + "BEANS, 0 , 5 , 3 , 4.4994 , 1 \r\n";
  EXPECT_EQ(g.Layout(), twoBeds);
  EXPECT_FALSE(g.Saw("TOO LONG"));

  // PLOTSYNC writes one record per bed; the next layout takes both again.
  EXPECT_EQ(g.pc.Run("PLOTSYNC", &PlotSyncModule).target, "MAIN");
  EXPECT_EQ(g.pc.ReadFile("G1.WHT"), "BEANS, 4 , .6 , 30 ,N\r\nBEANS, 1 , .1 , 5 ,N\r\n");
  g.pc.Keys("N");  // recompute
  EXPECT_EQ(g.Run().target, "PLOTMENU");
  EXPECT_EQ(g.Layout(), twoBeds);
  EXPECT_FALSE(g.Saw("TOO LONG"));
}

TEST(How, ABedWithoutRoomIsSkippedWithABeep) {
  Garden g;
  // 100 feet: 5 rows of 20 leave no foot across, 6 rows of 16.7 find no
  // place under the first bed, 7 rows are deeper than the garden.
  g.Chosen("BEANS, 3 , .6 , 30 , \r\nCHARD, 3 , .6 , 100 , \r\n");
  g.pc.Line("");
  EXPECT_EQ(g.Run().target, "PLOTMENU");
  EXPECT_EQ(g.Layout(), kBeansBed);
  ExpectScreen(g.ScreenWith("Press ENTER to continue"), R"(




    LOADING DATA...

Veg BEANS fits
.
Veg CHARD wont fit, skipped
SAVING NEW VALUES
Veg CHARD wont fit, skipped
Press ENTER to continue?
)");
  const int skipped = g.log.Find("Veg CHARD wont fit, skipped");
  ASSERT_GE(skipped, 0);
  EXPECT_TRUE(TextAt(g.log.screens[skipped], 8, 1, "."));
  EXPECT_TRUE(TextAt(g.log.screens[skipped], 9, 1, "Veg CHARD wont fit, skipped "));
  EXPECT_EQ(g.log.BeepsSince(-1), 1);
}

TEST(How, RowsAlongTheWidthTurnTheGarden) {
  Garden g;
  // Row direction 2 swaps the sides, so the module again works with 20 feet along the rows.
  // Unswapped, 10 feet would force 3 rows of 10 and a different bed.
  g.pc.WriteFile("G1.WHR", " 10 , 20 ,2, 1 , 3 , 4 \r\n");
  g.Chosen(kBeans);
  EXPECT_EQ(g.Run().target, "PLOTMENU");
  EXPECT_EQ(g.Layout(), kBeansBed);
}

// --- an earlier layout ------------------------------------------------------------------

TEST(How, OnlyCapitalYKeepsTheEarlierLayout) {
  const std::string earlier = "BEANS, 1 , 16 , 1 , 3.9988 , 2 \r\n";
  const struct {
    std::string key;
    const char* target;
    bool kept;
  } cases[] = {{"Y", "PLOTMENU", true},  {"y", "PLOTMENU", false}, {"N", "PLOTMENU", false},
               {"x", "PLOTMENU", false}, {"!", "MAIN", true},      {kEsc, "MAIN", true}};
  for (const auto& c : cases) {
    Garden g;
    g.Chosen(kBeans);
    g.pc.WriteFile("G1.HOW", earlier);
    g.pc.Keys(c.key);
    const RunResult r = g.Run();
    EXPECT_EQ(r.target, c.target) << c.key;
    EXPECT_EQ(g.Layout(), c.kept ? earlier : kBeansBed) << c.key;
    ExpectScreen(g.ScreenWith("We did a Layout in a previous session"), R"(
Working on garden:G1
We did a Layout in a previous session
Press a   Y  to keey your previous one
          N  to recompute the layout
)");
    if (c.key == "Y") {
      EXPECT_TRUE(TextAt(g.pc, 5, 1, "RETURN TO HOW MENU "));
    }
    if (std::string(c.target) == "MAIN") {
      EXPECT_TRUE(TextAt(g.pc, 23, 1, "RETURNING TO MAIN MENU    ")) << c.key;
    }
  }
}

TEST(How, HelpAtTheQuestionAsksItAgain) {
  Garden g;
  g.Chosen(kBeans);
  g.pc.WriteFile("G1.HOW", kBeansBed);
  g.pc.Keys("?");
  g.pc.Line("");  // the help's closing prompt
  g.pc.Keys("Y");
  EXPECT_EQ(g.Run().target, "PLOTMENU");
  const int help = g.log.Find("Press ENTER? ");
  ASSERT_GE(help, 0);
  EXPECT_GE(g.log.Find("Press Y (a capital Y) to keep it as it is"), 0);
  // The search starts after the help screen, because the question asked before the help contains
  // the same words.
  EXPECT_GE(g.log.Find("N  to recompute the layout", help + 1), 0) << "asked again after the help";
}

TEST(How, AnUnplacedFirstBedMeansANewGarden) {
  Garden g;
  g.Chosen(kBeans);
  // A bed that was shaped but not placed is stored like this: its width in x1, its depth in y1,
  // and 0 in x2 and y2. No key is queued, since the question about an earlier layout must not come
  // up.
  g.pc.WriteFile("G1.HOW", "BEANS, 15 , 0 , 2.9988 , 0 , 2 \r\n");
  EXPECT_EQ(g.Run().target, "PLOTMENU");
  EXPECT_TRUE(g.Saw("This is a new garden,layout commencing"));
  EXPECT_EQ(g.Layout(), kBeansBed);
}

TEST(How, FiftyEarlierBedsAreReadQuietlyAndMoreAreCut) {
  for (int beds : {50, 51}) {
    Garden g;
    g.Chosen(kBeans);
    std::string file;
    // The 1 in x2 makes the first bed a placed one, so the question appears and takes the queued
    // Y.
    for (int i = 1; i <= beds; ++i) file += "V" + std::to_string(i) + ", 0 , 1 , 0 , 1 , 1 \r\n";
    g.pc.WriteFile("G1.HOW", file);
    g.pc.Keys("Y");
    EXPECT_EQ(g.Run().target, "PLOTMENU") << beds;
    if (beds == 50) {
      EXPECT_FALSE(g.Saw("MORE THAN")) << beds;
    } else {
      ExpectScreen(g.ScreenWith("MORE THAN"), R"(
MORE THAN  50  VEGS
FIRST  50  USED
)");
    }
    // Y leaves without writing, so the 51st record stays in the file although it was cut from the
    // table.
    EXPECT_EQ(g.Layout(), file) << "kept";
  }
}

// --- no vegetables, no garden, no chart ------------------------------------------------------

TEST(How, WithoutChosenVegetablesTheLayoutIsNone) {
  // A missing file and a file whose vegetables all have less than .1 row feet must end the same
  // way.
  for (bool file : {false, true}) {
    Garden g;
    if (file) g.Chosen("BEANS, 0 , 0 , 0 , \r\nPEAS, 0 , 0 , .09 , \r\n");
    EXPECT_EQ(g.Run().target, "PLOTMENU") << file;
    EXPECT_EQ(g.Layout(), "NONE, 900 , 900 , 900 , 900 , 0 \r\n");
    // The saving line, padded to column 40, covers the loading line.
    ExpectScreen(g.Last(), R"(


YOU HAVE NOT SELECTED ANY VEGETABLES
(OPTION 2)
SAVING NEW VALUES
RETURN TO HOW MENU
)");
  }
  // The next run asks whether to keep it.
  Garden g;
  // The 900 in x2 is not 0, so this record passes for an earlier layout although it holds no real
  // bed.
  g.pc.WriteFile("G1.HOW", "NONE, 900 , 900 , 900 , 900 , 0 \r\n");
  g.pc.Keys("Y");
  EXPECT_EQ(g.Run().target, "PLOTMENU");
  EXPECT_TRUE(g.Saw("We did a Layout in a previous session"));
}

TEST(How, NoGardenNoDimensionsOrNoChartLeaveForMainWithoutSaving) {
  const struct {
    const char* what;
    std::string gname, description;
    bool layoutChart;
    const char* line1;
    const char* line2;
  } cases[] = {
      {"no garden name", "", " 20 , 10 ,1, 1 , 3 , 4 \r\n", true, nullptr, nullptr},
      {"no description", "G1\r\n", "", true, "YOU HAVE NOT SPECIFIED YOUR", "GARDEN DIMENSIONS YET (OPTION 1)"},
      {"no width", "G1\r\n", " 20 , 0 ,1, 1 , 3 , 4 \r\n", true, "YOU HAVE NOT SPECIFIED YOUR",
       "GARDEN DIMENSIONS YET (OPTION 1)"},
      {"no layout chart", "G1\r\n", " 20 , 10 ,1, 1 , 3 , 4 \r\n", false, "SYSTEM ERROR, NO VEGCHART", "CALL HOTLINE"},
  };
  for (const auto& c : cases) {
    Garden g;
    g.Chosen(kBeans);
    g.pc.WriteFile("GNAME.GT", c.gname);
    if (c.description.empty()) g.Remove("G1.WHR");
    else g.pc.WriteFile("G1.WHR", c.description);
    if (!c.layoutChart) g.Remove("VGLAYTAB.GT");
    const RunResult r = g.Run();
    EXPECT_EQ(r.target, "MAIN") << c.what;
    EXPECT_FALSE(g.pc.FileExists("G1.HOW")) << c.what;
    EXPECT_TRUE(TextAt(g.pc, 23, 1, "RETURNING TO MAIN MENU    ")) << c.what;
    if (c.line1) {
      EXPECT_TRUE(TextAt(g.pc, 6, 1, std::string(c.line1) + " ")) << c.what;
      EXPECT_TRUE(TextAt(g.pc, 7, 1, std::string(c.line2) + " ")) << c.what;
    } else {
      EXPECT_EQ(g.log.BeepsSince(-1), 1) << c.what;
    }
  }
}

TEST(How, WithoutTheDimensionsChartRowsAreAHundredthOfAFootApart) {
  Garden g;
  g.Remove("VGDIMTAB.GT");
  g.Chosen("BEANS, 3 , .6 , 30 , \r\n");
  EXPECT_EQ(g.Run().target, "PLOTMENU");
  // 30 feet need 2 rows of 15; 0.02 feet deep is raised to half a foot.
  EXPECT_EQ(g.Layout(), "BEANS, 0 , 15 , 0 , .5 , 2 \r\n");
}

// --- the perennials ------------------------------------------------------------------------

const char* const kAsparagus = "ASPARAGS, 3 , 3 , 30 , \r\n";

TEST(HowPerennial, APlaceGivenByHandIsKeptAsTyped) {
  const struct {
    const char* upperLeft;
    const char* lowerRight;
    const char* bed;
  } cases[] = {
      {"0,0", "15,3", "ASPARAGS, 0 , 15 , 0 , 3 , 2 \r\n"},
      // Lower right first: stored as typed, sized by the differences.
      {"16,4", "1,1", "ASPARAGS, 16 , 1 , 4 , 1 , 2 \r\n"},
      {" 2 , 1 ", "14,6", "ASPARAGS, 2 , 14 , 1 , 6 , 3 \r\n"},
      // Lower right at the left edge: x2 = 0 would mean "not placed", so
      // the left and right corners are exchanged; the place and the rows of
      // its width stay.
      {"15,3", "0,0", "ASPARAGS, 0 , 15 , 3 , 0 , 2 \r\n"},
  };
  for (const auto& c : cases) {
    Garden g;
    g.Chosen(std::string(kAsparagus) + kBeans);
    g.PlaceByHand(c.upperLeft, c.lowerRight);
    EXPECT_EQ(g.Run().target, "PLOTMENU") << c.upperLeft;
    const std::string layout = g.Layout();
    EXPECT_EQ(layout.substr(0, layout.find('\n') + 1), c.bed) << c.upperLeft;
    EXPECT_FALSE(g.Saw("Veg ASPARAGS fits")) << "a bed placed by hand is not announced";
  }
}

TEST(HowPerennial, NoBedIsLaidOverAPerennialWhenTheNextOnesPlaceIsGivenUp) {
  Garden g;
  g.pc.WriteFile("VGLAYTAB.GT", "ASPARAGS,, 0 ,Y, 1 , 0 \r\nRHUBARB,, 0 ,Y, 1 , 0 \r\nBEANS,, 0 ,, 1 , 0 \r\n");
  g.pc.WriteFile("VGDIMTAB.GT",
                 "ASPARAGS, 10 , 1 ,PL, 6 , 18 , 18 \r\nRHUBARB, 10 , 1 ,PL, 6 , 18 , 18 \r\n"
                 "BEANS, 10 , 2 ,LB, 1 , 18 , 3 \r\n");
  g.Chosen("ASPARAGS, 1 , 1 , 10 , \r\nRHUBARB, 2 , 1 , 20 , \r\n" + std::string(kBeans));
  // ASPARAGS by hand at 0-10 x 0-2; RHUBARB typed 0,0 to 4,4, too small,
  // given up with ENTER.
  g.PlaceByHand("0,0", "10,2");
  g.PlaceByHand("0,0", "4,4");
  g.pc.Keys("\r");
  EXPECT_EQ(g.Run().target, "PLOTMENU");
  // RHUBARB, 4 feet wide in 5 rows, is searched: half a foot right of
  // ASPARAGS, not over it at the corner. BEANS finds no room for 15 feet
  // and goes under ASPARAGS in 3 rows of 10.
  EXPECT_EQ(g.Layout(),
            "ASPARAGS, 0 , 10 , 0 , 2 , 1 \r\n"
            "RHUBARB, 10.5 , 14.5 , 0 , 7.497 , 5 \r\n"
            "BEANS, 0 , 10 , 2 , 6.4982 , 3 \r\n");
}

TEST(HowPerennial, TheQuestionAndTheDialogueScreens) {
  Garden g;
  g.Chosen(std::string(kAsparagus) + kBeans);
  // A small y is accepted here, unlike at the question about an earlier layout.
  g.pc.Keys("y");
  g.pc.Line("0,0");
  g.pc.Line("15,3");
  EXPECT_EQ(g.Run().target, "PLOTMENU");
  ExpectScreen(g.ScreenWith("is a perennial"), R"(




    LOADING DATA...
Veg ASPARAGS is a perennial
Type a  Y  if you want to specify
its location:
)");
  // 30 row feet 1.4994 feet apart need 44.98 square feet: 44.
  ExpectScreen(g.ScreenWith("Enter the Lower Right Corner"), R"(

ASPARAGS needs an area of  44  feet
Enter the Upper Left Corner
of the location (X,Y) in feet:? 0,0
Enter the Lower Right Corner
of the location (X,Y) feet:?
)");
  // The perennial's bed is the last bed: BEANS, of the same width, goes under it.
  EXPECT_EQ(g.Layout(), "ASPARAGS, 0 , 15 , 0 , 3 , 2 \r\nBEANS, 0 , 15 , 3 , 5.9988 , 2 \r\n");
}

TEST(HowPerennial, OtherKeysLeaveItToTheLayout) {
  Garden g;
  g.Chosen(std::string(kAsparagus) + kBeans);
  g.pc.Keys("N");
  EXPECT_EQ(g.Run().target, "PLOTMENU");
  // Left to the layout, ASPARAGS is an ordinary first bed with the computed depth of 2.9988. BEANS
  // is then searched for and keeps half a foot away, where it would touch a perennial of the same
  // width placed by hand.
  EXPECT_EQ(g.Layout(), "ASPARAGS, 0 , 15 , 0 , 2.9988 , 2 \r\nBEANS, 0 , 15 , 3.4988 , 6.4976 , 2 \r\n");
}

TEST(HowPerennial, AnAnswerWithoutTwoNumbersIsAskedAgain) {
  Garden g;
  g.Chosen(kAsparagus);
  g.pc.Keys("Y");
  g.pc.Line("3");
  g.pc.Line("1,2,3");
  // 1E39 is too large for a single-precision number, so this answer fails by its value; the two
  // before it fail by their count.
  g.pc.Line("1E39,1");
  g.pc.Line("1,1");
  g.pc.Line("16,4");
  EXPECT_EQ(g.Run().target, "PLOTMENU");
  EXPECT_EQ(g.Layout(), "ASPARAGS, 1 , 16 , 1 , 4 , 2 \r\n");
  // A wrong count asks again on the next line; a number too large shows the
  // trap's line for a moment and asks again in the same place.
  const int illegal = g.log.Find("ILLEGAL, RE-ENTER 460 ");
  ASSERT_GE(illegal, 0);
  EXPECT_TRUE(TextAt(g.log.screens[illegal], 24, 1, "ILLEGAL, RE-ENTER 460 "));
  const int again = g.log.Find("of the location (X,Y) in feet:? ", illegal + 1);
  ASSERT_GE(again, 0);
  ExpectScreen(g.log.screens[again], R"(

ASPARAGS needs an area of  44  feet
Enter the Upper Left Corner
of the location (X,Y) in feet:? 3
of the location (X,Y) in feet:? 1,2,3
of the location (X,Y) in feet:?
)");
}

TEST(HowPerennial, EscapeWhileTypingCornersSavesAtOnce) {
  Garden g;
  // Two perennials: the first placed, the second left at ESC.
  g.pc.WriteFile("VGLAYTAB.GT", "ASPARAGS,, 0 ,Y, 1 , 0 \r\nRHUBARB,, 0 ,Y, 3 , 0 \r\nBEANS,, 0 ,, 1 , 0 \r\n");
  g.Chosen(std::string(kAsparagus) + "RHUBARB, 1 , 1 , 20 , \r\n" + kBeans);
  g.pc.Keys("Y");
  g.pc.Line("0,0");
  g.pc.Line("15,3");
  g.pc.Keys("Y");
  g.pc.Line(kEsc);
  EXPECT_EQ(g.Run().target, "MAIN");
  // The table is written as it stands, before any shaping: unplaced vegetables have four zero
  // corners and still carry the least rows from the chart, 3 for RHUBARB and 1 for BEANS.
  EXPECT_EQ(g.Layout(),
            "ASPARAGS, 0 , 15 , 0 , 3 , 2 \r\n"
            "RHUBARB, 0 , 0 , 0 , 0 , 3 \r\n"
            "BEANS, 0 , 0 , 0 , 0 , 1 \r\n");
  // RHUBARB is not in the dimensions chart: 20 feet 0.01 apart need no area.
  ExpectScreen(g.pc, R"(

RHUBARB needs an area of  0  feet
Enter the Upper Left Corner
of the location (X,Y) in feet:?
SAVING NEW VALUES

















RETURNING TO MAIN MENU
)");
}

TEST(HowPerennial, StopWhileTypingCornersLeavesTheFileAlone) {
  // Stop works in place of either number. Unlike ESC at the same prompt, it leaves without saving.
  for (const char* answer : {"!", "1,!"}) {
    Garden g;
    g.Chosen(std::string(kAsparagus) + kBeans);
    g.pc.WriteFile("G1.HOW", "OLD, 0 , 0 , 0 , 0 , 0 \r\n");  // unplaced: no question
    g.pc.Keys("Y");
    g.pc.Line(answer);
    EXPECT_EQ(g.Run().target, "MAIN") << answer;
    EXPECT_EQ(g.Layout(), "OLD, 0 , 0 , 0 , 0 , 0 \r\n") << answer;
  }
  // At the question itself no corner has been asked for yet, and here ESC leaves without saving
  // just as ! does.
  for (const std::string& key : {std::string("!"), kEsc}) {
    Garden g;
    g.Chosen(kAsparagus);
    g.pc.Keys(key);  // at the perennial question
    EXPECT_EQ(g.Run().target, "MAIN");
    EXPECT_FALSE(g.pc.FileExists("G1.HOW"));
  }
}

TEST(HowPerennial, HelpStartsTheDialogueAgain) {
  Garden g;
  g.Chosen(kAsparagus);
  g.pc.Keys("?");  // at the question
  g.pc.Line("");   // closing prompt of the help
  g.pc.Keys("Y");
  // This corner is dropped when help is asked for at the next prompt; the dialogue begins again at
  // the upper left, so the bed comes from the last two lines.
  g.pc.Line("0,0");
  g.pc.Line("?");  // at the lower right corner
  g.pc.Line("");
  g.pc.Line("2,2");
  g.pc.Line("17,5");
  EXPECT_EQ(g.Run().target, "PLOTMENU");
  EXPECT_EQ(g.Layout(), "ASPARAGS, 2 , 17 , 2 , 5 , 2 \r\n");
  const int firstHelp = g.log.Find("Perennials such as asparagus");
  ASSERT_GE(firstHelp, 0);
  EXPECT_GE(g.log.Find("Veg ASPARAGS is a perennial", firstHelp), 0) << "asked again";
  // The inner search finds the screen with the first typed corner, so the help shown earlier at
  // the question cannot match.
  const int secondHelp = g.log.Find("Perennials such as asparagus", g.log.Find("? 0,0"));
  ASSERT_GE(secondHelp, 0);
  const int again = g.log.Find("Enter the Upper Left Corner", secondHelp);
  ASSERT_GE(again, 0);
  ExpectScreen(g.log.screens[again], R"(

ASPARAGS needs an area of  44  feet
Enter the Upper Left Corner
of the location (X,Y) in feet:?
)");
}

TEST(HowPerennial, AnAreaTooSmallIsAskedAgainOrGivenUp) {
  {
    // "Y" re-enters; the second place is big enough.
    Garden g;
    g.Chosen(kAsparagus);
    g.pc.Keys("Y");
    g.pc.Line("0,0");
    // 5 x 5 = 25 square feet is less than the 44 needed, which brings up the question about a
    // larger area.
    g.pc.Line("5,5");
    g.pc.Keys("Y");
    g.pc.Line("0,0");
    g.pc.Line("15,3");
    EXPECT_EQ(g.Run().target, "PLOTMENU");
    EXPECT_EQ(g.Layout(), "ASPARAGS, 0 , 15 , 0 , 3 , 2 \r\n");
    const std::string small = g.ScreenWith("Need a larger area...");
    EXPECT_TRUE(TextAt(small, 15, 1, "Need a larger area... "));
    EXPECT_TRUE(TextAt(small, 16, 1, "Y to re-enter, press ENTER to "));
    EXPECT_TRUE(TextAt(small, 17, 1, "ignore this perenial "));
  }
  {
    // ENTER gives the place up: the layout places it, starting from the
    // rows of the given width (30 / 5 + 0.5: 6 rows).
    Garden g;
    g.Chosen(kAsparagus);
    g.pc.Keys("Y");
    g.pc.Line("0,0");
    g.pc.Line("5,5");
    g.pc.Keys("\r");
    EXPECT_EQ(g.Run().target, "PLOTMENU");
    // The typed width of 5 feet is kept, and 6 rows 1.4994 feet apart make it 8.9964 deep.
    EXPECT_EQ(g.Layout(), "ASPARAGS, 0 , 5 , 0 , 8.9964 , 6 \r\n");
    EXPECT_TRUE(g.Saw("Veg ASPARAGS fits"));
  }
  {
    // ESC there saves the table as it stands.
    Garden g;
    g.Chosen(kAsparagus);
    g.pc.Keys("Y");
    g.pc.Line("0,0");
    g.pc.Line("5,5");
    g.pc.Keys(kEsc);
    EXPECT_EQ(g.Run().target, "MAIN");
    // The refused corners are already in the table, but the row count is still the chart's 1; the
    // 6 rows for this width appear only once the place is given up with ENTER.
    EXPECT_EQ(g.Layout(), "ASPARAGS, 0 , 5 , 0 , 5 , 1 \r\n");
  }
}

// --- saving and leaving ----------------------------------------------------------------------

TEST(How, AFailedSaveKeepsTheOldFileAndGoesBackToTheMenu) {
  Garden g;
  g.Chosen(kBeans);
  // Its zero corners count as unplaced, so the run gets to the save without a question that would
  // need a key.
  g.pc.WriteFile("G1.HOW", "OLD, 0 , 0 , 0 , 0 , 0 \r\n");
  g.pc.pc().disk.SetFault(DiskFault::WriteProtected);
  EXPECT_EQ(g.Run().target, "PLOTMENU");
  EXPECT_EQ(g.Layout(), "OLD, 0 , 0 , 0 , 0 , 0 \r\n");
  EXPECT_NE(g.Last().find("WRITE PROTECTED"), std::string::npos);
}

TEST(How, AMissingMenuModuleAsksForSideOneTwiceAndTriesAgain) {
  Garden g;
  g.Chosen(kBeans);
  g.pc.RemoveModule("PLOTMENU");
  // This ENTER is given while the module is still missing, so a second prompt has to follow.
  g.pc.Line("");  // the first prompt, on the screen as it is
  PutBackAtTheSideOnePrompt(g.pc, g.log, "PLOTMENU");
  EXPECT_EQ(g.Run().target, "PLOTMENU");
  const int first = g.log.Find("TO CONTINUE:? ");
  ASSERT_GE(first, 0);
  ExpectScreen(g.log.screens[first], R"(




    LOADING DATA...

Veg BEANS fits
SAVING NEW VALUES
RETURN TO HOW MENU
INSERT SIDE 1 DISK, PRESS RETURN
TO CONTINUE:?
)");
  const int second = g.log.Find("TO CONTINUE:? ", first + 1);
  ASSERT_GE(second, 0);
  // The repeated prompt stands alone at the top of a cleared screen, while the first was added
  // below the results.
  ExpectScreen(g.log.screens[second], R"(
INSERT SIDE 1 DISK, PRESS RETURN
TO CONTINUE:?
)");
}

TEST(How, StopAtTheSideOnePromptOfTheReturnToMainEndsTheSystem) {
  for (const std::string& answer : {std::string("!"), kEsc}) {
    Garden g;
    // Without a garden description the run heads for MAIN, and with that module missing as well it
    // has to stop at the disk prompt.
    g.Remove("G1.WHR");
    g.pc.RemoveModule("MAIN");
    g.pc.Line(answer);
    EXPECT_TRUE(g.Run().stopped) << answer;
    EXPECT_TRUE(g.Saw("INSERT SIDE 1 DISK, PRESS RETURN"));
  }
}

}  // namespace
}  // namespace plot
