#include "layout/how.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/host/headless.h"
#include "platform/keyboard.h"

namespace plot {
namespace {

const std::string kEsc = "\x1b";

// Garden G1, 20 by 10 feet with rows along the length, and small charts.
// BEANS, CHARD and KALE: 18 inches between rows, group 0; PEAS the same in
// group 1; ASPARAGS a perennial.
struct Garden {
  Garden() {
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
    pc.link().onFlush = [this] { screens.push_back(pc.Screen()); };
  }
  void Chosen(const std::string& records) { pc.WriteFile("G1.WHT", records); }
  RunResult Run() { return pc.Run(&HowModule); }
  std::string Layout() const { return pc.ReadFile("G1.HOW"); }
  // The first screen seen at a flush that shows the text ("" when none).
  std::string ScreenWith(const std::string& text) const {
    for (const std::string& s : screens)
      if (s.find(text) != std::string::npos) return s;
    return {};
  }
  bool Saw(const std::string& text) const { return !ScreenWith(text).empty(); }
  void Remove(const std::string& name) { std::filesystem::remove(std::filesystem::path(pc.config().diskDir) / name); }

  HeadlessPc pc;
  std::vector<std::string> screens;
};

std::vector<std::string> Rows(const std::string& screen) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  for (std::size_t end; (end = screen.find('\n', start)) != std::string::npos; start = end + 1)
    rows.push_back(screen.substr(start, end - start));
  return rows;
}

std::string Start(const std::string& row, const std::string& expected) { return row.substr(0, expected.size()); }

const char* const kBeans = "BEANS, 3 , .6 , 30 , \r\n";
const char* const kBeansBed = "BEANS, 0 , 15 , 0 , 2.9988 , 2 \r\n";

// --- a new layout ----------------------------------------------------------------------

TEST(How, TheWorkedExampleIsLaidOutAndSaved) {
  Garden g;
  g.Chosen(kBeans);
  const RunResult r = g.Run();
  EXPECT_TRUE(r.handedOver);
  EXPECT_EQ(r.target, "PLOTMENU");
  EXPECT_EQ(g.Layout(), kBeansBed);

  const std::vector<std::string> first = Rows(g.ScreenWith("This is a new garden"));
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(Start(first[0], "Working on garden:G1 "), "Working on garden:G1 ");
  EXPECT_EQ(Start(first[1], "This is a new garden,layout commencing "), "This is a new garden,layout commencing ");
  // The last screen: the loading line under the results, then the leaving lines.
  const std::vector<std::string> last = Rows(g.screens.back());
  EXPECT_EQ(Start(last[4], "    LOADING DATA..."), "    LOADING DATA...");
  EXPECT_EQ(last[5], std::string(80, ' ')) << "the empty line before the message";
  EXPECT_EQ(Start(last[6], "Veg BEANS fits "), "Veg BEANS fits ");
  EXPECT_EQ(last[7], "SAVING NEW VALUES" + std::string(63, ' '));
  EXPECT_EQ(Start(last[8], "RETURN TO HOW MENU "), "RETURN TO HOW MENU ");
  EXPECT_EQ(g.pc.machine().functionKeyLine, 0);
}

TEST(How, DotsShowEveryOverlapTestBeforeItsLine) {
  Garden g;
  g.Chosen("BEANS, 3 , .6 , 30 , \r\nCHARD, 3 , .3 , 30 , \r\nKALE, 3 , .3 , 30 , \r\n");
  EXPECT_EQ(g.Run().target, "PLOTMENU");
  EXPECT_EQ(g.Layout(), std::string(kBeansBed) + "CHARD, 0 , 15 , 3.4988 , 6.4976 , 2 \r\n" +
                            "KALE, 0 , 15 , 6.9976 , 9.9964 , 2 \r\n");
  const std::vector<std::string> last = Rows(g.screens.back());
  EXPECT_EQ(Start(last[6], "Veg BEANS fits "), "Veg BEANS fits ");
  EXPECT_EQ(Start(last[7], ".. "), ".. ");
  EXPECT_EQ(Start(last[8], "Veg CHARD fits "), "Veg CHARD fits ");
  EXPECT_EQ(Start(last[9], "... "), "... ");
  EXPECT_EQ(Start(last[10], "Veg KALE fits "), "Veg KALE fits ");
}

TEST(How, StackingAndSkippedVegetables) {
  Garden g;
  // PEAS, group 1, is stacked under BEANS; KOHLRABI is in neither chart;
  // too little of LETTUCE is chosen to count; only the first BEANS gets the
  // charts' values.
  g.Chosen("KOHLRABI, 1 , 1 , 12 , \r\nBEANS, 3 , .6 , 30 , \r\nLETTUCE, 0 , 0 , .05 , \r\nPEAS, 3 , .3 , 30 , \r\n"
           "BEANS, 1 , .1 , 5 , \r\n");
  EXPECT_EQ(g.Run().target, "PLOTMENU");
  EXPECT_EQ(g.Layout(), std::string(kBeansBed) + "PEAS, 0 , 15 , 2.9988 , 5.9976 , 2 \r\n");
  const std::vector<std::string> last = Rows(g.screens.back());
  EXPECT_EQ(Start(last[5], "KOHLRABI IS TOO LONG, SKIPPED "), "KOHLRABI IS TOO LONG, SKIPPED ");
  EXPECT_EQ(Start(last[6], "BEANS IS TOO LONG, SKIPPED "), "BEANS IS TOO LONG, SKIPPED ");
}

TEST(How, ABedWithoutRoomIsSkippedWithABeep) {
  Garden g;
  // 100 feet: 5 rows of 20 leave no foot across, 6 rows of 16.7 find no
  // place under the first bed, 7 rows are deeper than the garden.
  g.Chosen("BEANS, 3 , .6 , 30 , \r\nCHARD, 3 , .6 , 100 , \r\n");
  const long beepsBefore = g.pc.machine().beepCount;
  EXPECT_EQ(g.Run().target, "PLOTMENU");
  EXPECT_EQ(g.Layout(), kBeansBed);
  EXPECT_TRUE(g.Saw("Veg CHARD wont fit, skipped"));
  EXPECT_EQ(g.pc.machine().beepCount - beepsBefore, 1);
}

TEST(How, RowsAlongTheWidthTurnTheGarden) {
  Garden g;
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
  } cases[] = {{"Y", "PLOTMENU", true}, {"y", "PLOTMENU", false}, {"N", "PLOTMENU", false},
               {"x", "PLOTMENU", false}, {"!", "MAIN", true},      {kEsc, "MAIN", true}};
  for (const auto& c : cases) {
    Garden g;
    g.Chosen(kBeans);
    g.pc.WriteFile("G1.HOW", earlier);
    g.pc.Keys(c.key);
    const RunResult r = g.Run();
    EXPECT_EQ(r.target, c.target) << c.key;
    EXPECT_EQ(g.Layout(), c.kept ? earlier : kBeansBed) << c.key;
    const std::vector<std::string> asked = Rows(g.ScreenWith("We did a Layout in a previous session"));
    ASSERT_GE(asked.size(), 4u) << c.key;
    EXPECT_EQ(Start(asked[0], "Working on garden:G1"), "Working on garden:G1");
    EXPECT_EQ(Start(asked[2], "Press a   Y  to keey your previous one "), "Press a   Y  to keey your previous one ");
    EXPECT_EQ(Start(asked[3], "          N  to recompute the layout "), "          N  to recompute the layout ");
    if (c.key == "Y") {
      EXPECT_EQ(Start(g.pc.Row(5), "RETURN TO HOW MENU"), "RETURN TO HOW MENU");
    }
    if (std::string(c.target) == "MAIN") {
      EXPECT_EQ(g.pc.Row(23).substr(0, 26), "RETURNING TO MAIN MENU    ") << c.key;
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
  const std::string help = g.ScreenWith("Press ENTER? ");
  EXPECT_NE(help.find("Press Y (a capital Y) to keep it as it is"), std::string::npos) << help;
  int asked = 0;
  for (const std::string& s : g.screens)
    if (s.find("N  to recompute the layout") != std::string::npos && s.find("Press ENTER? ") == std::string::npos)
      ++asked;
  EXPECT_GE(asked, 2);
}

TEST(How, AnUnplacedFirstBedMeansANewGarden) {
  Garden g;
  g.Chosen(kBeans);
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
    for (int i = 1; i <= beds; ++i) file += "V" + std::to_string(i) + ", 0 , 1 , 0 , 1 , 1 \r\n";
    g.pc.WriteFile("G1.HOW", file);
    g.pc.Keys("Y");
    EXPECT_EQ(g.Run().target, "PLOTMENU") << beds;
    const std::vector<std::string> notice = Rows(g.ScreenWith("MORE THAN"));
    if (beds == 50) {
      EXPECT_TRUE(notice.empty());
    } else {
      ASSERT_GE(notice.size(), 2u);
      EXPECT_EQ(Start(notice[0], "MORE THAN  50  VEGS "), "MORE THAN  50  VEGS ");
      EXPECT_EQ(Start(notice[1], "FIRST  50  USED "), "FIRST  50  USED ");
    }
    EXPECT_EQ(g.Layout(), file) << "kept";
  }
}

// --- no vegetables, no garden, no chart ------------------------------------------------------

TEST(How, WithoutChosenVegetablesTheLayoutIsNone) {
  for (bool file : {false, true}) {
    Garden g;
    if (file) g.Chosen("BEANS, 0 , 0 , 0 , \r\nPEAS, 0 , 0 , .09 , \r\n");
    EXPECT_EQ(g.Run().target, "PLOTMENU") << file;
    EXPECT_EQ(g.Layout(), "NONE, 900 , 900 , 900 , 900 , 0 \r\n");
    const std::vector<std::string> rows = Rows(g.screens.back());
    EXPECT_EQ(Start(rows[2], "YOU HAVE NOT SELECTED ANY VEGETABLES "), "YOU HAVE NOT SELECTED ANY VEGETABLES ");
    EXPECT_EQ(Start(rows[3], "(OPTION 2) "), "(OPTION 2) ");
    EXPECT_EQ(rows[4], "SAVING NEW VALUES" + std::string(63, ' ')) << "over the loading line";
    EXPECT_EQ(Start(rows[5], "RETURN TO HOW MENU "), "RETURN TO HOW MENU ");
  }
  // The next run asks whether to keep it.
  Garden g;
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
      {"no layout chart", "G1\r\n", " 20 , 10 ,1, 1 , 3 , 4 \r\n", false, "SYSTEM ERROR, NO VEGCHART",
       "CALL HOTLINE"},
  };
  for (const auto& c : cases) {
    Garden g;
    g.Chosen(kBeans);
    g.pc.WriteFile("GNAME.GT", c.gname);
    if (c.description.empty()) g.Remove("G1.WHR");
    else g.pc.WriteFile("G1.WHR", c.description);
    if (!c.layoutChart) g.Remove("VGLAYTAB.GT");
    const long beepsBefore = g.pc.machine().beepCount;
    const RunResult r = g.Run();
    EXPECT_EQ(r.target, "MAIN") << c.what;
    EXPECT_FALSE(g.pc.FileExists("G1.HOW")) << c.what;
    EXPECT_EQ(g.pc.Row(23).substr(0, 26), "RETURNING TO MAIN MENU    ") << c.what;
    if (c.line1) {
      const std::string screen = g.ScreenWith(c.line1);
      EXPECT_NE(screen.find(std::string(c.line1) + " "), std::string::npos) << c.what;
      EXPECT_NE(screen.find(std::string(c.line2) + " "), std::string::npos) << c.what;
    } else {
      EXPECT_EQ(g.pc.machine().beepCount - beepsBefore, 1) << c.what;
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
  };
  for (const auto& c : cases) {
    Garden g;
    g.Chosen(std::string(kAsparagus) + kBeans);
    g.pc.Keys("Y");
    g.pc.Line(c.upperLeft);
    g.pc.Line(c.lowerRight);
    EXPECT_EQ(g.Run().target, "PLOTMENU") << c.upperLeft;
    const std::string layout = g.Layout();
    EXPECT_EQ(layout.substr(0, layout.find('\n') + 1), c.bed) << c.upperLeft;
    EXPECT_FALSE(g.Saw("Veg ASPARAGS fits")) << "a bed placed by hand is not announced";
  }
}

TEST(HowPerennial, TheQuestionAndTheDialogueScreens) {
  Garden g;
  g.Chosen(std::string(kAsparagus) + kBeans);
  g.pc.Keys("y");
  g.pc.Line("0,0");
  g.pc.Line("15,3");
  EXPECT_EQ(g.Run().target, "PLOTMENU");
  const std::vector<std::string> question = Rows(g.ScreenWith("is a perennial"));
  EXPECT_EQ(Start(question[4], "    LOADING DATA..."), "    LOADING DATA...");
  EXPECT_EQ(Start(question[5], "Veg ASPARAGS is a perennial "), "Veg ASPARAGS is a perennial ");
  EXPECT_EQ(Start(question[6], "Type a  Y  if you want to specify "), "Type a  Y  if you want to specify ");
  EXPECT_EQ(Start(question[7], "its location: "), "its location: ");
  const std::vector<std::string> dialogue = Rows(g.ScreenWith("Enter the Lower Right Corner"));
  EXPECT_EQ(dialogue[0], std::string(80, ' '));
  // 30 row feet 1.4994 feet apart need 44.98 square feet: 44.
  EXPECT_EQ(Start(dialogue[1], "ASPARAGS needs an area of  44  feet "), "ASPARAGS needs an area of  44  feet ");
  EXPECT_EQ(Start(dialogue[2], "Enter the Upper Left Corner  "), "Enter the Upper Left Corner  ");
  EXPECT_EQ(Start(dialogue[3], "of the location (X,Y) in feet:? 0,0 "), "of the location (X,Y) in feet:? 0,0 ");
  EXPECT_EQ(Start(dialogue[4], "Enter the Lower Right Corner "), "Enter the Lower Right Corner ");
  EXPECT_EQ(Start(dialogue[5], "of the location (X,Y) feet:? "), "of the location (X,Y) feet:? ");
}

TEST(HowPerennial, OtherKeysLeaveItToTheLayout) {
  Garden g;
  g.Chosen(std::string(kAsparagus) + kBeans);
  g.pc.Keys("N");
  EXPECT_EQ(g.Run().target, "PLOTMENU");
  EXPECT_EQ(g.Layout(), "ASPARAGS, 0 , 15 , 0 , 2.9988 , 2 \r\nBEANS, 0 , 15 , 3.4988 , 6.4976 , 2 \r\n");
}

TEST(HowPerennial, AnAnswerWithoutTwoItemsIsAskedAgain) {
  Garden g;
  g.Chosen(kAsparagus);
  g.pc.Keys("Y");
  g.pc.Line("3");
  g.pc.Line("1,2,3");
  g.pc.Line("1E39,1");
  g.pc.Line("1,1");
  g.pc.Line("16,4");
  EXPECT_EQ(g.Run().target, "PLOTMENU");
  EXPECT_EQ(g.Layout(), "ASPARAGS, 1 , 16 , 1 , 4 , 2 \r\n");
  EXPECT_TRUE(g.Saw("ILLEGAL, RE-ENTER 460 ")) << "a number beyond single precision";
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
  EXPECT_EQ(g.Layout(),
            "ASPARAGS, 0 , 15 , 0 , 3 , 2 \r\n"
            "RHUBARB, 0 , 0 , 0 , 0 , 3 \r\n"
            "BEANS, 0 , 0 , 0 , 0 , 1 \r\n");
  EXPECT_TRUE(g.Saw("SAVING NEW VALUES"));
  EXPECT_EQ(g.pc.Row(23).substr(0, 26), "RETURNING TO MAIN MENU    ");
}

TEST(HowPerennial, StopWhileTypingCornersLeavesTheFileAlone) {
  for (const char* answer : {"!", "1,!"}) {
    Garden g;
    g.Chosen(std::string(kAsparagus) + kBeans);
    g.pc.WriteFile("G1.HOW", "OLD, 0 , 0 , 0 , 0 , 0 \r\n");  // unplaced: no question
    g.pc.Keys("Y");
    g.pc.Line(answer);
    EXPECT_EQ(g.Run().target, "MAIN") << answer;
    EXPECT_EQ(g.Layout(), "OLD, 0 , 0 , 0 , 0 , 0 \r\n") << answer;
  }
  Garden g;
  g.Chosen(kAsparagus);
  g.pc.Keys("!");  // at the perennial question
  EXPECT_EQ(g.Run().target, "MAIN");
  EXPECT_FALSE(g.pc.FileExists("G1.HOW"));
}

TEST(HowPerennial, HelpStartsTheDialogueAgain) {
  Garden g;
  g.Chosen(kAsparagus);
  g.pc.Keys("?");   // at the question
  g.pc.Line("");    // closing prompt of the help
  g.pc.Keys("Y");
  g.pc.Line("0,0");
  g.pc.Line("?");   // at the lower right corner
  g.pc.Line("");
  g.pc.Line("2,2");
  g.pc.Line("17,5");
  EXPECT_EQ(g.Run().target, "PLOTMENU");
  EXPECT_EQ(g.Layout(), "ASPARAGS, 2 , 17 , 2 , 5 , 2 \r\n");
  int areaLines = 0;
  for (const std::string& s : g.screens)
    if (s.find("ASPARAGS needs an area of  44  feet") != std::string::npos &&
        s.find("Enter the Upper Left Corner") != std::string::npos && s.find("? 0,0") == std::string::npos &&
        s.find("? 2,2") == std::string::npos)
      ++areaLines;
  EXPECT_GE(areaLines, 2) << "the dialogue was shown again from its start";
}

TEST(HowPerennial, AnAreaTooSmallIsAskedAgainOrGivenUp) {
  {
    // "Y" re-enters; the second place is big enough.
    Garden g;
    g.Chosen(kAsparagus);
    g.pc.Keys("Y");
    g.pc.Line("0,0");
    g.pc.Line("5,5");
    g.pc.Keys("Y");
    g.pc.Line("0,0");
    g.pc.Line("15,3");
    EXPECT_EQ(g.Run().target, "PLOTMENU");
    EXPECT_EQ(g.Layout(), "ASPARAGS, 0 , 15 , 0 , 3 , 2 \r\n");
    const std::vector<std::string> small = Rows(g.ScreenWith("Need a larger area..."));
    EXPECT_EQ(Start(small[14], "Need a larger area... "), "Need a larger area... ");
    EXPECT_EQ(Start(small[15], "Y to re-enter, press ENTER to "), "Y to re-enter, press ENTER to ");
    EXPECT_EQ(Start(small[16], "ignore this perenial "), "ignore this perenial ");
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
    EXPECT_EQ(g.Layout(), "ASPARAGS, 0 , 5 , 0 , 5 , 1 \r\n");
  }
}

// --- saving and leaving ----------------------------------------------------------------------

TEST(How, AFailedSaveKeepsTheOldFileAndGoesBackToTheMenu) {
  Garden g;
  g.Chosen(kBeans);
  g.pc.WriteFile("G1.HOW", "OLD, 0 , 0 , 0 , 0 , 0 \r\n");
  g.pc.pc().disk.SetFault(DiskFault::WriteProtected);
  EXPECT_EQ(g.Run().target, "PLOTMENU");
  EXPECT_EQ(g.Layout(), "OLD, 0 , 0 , 0 , 0 , 0 \r\n");
  EXPECT_NE(g.screens.back().find("WRITE PROTECTED"), std::string::npos);
}

TEST(How, AMissingMenuModuleAsksForSideOneTwiceAndTriesAgain) {
  Garden g;
  g.Chosen(kBeans);
  g.pc.RemoveModule("PLOTMENU");
  g.pc.Line("");  // the first prompt, on the screen as it is
  std::string second;
  auto record = g.pc.link().onFlush;
  g.pc.link().onFlush = [&] {
    record();
    if (second.empty() && g.pc.Row(1).rfind("INSERT SIDE 1 DISK, PRESS RETURN", 0) == 0) {
      second = g.pc.Screen();
      g.pc.InstallModule("PLOTMENU");
      g.pc.Line("");
    }
  };
  EXPECT_EQ(g.Run().target, "PLOTMENU");
  const std::vector<std::string> first = Rows(g.ScreenWith("TO CONTINUE:? "));
  EXPECT_EQ(Start(first[8], "RETURN TO HOW MENU "), "RETURN TO HOW MENU ");
  EXPECT_EQ(Start(first[9], "INSERT SIDE 1 DISK, PRESS RETURN "), "INSERT SIDE 1 DISK, PRESS RETURN ");
  EXPECT_EQ(Start(first[10], "TO CONTINUE:? "), "TO CONTINUE:? ");
  const std::vector<std::string> rows = Rows(second);
  EXPECT_EQ(Start(rows[1], "TO CONTINUE:? "), "TO CONTINUE:? ");
  EXPECT_EQ(rows[2], std::string(80, ' ')) << "the second prompt comes on a cleared screen";
}

TEST(How, StopAtTheSideOnePromptOfTheReturnToMainEndsTheSystem) {
  for (const std::string& answer : {std::string("!"), kEsc}) {
    Garden g;
    g.Remove("G1.WHR");
    g.pc.RemoveModule("MAIN");
    g.pc.Line(answer);
    EXPECT_TRUE(g.Run().stopped) << answer;
    EXPECT_TRUE(g.Saw("INSERT SIDE 1 DISK, PRESS RETURN"));
  }
}

}  // namespace
}  // namespace plot
