/*
 * Runs the PLOTTEXT module on a headless PC and checks what it leaves on the screen, on the
 * printer and as its hand-over target. A test writes the garden's files, queues the user's answers
 * in the order the module will ask for them, and only then starts the run, which ends with a
 * hand-over, a stop, or a question for which no answer is left. The final screen is read from the
 * machine itself; screens that have been replaced since are found in the log by a text they held.
 * Screen rows count from 1.
 */
#include "plottext/plottext.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "tests/plottext/kept_screens.h"
#include "tests/support/module_test.h"

namespace plot {
namespace {

// Splits at each terminator and leaves the terminators out. Blank lines in the middle are kept,
// but a terminator at the very end adds no empty last line: "a\r\n\r\nb\r\n" gives "a", "" and
// "b", and an empty text gives no lines. `end` must not be empty, or the search would never
// advance.
std::vector<std::string> LinesOf(const std::string& text, const char* end) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  const std::size_t step = std::string(end).size();
  for (std::size_t at; (at = text.find(end, start)) != std::string::npos; start = at + step)
    lines.push_back(text.substr(start, at - start));
  // A last line without a terminator still counts, so a printout that breaks off in mid-line does
  // not lose its tail in a comparison.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Garden G1: 40 feet along the rows, 20 across, with beans and peppers laid
// out and chosen.
struct Garden {
  // The name in GNAME.GT is the stem of the garden's other files, so a test that changes it also
  // cuts the module off from the G1 files. Tests replace or remove single files after this
  // constructor and before Run.
  Garden() {
    pc.CopyDataFile("HELP.GT", "A:HELP.GT");
    pc.WriteFile("GNAME.GT", "G1\r\n");
    pc.WriteFile("G1.WHR", " 40 , 20 ,1, 1 , 3 , 4 \r\n");
    pc.WriteFile("VGDIMTAB.GT",
                 "BEANS, 18 , 1 ,LB, 1 , 18 , 12 \r\n"
                 "PEPPERS, 3 , 66 ,PLANTS, .5 , 24 , 18 \r\n");
    // After the name come the west and east edges, the top and bottom edges, all in feet, and the
    // number of rows: the beans run from 0 to 15 feet along the rows and from 0 to 3 feet down, in
    // 2 rows.
    pc.WriteFile("G1.HOW",
                 "BEANS, 0 , 15 , 0 , 3 , 2 \r\n"
                 "PEPPERS, 20 , 30 , 5 , 11 , 2 \r\n");
    // The second number of a record is the amount to plant, in the chart's unit: 3 LB of beans and
    // 6 PLANTS of peppers.
    pc.WriteFile("G1.WHT", "BEANS, 2 , 3 , 36 , \r\nPEPPERS, 2 , 6 , 6 , \r\n");
  }
  RunResult Run() { return pc.Run("PLOTTEXT", &PlotTextModule); }
  // The user answers when asked: the module's looks at the keyboard while
  // it prints or plots find nothing.
  void Keys(const std::string& keys) { pc.KeysWhenAsked(keys); }
  // For questions that are ended with Enter; an empty text is Enter alone, which takes a default
  // or passes a "Press ENTER" prompt.
  void Line(const std::string& text) { pc.LineWhenAsked(text); }
  // `pc` has to stay ahead of `log`: members are initialized in the order of their declaration,
  // and the log is built from the PC.
  HeadlessPc pc;
  ScreenLog log{pc};
};

// From the main question to a plot on the screen, without planting data.
void AskForAScreenPlot(Garden& g, const char* width, const char* across = "", const char* down = "") {
  // S chooses the screen, N skips the planting data and Y asks for the layout. Then come the
  // width, the feet per screen width and the feet per 20 lines, where an empty answer takes the
  // default. The prompt below the finished plot gets no answer here; a test that goes on must
  // queue it.
  g.Keys("S");
  g.Keys("N");
  g.Keys("Y");
  g.Line(width);
  g.Line(across);
  g.Line(down);
}

// The beds are all alike and lie on top of each other, so only their numbers tell them apart in a
// listing.
std::string Beds(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "BEANS, 0 , 15 , 0 , 3 , 2 \r\n";
  return text;
}

// --- start and loading -----------------------------------------------------------------

TEST(PlotTextStart, AShortGardenNameGoesBackToTheLayoutMenu) {
  Garden g;
  g.pc.WriteFile("GNAME.GT", "G\r\n");
  const RunResult r = g.Run();
  EXPECT_TRUE(r.handedOver);
  EXPECT_EQ(r.target, "PLOTMENU");
  // RowAtBeeps gives the text of one row at each beep, so comparing it with a single string also
  // checks that there was exactly one beep.
  EXPECT_EQ(g.log.RowAtBeeps(1), std::vector<std::string>{"Currently working on garden G"});
  EXPECT_EQ(g.log.RowAtBeeps(2), std::vector<std::string>{"Need at least 1 char name"});
  EXPECT_EQ(Trimmed(g.pc.Row(1)), "RETURNING TO HOW MENU");
}

TEST(PlotTextStart, TheMonochromeDisplayIsMadeActiveWhenThereIsOne) {
  for (const DisplayConfig display : {DisplayConfig::Colour, DisplayConfig::Both}) {
    HeadlessPc pc(display);
    // Both adapters with the colour display active, as the modules before
    // leave it.
    Console& con = pc.pc().console;
    // Only the video bits of the equipment byte are exchanged; the rest is put back as read, so
    // the module still finds the other equipment as the PC was set up with.
    const uint8_t equipment = con.Peek(kBiosDataSegment, kEquipmentOffset);
    con.Poke(kBiosDataSegment, kEquipmentOffset,
             static_cast<uint8_t>((equipment & ~kEquipmentVideoMask) | kEquipmentVideo40x25Colour));
    pc.WriteFile("GNAME.GT", "G\r\n");  // the short name: straight back to PLOTMENU
    pc.Run("PLOTTEXT", &PlotTextModule);
    const bool both = display == DisplayConfig::Both;
    EXPECT_EQ(con.MonoActive(), both);
    EXPECT_EQ(con.Columns(), both ? 80 : 40);
    if (both) {
      // The bottom two of the monochrome adapter's 14 scan lines, 0 to 13.
      EXPECT_EQ(pc.machine().cursorStartLine, 12);
      EXPECT_EQ(pc.machine().cursorEndLine, 13);
    }
  }
}

// The second argument of 1 lets the steps be read off directly as microseconds. A one-character
// garden name brings a single message before the hand-over, so the total is the length of one
// pause.
TEST(PlotTextStart, MessagesPauseFifteenHundredSteps) {
  HeadlessPc pc(DisplayConfig::Colour, 1);
  pc.WriteFile("GNAME.GT", "G\r\n");
  pc.Run("PLOTTEXT", &PlotTextModule);
  EXPECT_EQ(pc.link().pausedMicros, 1500);
}

TEST(PlotTextStart, WithoutAGardenDescriptionFortyByFortyFeetAreAssumed) {
  // An empty description stands for a missing file, the other one for a file whose dimensions are
  // zero; both must lead to the same notice and the same assumed size.
  for (const char* description : {"", " 0 , 0 ,, 0 , 0 , 0 \r\n"}) {
    Garden g;
    if (*description) g.pc.WriteFile("G1.WHR", description);
    else std::filesystem::remove(std::filesystem::path(g.pc.config().diskDir) / "G1.WHR");
    AskForAScreenPlot(g, "45");
    EXPECT_TRUE(g.Run().keysRanOut);
    const std::string loading = ScreenWith(g.log, "YOU HAVE NOT SPECIFIED YOUR");
    ASSERT_FALSE(loading.empty()) << description;
    EXPECT_EQ(RowOf(loading, 5), "    LOADING DATA...");
    EXPECT_EQ(RowOf(loading, 6), "YOU HAVE NOT SPECIFIED YOUR");
    EXPECT_EQ(RowOf(loading, 7), "GARDEN DIMENSIONS YET (OPTION 1)");
    // 40 feet down at 20 lines: half a line a foot, a label every 10 feet.
    EXPECT_EQ(Trimmed(g.pc.Row(1)), "     0    5   10   15   20   25   30   35");
    // The 0 line is on row 2, and 10 feet at half a line a foot are 5 lines, which gives row 7.
    EXPECT_EQ(g.pc.Text(7, 1, 5), "  10+");
  }
}

TEST(PlotTextStart, FortyOneBedsShowTheNoticeAndUseTheFirstForty) {
  Garden g;
  // The forty-first bed is the only one with peppers, so their absence from the printout shows
  // that it was dropped.
  g.pc.WriteFile("G1.HOW", Beds(40) + "PEPPERS, 20 , 30 , 5 , 11 , 2 \r\n");
  g.Keys("P");
  g.Keys("Y");
  g.Line("");
  g.Keys("N");
  EXPECT_TRUE(g.Run().keysRanOut);
  const std::string notice = ScreenWith(g.log, "MORE THAN");
  ASSERT_FALSE(notice.empty());
  EXPECT_EQ(RowOf(notice, 1), "MORE THAN  40  VEGS");
  EXPECT_EQ(RowOf(notice, 2), "FIRST  40  USED");
  const std::string printed = g.pc.PrinterOutput();
  // Bed 40 is printed with its number on a line of its own and the name on the next, hence the
  // line break inside the searched text.
  EXPECT_NE(printed.find("\r\n 40 \r\n   BEANS:"), std::string::npos);
  EXPECT_EQ(printed.find("PEPPERS"), std::string::npos);
}

TEST(PlotTextStart, WithoutChosenVegetablesOrBedsTheUserIsSentToOptionTwo) {
  // One file is missing at a time while the other stays in place, so each of them is shown to be
  // enough for the message.
  for (const char* missing : {"G1.WHT", "G1.HOW"}) {
    Garden g;
    std::filesystem::remove(std::filesystem::path(g.pc.config().diskDir) / missing);
    const RunResult r = g.Run();
    EXPECT_TRUE(r.handedOver) << missing;
    EXPECT_EQ(r.target, "PLOTMENU") << missing;
    const std::string screen = ScreenWith(g.log, "YOU HAVE NOT SELECTED");
    ASSERT_FALSE(screen.empty()) << missing;
    EXPECT_EQ(RowOf(screen, 3), "YOU HAVE NOT SELECTED ANY VEGETABLES");
    EXPECT_EQ(RowOf(screen, 4), "(OPTION 2)");
  }
}

TEST(PlotTextStart, ALayoutWhoseFirstBedIsNotPlacedIsNoLayout) {
  Garden g;
  // West 15 lies beyond east 0 and top 3 beyond bottom 0. The chosen vegetables are still on file,
  // so the module reports the missing layout and not a missing selection.
  g.pc.WriteFile("G1.HOW", "BEANS, 15 , 0 , 3 , 0 , 2 \r\n");
  const RunResult r = g.Run();
  EXPECT_EQ(r.target, "PLOTMENU");
  const std::string screen = ScreenWith(g.log, "No layout");
  EXPECT_EQ(RowOf(screen, 1), "WORKING ON GARDEN:G1");
  EXPECT_EQ(RowOf(screen, 3), "No layout has been done for this garden");
}

// --- the main question -----------------------------------------------------------------------

TEST(PlotTextMainQuestion, Screen) {
  Garden g;
  // With no answers queued the run ends at the first question, and its screen is still there to be
  // read.
  EXPECT_TRUE(g.Run().keysRanOut);
  const char* rows[] = {"WORKING ON GARDEN:G1",
                        "",
                        "Press a  P  to show data on printer",
                        "",
                        "         S  to show data on screen",
                        "",
                        "         M  to modify layout",
                        "",
                        "         R  to return to HOW MENU",
                        ""};
  for (int row = 1; row <= 10; ++row) EXPECT_EQ(Trimmed(g.pc.Row(row)), rows[row - 1]) << row;
  EXPECT_EQ(g.pc.machine().functionKeyLine, 0);
}

TEST(PlotTextMainQuestion, WaysOut) {
  const struct {
    std::string key;
    const char* target;
    std::string message;  // on the row below the question
  } cases[] = {
      {"!", "MAIN", "RETURNING TO MAIN MENU   "},
      {kEsc, "MAIN", "RETURNING TO MAIN MENU   "},
      {"r", "PLOTMENU", "RETURNING TO HOW MENU"},
      {"R", "PLOTMENU", "RETURNING TO HOW MENU"},
      {"m", "PLOTEDIT", ""},
  };
  for (const auto& c : cases) {
    Garden g;
    g.Keys(c.key);
    const RunResult r = g.Run();
    EXPECT_TRUE(r.handedOver);
    EXPECT_EQ(r.target, c.target) << c.key;
    // One character more than the message is compared, so nothing may follow it directly: 21
    // characters of "RETURNING TO HOW MENU" and a blank. For the empty message of M this only
    // checks that the row starts with a blank.
    EXPECT_EQ(g.pc.Row(10).substr(0, c.message.size() + 1), c.message + " ") << c.key;
  }
}

TEST(PlotTextMainQuestion, HelpAndAnUnknownKeyAskAgainWithoutTheHeader) {
  Garden g;
  g.Keys("?");
  g.Line("");  // the help's closing prompt
  g.Keys("x");
  EXPECT_TRUE(g.Run().keysRanOut);
  EXPECT_FALSE(ScreenWith(g.log, "Press ENTER? ").empty());
  EXPECT_EQ(g.log.RowAtBeeps(1), std::vector<std::string>{"S,R, or P please..."});
  // The question has moved up two rows, from row 3 to row 1, because the garden's name and the
  // blank row below it are not written again.
  EXPECT_EQ(Trimmed(g.pc.Row(1)), "Press a  P  to show data on printer");
  EXPECT_EQ(Trimmed(g.pc.Row(7)), "         R  to return to HOW MENU");
}

TEST(PlotTextMainQuestion, AFailedHandOverAsksForSideOneThenGoesToTheLayoutMenu) {
  {
    Garden g;
    g.pc.RemoveModule("PLOTEDIT");
    g.Keys("M");
    // Enter at the side-1 prompt does not repeat the attempt at PLOTEDIT; the module goes to
    // PLOTMENU instead.
    g.Line("");
    const RunResult r = g.Run();
    EXPECT_EQ(r.target, "PLOTMENU");
    const std::string prompt = ScreenWith(g.log, "TO CONTINUE:? ");
    EXPECT_EQ(RowOf(prompt, 1), "INSERT SIDE 1 DISK, PRESS RETURN");
    EXPECT_EQ(RowOf(prompt, 2), "TO CONTINUE:?");
  }
  {
    Garden g;
    g.pc.RemoveModule("MAIN");
    g.Keys("!");
    // The first "!" asks for MAIN, which cannot be loaded; this one answers the side-1 prompt that
    // follows and ends the program without any hand-over.
    g.Line("!");
    EXPECT_TRUE(g.Run().stopped);
  }
}

// --- the questions before a plot -------------------------------------------------------------

TEST(PlotTextQuestions, WidthsOutsideTenToOneHundredThirtyInFivesAreRefused) {
  Garden g;
  g.Keys("S");
  g.Keys("N");
  g.Keys("Y");
  // 12 and 47 are no multiples of 5, 135 is above the upper limit, and 5 is a multiple but below
  // the lower one. Each refusal asks again, so 45 answers the same question.
  for (const char* width : {"12", "135", "47", "5"}) g.Line(width);
  g.Line("45");
  EXPECT_TRUE(g.Run().keysRanOut);
  // The message wraps on the 40-column screen.
  const std::vector<std::string> first = g.log.RowAtBeeps(1), second = g.log.RowAtBeeps(2);
  ASSERT_EQ(first.size(), 4u);
  // The 40-column row ends after the "a" of "and", so the two rows can be joined without a blank
  // between them to give the whole message.
  for (std::size_t i = 0; i < first.size(); ++i)
    EXPECT_EQ(first[i] + second[i], "Width must be multiple of 5 between 10 and 130...");
  const std::string question = ScreenWith(g.log, "WIDTH (COLS)");
  EXPECT_EQ(RowOf(question, 1), "ENTER YOUR SCREEN WIDTH (COLS):  ?");
  // 45 columns are shown on the 80-column screen.
  EXPECT_EQ(g.pc.pc().console.Columns(), 80);
  EXPECT_EQ(Trimmed(g.pc.Row(5)), "    Enter Feet per SCREEN width");
  EXPECT_EQ(Trimmed(g.pc.Row(6)), "    or press ENTER for defaults:?");
}

TEST(PlotTextQuestions, AFeetAnswerThatGivesNoSectionIsTooLarge) {
  Garden g;
  g.Keys("S");
  g.Keys("N");
  g.Keys("Y");
  g.Line("40");
  // The limit is ten times the garden's size: 400 feet across and 200 down. Zero, letters and a
  // negative number get the same message. The question is repeated after each refusal, so the 40
  // below still answers the one across.
  for (const char* feet : {"401", "0", "abc", "-3"}) g.Line(feet);
  g.Line("40");   // across: one section
  g.Line("201");  // down: more than ten times 20 feet
  EXPECT_TRUE(g.Run().keysRanOut);
  // Four refusals for the feet across and one for the feet down.
  EXPECT_EQ(g.log.RowAtBeeps(1), std::vector<std::string>(5, "Value too large for meaningful plot"));
  EXPECT_EQ(g.pc.pc().console.Columns(), 40);
  EXPECT_EQ(Trimmed(g.pc.Row(5)), "    Enter feet per  20  lines");
}

TEST(PlotTextQuestions, YesOrNoPlease) {
  Garden g;
  g.Keys("P");
  g.Keys("x");  // the planting-data question waits for another key
  g.Keys("N");
  g.Keys("q");  // the layout question is asked again
  g.Keys("N");  // back to the main question
  EXPECT_TRUE(g.Run().keysRanOut);
  // Row 1 at each beep shows which question was open when the key was refused.
  EXPECT_EQ(g.log.RowAtBeeps(1),
            (std::vector<std::string>{"Press a  Y  to print planting data", "Press a  Y  to produce a layout"}));
  EXPECT_EQ(g.log.RowAtBeeps(22), std::vector<std::string>(2, "Y or N please..."));
  EXPECT_EQ(Trimmed(g.pc.Row(1)), "WORKING ON GARDEN:G1");
}

// --- the plot on the screen ---------------------------------------------------------------------

TEST(PlotTextScreen, AtWidth45) {
  Garden g;
  AskForAScreenPlot(g, "45");
  EXPECT_TRUE(g.Run().keysRanOut);
  // 45 columns on the 80-column screen: one section of 40 columns, one
  // column and one line a foot.
  EXPECT_EQ(g.pc.pc().console.Columns(), 80);
  // The last row's prompt has no answer queued, so the run stops there with the plot complete
  // above it.
  ExpectScreen(g.pc, R"(
     0    5   10   15   20   25   30   35
 0  +----+----+----+----+----+----+----+----
    I
    I  1+++++++++++++
    I  1+++++++++++++
    I
   5+
    I
    I                      2++++++++
    I                      2++++++++
    I
  10+
    I
    I
    I
    I
  15+
    I
    I
    I
    I
  20+
PRESS RETURN TO CONTINUE?)");
}

TEST(PlotTextScreen, TwoSectionsWithAPromptBetween) {
  Garden g;
  // 20 feet on 40 columns make 2 columns a foot, so the 40 feet need two sections and the labels,
  // 5 columns apart, step by 2.5 feet.
  AskForAScreenPlot(g, "45", "20");
  g.Line("");  // the page
  g.Line("");  // the next section
  EXPECT_TRUE(g.Run().keysRanOut);
  const std::string between = ScreenWith(g.log, "Press ENTER for next section? ");
  ASSERT_FALSE(between.empty());
  EXPECT_EQ(RowOf(between, 1), "     0  2.5    5  7.5   10 12.5   15 17.5");
  EXPECT_EQ(RowOf(between, 24), "Press ENTER for next section?");
  // The second section follows on the same screen, which scrolls: 20 to 40
  // feet, the peppers at 2 columns a foot, their plants 3 columns apart.
  EXPECT_EQ(Trimmed(g.pc.Row(2)), "    20 22.5   25 27.5   30 32.5   35 37.5");
  EXPECT_EQ(Trimmed(g.pc.Row(5)), "    I");
  EXPECT_EQ(Trimmed(g.pc.Row(10)), "    I  2  +  +  +  +  +  +");
  EXPECT_EQ(Trimmed(g.pc.Row(24)), "PRESS RETURN TO CONTINUE?");
}

TEST(PlotTextScreen, WidthForty) {
  Garden g;
  AskForAScreenPlot(g, "40");
  EXPECT_TRUE(g.Run().keysRanOut);
  EXPECT_EQ(g.pc.pc().console.Columns(), 40);
  // 35 columns over 40 feet: .8 columns a foot, a label every 6.2 feet.
  EXPECT_EQ(Trimmed(g.pc.Row(1)), "     0  6.2 12.4 18.6 24.8   31 37.2");
  EXPECT_EQ(Trimmed(g.pc.Row(2)), " 0  +----+----+----+----+----+----+----");
  // 35 / 40 is .875, used as .8, and 5 / .8 = 6.25 is labelled 6.2. The beans' 15 feet come to 12
  // columns, of which the number and ten plus signs fill 11, just as they fill 14 of 15 at width
  // 45.
  EXPECT_EQ(g.pc.Text(4, 1, 40), "    I  1++++++++++                      ");
}

TEST(PlotTextScreen, AKeyBetweenSectionsEndsThePlot) {
  Garden g;
  AskForAScreenPlot(g, "45", "20");
  // Keys queued this way are seen by the module's looks at the keyboard while it works, not by its
  // questions. With 0 empty looks the X is there at the very first one.
  g.pc.KeysAfterPolls(0, "X");
  g.Keys("N");  // the main question comes back: N is not one of its keys
  EXPECT_TRUE(g.Run().keysRanOut);
  EXPECT_EQ(ScreensWith(g.log, "PRESS RETURN TO CONTINUE? "), 0);
  EXPECT_EQ(g.log.RowAtBeeps(1), std::vector<std::string>{"S,R, or P please..."});
}

// --- the planting data on the screen ------------------------------------------------------

TEST(PlotTextPlantingData, FiveBedsOnTheScreen) {
  Garden g;
  g.pc.WriteFile("G1.HOW", Beds(5));
  g.Keys("S");
  g.Keys("Y");
  g.Line("");
  g.Line("");
  EXPECT_TRUE(g.Run().keysRanOut);
  // A bed takes five lines and a blank one, so three beds fill rows 3 to 20 and the first prompt
  // stands on row 21. The remaining two beds end with the second prompt.
  ASSERT_EQ(ScreensWith(g.log, "Press ENTER to continue? "), 2);
  const std::string first = ScreenWith(g.log, "Press ENTER to continue? ");
  // The first plant stands half a plant spacing and half a row spacing inside the corner, with an
  // inch taken as .0833 foot: 6 x .0833 = .4998 is shown as .5, and 9 x .0833 = .7497 as .7.
  const char* rows[] = {"Press a  Y  to print planting data",       "         N  to skip planting data",
                        " 1 BEANS:  2  rows,  15  feet long",       "   First row at foot  .5 ,  .7",
                        "    18  INCH btwn rows,  12  btwn plants", "   Plant at depth of  1  inches",
                        "    3  LB are needed for planting",        "",
                        " 2 BEANS:  2  rows,  15  feet long"};
  for (int row = 1; row <= 9; ++row) EXPECT_EQ(RowOf(first, row), rows[row - 1]) << row;
  EXPECT_EQ(RowOf(first, 21), "Press ENTER to continue?");
  EXPECT_EQ(RowOf(first, 20), "");
  // Every bed of a vegetable takes the chart's values; the units to plant
  // are the vegetable's and go with its first bed.
  EXPECT_EQ(RowOf(first, 11), "    18  INCH btwn rows,  12  btwn plants");
  EXPECT_EQ(RowOf(first, 12), "   Plant at depth of  1  inches");
  EXPECT_EQ(RowOf(first, 13), "    0  LB are needed for planting");
  EXPECT_EQ(Trimmed(g.pc.Row(1)), "Press a  Y  to produce a layout");
}

// The planting data of a few beds listed on the screen, up to its prompt.
std::string PlantingDataOnTheScreen(Garden& g) {
  // One Enter is enough for up to three beds, which fit on one screen; a longer list would stop at
  // its second prompt. The garden's files must be written before the call, since it runs the
  // module.
  g.Keys("S");
  g.Keys("Y");
  g.Line("");
  EXPECT_TRUE(g.Run().keysRanOut);
  return ScreenWith(g.log, "Press ENTER to continue? ");
}

TEST(PlotTextPlantingData, EachBedOfAVegetableTakesTheUnitsOfItsOwnRecord) {
  // As PLOTSYNC writes it: one record per bed, in bed order.
  Garden g;
  g.pc.WriteFile("G1.HOW",
                 "BEANS, 0 , 15 , 0 , 3 , 2 \r\n"
                 "PEPPERS, 20 , 30 , 5 , 11 , 2 \r\n"
                 "BEANS, 0 , 5 , 12 , 13.5 , 1 \r\n");
  // The two BEANS records carry different amounts, 3 and .1, so a mix-up between beds 1 and 3
  // would show in the listing.
  g.pc.WriteFile("G1.WHT", "BEANS, 4 , 3 , 30 ,N\r\nPEPPERS, 7 , 13 , 20 ,N\r\nBEANS, 1 , .1 , 5 ,N\r\n");
  const std::string listing = PlantingDataOnTheScreen(g);
  EXPECT_EQ(RowOf(listing, 3), " 1 BEANS:  2  rows,  15  feet long");
  EXPECT_EQ(RowOf(listing, 7), "    3  LB are needed for planting");
  EXPECT_EQ(RowOf(listing, 13), "    13  PLANTS are needed for planting");
  EXPECT_EQ(RowOf(listing, 15), " 3 BEANS:  1  rows,  5  feet long");
  EXPECT_EQ(RowOf(listing, 19), "    .1  LB are needed for planting");
}

TEST(PlotTextPlantingData, PlacesComeFromTheStoredCornersNotTheTrimmedOnes) {
  // A lettuce bed below broccoli that ends at 12 feet: trimmed for display
  // its top would be 11 and its first row 11.4, inside the broccoli.
  Garden g;
  g.pc.WriteFile("VGDIMTAB.GT", "LETTUCE, 10 , 1 ,PKT, .2 , 12 , 10 \r\nBROCCOLI, 10 , 1 ,PLANTS, .5 , 24 , 18 \r\n");
  g.pc.WriteFile("G1.HOW",
                 "BROCCOLI, 0 , 10 , 8 , 11.9956 , 2 \r\n"
                 "LETTUCE, 2.9988 , 12.94 , 11.9956 , 14.9956 , 3 \r\n");
  g.pc.WriteFile("G1.WHT", "BROCCOLI, 2 , 4 , 20 , \r\nLETTUCE, 2 , 1 , 30 , \r\n");
  const std::string listing = PlantingDataOnTheScreen(g);
  EXPECT_EQ(RowOf(listing, 3), " 1 BROCCOLI:  2  rows,  10  feet long");
  // 0 + 9 x .0833 = .7497 and 8 + 12 x .0833 = 8.9996.
  EXPECT_EQ(RowOf(listing, 4), "   First row at foot  .7 ,  9");
  // 12.94 - 2.9988 is 9.9412; 2.9988 + 0.4165 and 11.9956 + 0.4998.
  EXPECT_EQ(RowOf(listing, 9), " 2 LETTUCE:  3  rows,  9.9  feet long");
  // The sum down is 12.4954: places are rounded to a tenth, not cut, which would give 12.4.
  EXPECT_EQ(RowOf(listing, 10), "   First row at foot  3.4 ,  12.5");
}

TEST(PlotTextPlantingData, AKeyEndsTheListingAlikeBeforeABedAndAfterALine) {
  // Six looks belong to each bed, and the key is found at the look after the empty ones. One empty
  // look puts it after bed 1's first line, six put it before bed 2, and eleven put it at the
  // twelfth look, after bed 2's fifth line.
  const struct {
    const char* what;
    int emptyPolls;  // a look before each bed, one after each of its five lines
    int bedsListed;
  } cases[] = {
      {"after the first line of bed 1", 1, 1},
      {"before bed 2", 6, 1},
      {"after the last line of bed 2", 11, 2},
  };
  for (const auto& c : cases) {
    Garden g;
    g.pc.WriteFile("G1.HOW", Beds(5));
    g.Keys("S");
    g.Keys("Y");
    g.pc.KeysAfterPolls(c.emptyPolls, "X");
    // A listing that was broken off still asks for Enter before the layout question comes up.
    g.Line("");  // the listing's last prompt
    EXPECT_TRUE(g.Run().keysRanOut) << c.what;
    ASSERT_EQ(ScreensWith(g.log, "Press ENTER to continue? "), 1) << c.what;
    const std::string listing = ScreenWith(g.log, "Press ENTER to continue? ");
    EXPECT_EQ(ScreensWith(g.log, " 2 BEANS:") > 0, c.bedsListed == 2) << c.what;
    EXPECT_EQ(ScreensWith(g.log, " 3 BEANS:"), 0) << c.what;
    EXPECT_NE(listing.find(" 1 BEANS:  2  rows,  15  feet long"), std::string::npos) << c.what;
    EXPECT_EQ(Trimmed(g.pc.Row(1)), "Press a  Y  to produce a layout") << c.what;
  }
}

// --- the printer -----------------------------------------------------------------------------------

std::string Golden(const std::string& name) {
  // Binary mode keeps the \r\n pairs that the comparison splits on. A file that cannot be opened
  // gives an empty text, which the caller has to check for.
  std::ifstream in(std::string(PLOT_TEST_GOLDEN_DIR) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PlotTextPrinter, TheSmallGardenPrintsAsItsGoldenFile) {
  Garden g;
  g.Keys("P");
  g.Keys("Y");
  g.Line("");  // start print
  g.Keys("Y");
  g.Line("45");
  g.Line("20");
  g.Line("");
  g.Line("");  // next section
  EXPECT_TRUE(g.Run().keysRanOut);
  const std::vector<std::string> golden = LinesOf(Golden("printer_small_garden.txt"), "\r\n");
  const std::vector<std::string> printed = LinesOf(g.pc.PrinterOutput(), "\r\n");
  // Without this a missing golden file would be reported as a printout that is too long.
  ASSERT_FALSE(golden.empty());
  // Runs to the longer of the two, so a missing or extra line at the end fails as well. The two
  // ASSERT_LT checks must come before the comparison, because they leave the test before either
  // vector is read past its end.
  for (std::size_t i = 0; i < std::max(golden.size(), printed.size()); ++i) {
    ASSERT_LT(i, printed.size()) << "printout ends early; next golden line " << golden[i];
    ASSERT_LT(i, golden.size()) << "printout goes on: " << printed[i];
    EXPECT_EQ(printed[i], golden[i]) << "line " << i + 1;
  }
  const std::string start = ScreenWith(g.log, "Press ENTER to start print? ");
  EXPECT_EQ(RowOf(start, 5), "    Press F10 to interrupt print");
  EXPECT_EQ(RowOf(start, 6), "    Press ENTER to start print?");
}

TEST(PlotTextPrinter, AKeyWhileTheFirstSectionPrintsEndsThatSection) {
  Garden g;
  g.Keys("P");
  g.Keys("N");
  g.Keys("Y");
  g.Line("45");
  g.Line("20");
  g.Line("");
  // Typed while the second bed of the first page is drawn.
  g.pc.KeysAfterPolls(2, "X");
  g.Line("");  // next section
  EXPECT_TRUE(g.Run().keysRanOut);
  const std::vector<std::string> printed = LinesOf(g.pc.PrinterOutput(), "\r\n");
  // A page is drawn as a whole before its lines go to the printer, so the first section leaves
  // just its two heading lines. The second is complete, with two heading lines and 20 plot lines:
  // the key ends one section, not the whole plot.
  ASSERT_EQ(printed.size(), 2u + 2u + 20u);
  EXPECT_EQ(printed[0], "     0  2.5    5  7.5   10 12.5   15 17.5");
  EXPECT_EQ(printed[2], "    20 22.5   25 27.5   30 32.5   35 37.5");
  // Index 10 is the second section's ninth line, after the two lines left of the first. Plot lines
  // are padded to the full width: 26 characters and 19 blanks make 45.
  EXPECT_EQ(printed[10], "    I  2  +  +  +  +  +  +" + std::string(19, ' '));
  EXPECT_EQ(Trimmed(g.pc.Row(1)), "WORKING ON GARDEN:G1");
}

TEST(PlotTextPrinter, PlantingDataAfterANarrowPlotKeepsItsLinesWhole) {
  Garden g;
  g.Keys("P");
  g.Keys("N");
  g.Keys("Y");
  // The narrowest width allowed; if it were still in force for the planting data, those lines
  // would be broken after 10 characters.
  g.Line("10");
  g.Line("");
  g.Line("");
  g.Line("");  // next section
  g.Keys("P");
  g.Keys("Y");
  g.Line("");  // start print
  g.Keys("N");
  EXPECT_TRUE(g.Run().keysRanOut);
  const std::string printed = g.pc.PrinterOutput();
  const std::size_t data = printed.find(" 1 BEANS");
  ASSERT_NE(data, std::string::npos) << printed;
  const std::vector<std::string> lines = LinesOf(printed.substr(data), "\r\n");
  // Two beds of five lines each, with no blank line between them on the printer; a wrapped line
  // would raise the count.
  ASSERT_EQ(lines.size(), 10u);
  // The printer's wording differs slightly from the screen's: one blank before "feet" here, and
  // "inch" in small letters below.
  EXPECT_EQ(lines[0], " 1 BEANS:  2  rows,  15 feet long");
  EXPECT_EQ(lines[2], "    18  inch btwn rows,  12  btwn plants");
  EXPECT_EQ(lines[9], "    6  PLANTS are needed for planting");
}

TEST(PlotTextPrinter, APrinterThatCannotBeReachedIsNotReady) {
  Garden g;
  // A directory in the place of the printer's file makes opening it fail even for a user with full
  // rights.
  std::filesystem::create_directory(g.pc.config().printer);  // no file can be opened there
  g.Keys("P");
  g.Keys("Y");
  g.Line("");
  EXPECT_TRUE(g.Run().keysRanOut);
  EXPECT_EQ(g.log.RowAtBeeps(22), std::vector<std::string>{"PRINTER NOT READY"});
  // The printer branch from its start.
  EXPECT_EQ(Trimmed(g.pc.Row(1)), "Press a  Y  to print planting data");
  EXPECT_EQ(Trimmed(g.pc.Row(22)), "");
}

TEST(PlotTextPrinter, APrinterThatFailsWhilePrintingSaysSoAndTheStepEnds) {
  for (const char* plantingData : {"Y", "N"}) {
    Garden g;
    // A printer that takes the start and fails at the first line: the
    // user's PLOT_PRINTER=/dev/full.
    PcConfig config = g.pc.config();
    config.printer = "/dev/full";
    config.printerNamed = true;
    Pc full(g.pc.machine(), g.pc.keys(), g.pc.link(), config);
    full.program.SetName("PLOTTEXT");
    g.Keys("P");
    g.Keys(plantingData);
    // The prompt to start the print belongs to the planting data; an Enter queued without it would
    // go to the width question and shift the answers that follow.
    if (*plantingData == 'Y') g.Line("");
    g.Keys("Y");
    g.Line("45");
    g.Line("");
    g.Line("");
    // The PC handed in by Run is left unused, and the module works on `full`; going through Run
    // still reports how the run ended.
    EXPECT_TRUE(g.pc.Run("PLOTTEXT", [&](Pc&) { PlotTextModule(full); }).keysRanOut);
    // The planting data ends at its first line and the layout question
    // follows; the plot ends at its first line and the main question follows.
    EXPECT_EQ(g.log.RowAtBeeps(22), std::vector<std::string>(*plantingData == 'Y' ? 2 : 1, "PRINTER NOT READY"))
        << plantingData;
    EXPECT_EQ(Trimmed(g.pc.Row(1)), "WORKING ON GARDEN:G1");
  }
}

}  // namespace
}  // namespace plot
