/*
 * Runs the whole WHERE module on a simulated PC and checks what the user would see and what ends
 * up on the disk. A test first stores its files and queues all keystrokes, because the run
 * consumes them without a pause for new ones. Observers (a ScreenLog or an onFlush callback) must
 * also be attached before Run, since the screens between the first question and the hand-over are
 * gone afterwards. After the run, the garden's .WHR file shows whether the answers were saved, and
 * the logged screens show the order of questions and messages. Midpoints of the lines returned by
 * the layout functions are compared with the pixels drawn.
 */
#include "where/where.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/picture.h"
#include "tests/support/module_test.h"
#include "where/garden_picture.h"

namespace plot {
namespace {

// A recognisable picture standing in for the region map: pixels 0, 1, 2, 3
// repeating along every line.
std::string StandInMap() {
  // 0x1B is 00 01 10 11 in binary. With two bits to a pixel and the high bits leftmost, each byte
  // therefore gives the four colours 0, 1, 2, 3.
  std::vector<uint8_t> memory(kColourMemorySize, 0x1B);
  return FramePicture(memory.data());
}

// Whether a pixel at (x, y) or next to it is drawn: the middle of a slanted
// line lies within one pixel of the middle of its end points.
bool LitNear(const int (&lit)[200][320], int x, int y) {
  // Looks at the 3 by 3 block around the point. The bounds test must come before the array access:
  // at (0, 0) five of the nine neighbours have a negative coordinate and are skipped.
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int px = x + dx;
      const int py = y + dy;
      if (px >= 0 && py >= 0 && px < 320 && py < 200 && lit[py][px] != 0) return true;
    }
  return false;
}

// The fields are length, width, row direction, orientation, region and family size, so row
// direction is stored before orientation although it is asked after it. Row direction is text and
// has no padding; the numbers carry a sign position in front and a space behind.
const char kGarden50x40[] = " 50 , 40 ,1, 1 , 3 , 4 \r\n";

// A garden PLOT1 that already has a description; ENTER confirms its name.
void UseDescribedGarden(HeadlessPc& pc, const std::string& description = kGarden50x40) {
  // GNAME.GT supplies the name offered at the first question. The ENTER queued here is the first
  // key the module reads, so call this before queueing a test's own keys.
  pc.WriteFile("GNAME.GT", "PLOT1\r\n");
  pc.WriteFile("PLOT1.WHR", description);
  pc.Keys("\r");
}

// The described garden PLOT1 given a width of 70, then saved.
void ChangeTheWidthAndSave(HeadlessPc& pc) {
  // Menu key 2 asks for the width, 7 leads to the closing screen and the empty line there asks for
  // the save. A successful save would store 50 by 70, so a file still equal to kGarden50x40 proves
  // that nothing was written.
  UseDescribedGarden(pc);
  pc.Keys("2");
  pc.Line("70");
  pc.Keys("7");
  pc.Line("");
}

TEST(Where, NewGardenOnTheColourDisplayAsksEverythingAndSaves) {
  HeadlessPc pc;
  pc.WriteFile("MAP.BAS", StandInMap());
  pc.Line("PLOT1");
  pc.Line("50");
  pc.Line("40");
  pc.Line("1");  // orientation
  pc.Keys("1");  // row direction: a single key
  pc.Line("3");  // region
  pc.Line("4");  // family size
  pc.Keys("7");  // all done
  pc.Line("");   // closing screen: save
  ScreenLog log(pc);
  bool sawSetUp = false;
  // The graphics set-up is only passing, so it is looked for at every flush and remembered once
  // seen. All the conditions have to hold in the same flush; seeing them one by one at different
  // times would not count.
  log.onFlush = [&] {
    const MachineState& m = pc.machine();
    if (m.mode == VideoMode::Graphics320 && m.colourEnabled == 0 && m.graphicsBackground == 1 &&
        m.graphicsPalette == 1 && m.functionKeyLine == 0 && pc.pc().console.Columns() == 40)
      sawSetUp = true;
  };
  RunResult r = pc.Run("WHERE", &WhereModule);
  ASSERT_TRUE(r.handedOver);
  EXPECT_EQ(r.target, "MAIN");
  EXPECT_TRUE(sawSetUp);
  // The answers 50, 40, 1, 1, 3, 4 produce the same bytes as the ready-made description, which
  // ties the writer to the format the other tests let the module read.
  EXPECT_EQ(pc.ReadFile("PLOT1.WHR"), kGarden50x40);
  EXPECT_EQ(pc.ReadFile("GNAME.GT"), "PLOT1\r\n");
  EXPECT_EQ(pc.Text(23, 1, 25), "Returning to MAIN MENU   ");
  // The questions came in their order, each on a cleared question area.
  int at = 0;
  // Each search starts at the screen where the previous text was found, so a question that came
  // too early is not accepted. Two texts may share a screen, because the index is not advanced
  // between searches.
  for (const char* text :
       {"Please enter the Length of the", "Please enter the Width of the",
        "orientation (Screem top is North):", "way you want your rows to run:", "Please enter your Region of the US:",
        "Please enter your Family size:", "Press the number of your choice", "Type   MORE   and press ENTER"}) {
    at = log.Find(text, at);
    ASSERT_GE(at, 0) << text;
  }
  EXPECT_EQ(log.BeepsSince(-1), 0);
}

TEST(Where, BothAdaptersWithTheMonochromeActiveSwitchToTheColourPictures) {
  HeadlessPc pc(DisplayConfig::Both);
  UseDescribedGarden(pc);
  pc.Keys("3");
  // The orientation question reads a whole line, so the "!" that leaves needs its ENTER here. At
  // the revise menu a bare "!" is enough.
  pc.Keys("!\r");
  ScreenLog log(pc);
  RunResult r = pc.Run("WHERE", &WhereModule);
  ASSERT_TRUE(r.handedOver);
  EXPECT_EQ(pc.machine().active, Display::Colour);
  // Both checks are needed: the first shows that the picture version of the question appeared, the
  // second that the worded version used on the monochrome display did not.
  EXPECT_GE(log.Find("orientation (Screem top is North):"), 0);
  EXPECT_EQ(log.Find("is Northmost"), -1);
}

TEST(Where, SummaryAndReviseMenuOfADescribedGarden) {
  HeadlessPc pc;
  UseDescribedGarden(pc, " 50 , 40 ,1, 1 , 3 , 4 \r\n");
  pc.Keys("!");
  ScreenLog log(pc);
  RunResult r = pc.Run("WHERE", &WhereModule);
  ASSERT_TRUE(r.handedOver);
  EXPECT_EQ(r.target, "MAIN");
  EXPECT_EQ(pc.ReadFile("PLOT1.WHR"), kGarden50x40) << "left without saving";
  // The menu is checked on a logged screen because the hand-over writes its own message on the
  // screen afterwards.
  const int menu = log.Find("7 - All Done");
  ASSERT_GE(menu, 0);
  ExpectScreen(log.screens[menu], R"(
Working on garden:PLOT1

Garden length: 50    Garden width: 40
Orientation: 1    Row Direction:1
Region of country: 3
Family size: 4

    1 - Revise Length

    2 - Revise Width

    3 - Revise Orientation

    4 - Revise Row Direction

    5 - Revise Region

    6 - Revise Family Size

    7 - All Done

    Press the number of your choice
)");
}

// The colour display's summary rows are 40 columns wide: a length and width
// that do not fit side by side take rows 2 and 3, and no row runs into the
// next. The monochrome display has its 80 columns.
TEST(Where, SummaryShowsEveryValueWholeOnFortyColumns) {
  // Side by side, the two labels, the values and the four blanks between them must stay under 40
  // characters. 50 and 40 take 17 + 4 + 16 = 37 and share row 3. 12.5 and 10.5 take 19 + 4 + 18 =
  // 41 and are split. 120 and 85.5 come to exactly 40 and are split as well.
  const struct {
    const char* size;
    const char* row2;
    const char* row3;
  } cases[] = {
      {" 50 , 40 ", "", "Garden length: 50    Garden width: 40"},
      {" 12.5 , 10.5 ", "Garden length: 12.5", "Garden width: 10.5"},
      {" 50.5 , 40.25 ", "Garden length: 50.5", "Garden width: 40.25"},
      {" 120 , 85.5 ", "Garden length: 120", "Garden width: 85.5"},
  };
  for (const auto& c : cases) {
    HeadlessPc pc;
    UseDescribedGarden(pc, std::string(c.size) + ",1, 1 , 3 , 4 \r\n");
    pc.Keys("!");
    RunResult r = pc.Run("WHERE", &WhereModule);
    ASSERT_TRUE(r.handedOver) << c.size;
    EXPECT_EQ(Trimmed(pc.Row(1)), "Working on garden:PLOT1") << c.size;
    EXPECT_EQ(Trimmed(pc.Row(2)), c.row2) << c.size;
    EXPECT_EQ(Trimmed(pc.Row(3)), c.row3) << c.size;
    EXPECT_EQ(Trimmed(pc.Row(4)), "Orientation: 1    Row Direction:1") << c.size;
    EXPECT_EQ(Trimmed(pc.Row(5)), "Region of country: 3") << c.size;
    EXPECT_EQ(Trimmed(pc.Row(6)), "Family size: 4") << c.size;
  }
  // The same pair that is split on the colour display, 42 characters long, stays together on row 3
  // here and leaves row 2 empty.
  HeadlessPc mono(DisplayConfig::Mono);
  UseDescribedGarden(mono, " 50.5 , 40.25 ,1, 1 , 3 , 4 \r\n");
  mono.Keys("!");
  ASSERT_TRUE(mono.Run("WHERE", &WhereModule).handedOver);
  EXPECT_EQ(Trimmed(mono.Row(2)), "");
  EXPECT_EQ(Trimmed(mono.Row(3)), "Garden length: 50.5    Garden width: 40.25");
}

TEST(Where, ARevisedSizeMovesTheLengthBetweenRowsTwoAndThree) {
  HeadlessPc pc;
  UseDescribedGarden(pc);
  // A width of 40.25 brings the shared row to 17 + 4 + 19 = 40 characters, which splits it. Going
  // back to 40 makes it 37, so the length has to return to row 3 and row 2 has to be blanked.
  pc.Keys("2");
  pc.Line("40.25");
  pc.Keys("2");
  pc.Line("40");
  pc.Keys("!");
  ScreenLog log(pc);
  RunResult r = pc.Run("WHERE", &WhereModule);
  ASSERT_TRUE(r.handedOver);
  // The split state lasts only until the second revision, so it is taken from the log, while the
  // joined state is read from the final screen.
  const int split = log.Find("Garden width: 40.25");
  ASSERT_GE(split, 0);
  EXPECT_EQ(RowOf(log.screens[split], 2), "Garden length: 50");
  EXPECT_EQ(RowOf(log.screens[split], 3), "Garden width: 40.25");
  EXPECT_EQ(Trimmed(pc.Row(2)), "");
  EXPECT_EQ(Trimmed(pc.Row(3)), "Garden length: 50    Garden width: 40");
}

TEST(Where, RefusedAnswersShowTheirMessagesAtRow24) {
  HeadlessPc pc;
  pc.WriteFile("MAP.BAS", StandInMap());
  pc.Line("PLOT1");
  // Zero is refused for length, width, orientation and region, and each refusal asks the same
  // question again. The next queued answer therefore belongs to that question; one refusal more or
  // less would shift all later answers.
  pc.Line("0");
  pc.Line("-20");  // a negative length is taken
  pc.Line("0");
  pc.Line("-35");
  pc.Line("5");
  pc.Line("0");
  pc.Line("2");
  // Row direction takes single keys: 3 is refused and 2 accepted. Later, at the menu, "a" and "8"
  // are refused before 7 is taken, which gives the two equal messages at the end of the beep list.
  pc.Keys("3");
  pc.Keys("2");
  pc.Line("0");
  pc.Line("9");  // region 9 is taken
  pc.Line("0");  // family size 0 is taken
  pc.Keys("a");
  pc.Keys("8");
  pc.Keys("7");
  pc.Line("");
  ScreenLog log(pc);
  RunResult r = pc.Run("WHERE", &WhereModule);
  ASSERT_TRUE(r.handedOver);
  // The minus sign takes the place of the leading blank, so the file starts with "-20" and not "
  // -20".
  EXPECT_EQ(pc.ReadFile("PLOT1.WHR"), "-20 ,-35 ,2, 2 , 9 , 0 \r\n");
  // clang-format off
  const std::vector<std::string> beeped = {
      "Need garden Length to continue", "Need a gardem Width to continue", " 1, 2, 3 or 4 please.",
      "1 or 2 please...",               "Need your Region to continue",    "1 thru 7 please",
      "1 thru 7 please",
  };
  // clang-format on
  EXPECT_EQ(log.RowAtBeeps(24), beeped);
  // Each message is blanked after its pause; the one for a missing
  // orientation comes without a beep and stays while the prompt asks again.
  const std::vector<std::string> states = {
      "", "Need garden Length to continue",
      "", "Need a gardem Width to continue",
      "", " 1, 2, 3 or 4 please.",
      "", "We need Orientation to continue",
      "", "1 or 2 please...",
      "",
  };
  const std::vector<std::string> changes = log.RowChanges(24);
  // The size has to be checked first, since the comparison below takes as many entries as the
  // expected list has. Only the start of the history is compared; the last entry is checked on its
  // own to see that the row ends up blank.
  ASSERT_GE(changes.size(), states.size());
  EXPECT_EQ(std::vector<std::string>(changes.begin(), changes.begin() + states.size()), states);
  EXPECT_EQ(changes.back(), "");
}

TEST(Where, ALineTooLongIsClearedAndTheSameQuestionAskedAgainInItsPlace) {
  HeadlessPc pc;
  UseDescribedGarden(pc);
  pc.Keys("1");
  // The prompt stands on row 9, so the digits spread down to row 16. Clearing only the prompt's
  // own row would leave most of them on the screen.
  pc.Line(std::string(300, '7'));  // runs over eight rows of the 40 columns
  pc.Line("60");
  pc.Keys("!");
  ScreenLog log(pc);
  RunResult r = pc.Run("WHERE", &WhereModule);
  ASSERT_TRUE(r.handedOver);
  // While the message shows, the long line is gone and nothing has scrolled.
  const int refused = log.Find("ILLEGAL, RE-ENTER");
  ASSERT_GE(refused, 0);
  const std::string& message = log.screens[refused];
  EXPECT_EQ(RowOf(message, 1), "Working on garden:PLOT1");
  EXPECT_EQ(RowOf(message, 3), "Garden length: 50    Garden width: 40");
  EXPECT_EQ(RowOf(message, 8), "Please enter the Length of the");
  // Row 9 is blank too: while the message shows, the prompt has been wiped together with the
  // answer.
  for (int row = 9; row <= 23; ++row) EXPECT_EQ(RowOf(message, row), "") << row;
  EXPECT_EQ(RowOf(message, 24), "ILLEGAL, RE-ENTER");
  // Then the same prompt on its own row, the message blanked.
  int again = -1;
  // Takes the first screen from the refusal onwards that has the prompt on row 9 again. Starting
  // at the refusal keeps the earlier showing of the same prompt from matching.
  for (int i = refused; i < static_cast<int>(log.screens.size()) && again < 0; ++i)
    if (RowOf(log.screens[i], 9) == "Garden:?") again = i;
  ASSERT_GE(again, 0);
  EXPECT_EQ(RowOf(log.screens[again], 8), "Please enter the Length of the");
  for (int row = 10; row <= 25; ++row) EXPECT_EQ(RowOf(log.screens[again], row), "") << row;
  EXPECT_EQ(Trimmed(pc.Row(3)), "Garden length: 60    Garden width: 40");
}

TEST(Where, ANumberBeyondSinglePrecisionIsRefusedAndAskedAgain) {
  // The four questions that read a number are covered by menu keys 1, 2, 5 and 6. Single precision
  // ends near 3.4E38, so 1E39 is just beyond it. The 60 that follows must land in the field that
  // was being asked and leave the other five alone, even for the region.
  const struct {
    const char* key;
    const char* description;
  } cases[] = {
      {"1", " 60 , 40 ,1, 1 , 3 , 4 \r\n"},
      {"2", " 50 , 60 ,1, 1 , 3 , 4 \r\n"},
      {"5", " 50 , 40 ,1, 1 , 60 , 4 \r\n"},
      {"6", " 50 , 40 ,1, 1 , 3 , 60 \r\n"},
  };
  for (const auto& c : cases) {
    HeadlessPc pc;
    UseDescribedGarden(pc);
    pc.Keys(c.key);
    pc.Line("1E39");
    pc.Line("60");
    pc.Keys("7");
    pc.Line("");
    ScreenLog log(pc);
    RunResult r = pc.Run("WHERE", &WhereModule);
    ASSERT_TRUE(r.handedOver) << c.key;
    // Comparing the whole list also proves that there was one beep only, so the second answer was
    // accepted at once.
    EXPECT_EQ(log.RowAtBeeps(24), std::vector<std::string>{"ILLEGAL, RE-ENTER"}) << c.key;
    EXPECT_EQ(pc.ReadFile("PLOT1.WHR"), c.description) << c.key;
  }
}

TEST(Where, MessagesPauseFor1500Steps) {
  // With one microsecond to a step, the paused time can be read directly as a number of steps.
  HeadlessPc pc(DisplayConfig::Colour, 1);  // one microsecond a pause step
  UseDescribedGarden(pc);
  pc.Keys("9");
  pc.Keys("!");
  long atBeep = -1;
  pc.link().onFlush = [&] {
    // The time is sampled at the first flush after the beep, before the message's pause has run.
    // The "!" that follows adds no pause, so the difference at the end belongs to the message
    // alone.
    if (atBeep < 0 && pc.machine().beepCount == 1) atBeep = pc.link().pausedMicros;
  };
  RunResult r = pc.Run("WHERE", &WhereModule);
  ASSERT_TRUE(r.handedOver);
  ASSERT_GE(atBeep, 0);
  EXPECT_EQ(pc.link().pausedMicros - atBeep, 1500);
}

TEST(Where, HelpShowsEachTopicThenTheSummaryAndTheSameQuestion) {
  const struct {
    // In "1?\r\r" the 1 picks the menu entry, "?" with ENTER asks for help and the last ENTER
    // closes it. Row direction and the menu read single keys, so their "?" has no ENTER of its own
    // and one is enough.
    const char* keys;  // from the revise menu through the help and its closing prompt
    const char* topic;
    const char* question;
    const char* leave;  // "!" at the question asked again
  } cases[] = {
      {"1?\r\r", "GL", "Please enter the Length of the", "!\r"},
      {"2?\r\r", "GW", "Please enter the Width of the", "!\r"},
      {"3?\r\r", "OR", "orientation (Screem top is North):", "!\r"},
      {"4?\r", "RD", "way you want your rows to run:", "!"},
      {"5?\r\r", "RG", "Please enter your Region of the US:", "!\r"},
      {"6?\r\r", "FS", "Please enter your Family size:", "!\r"},
      {"?\r", "MN", "Press the number of your choice", "!"},
  };
  for (const auto& c : cases) {
    HeadlessPc pc;
    pc.WriteFile("MAP.BAS", StandInMap());
    pc.WriteFile("A:HELP.GT", HelpTopics({"GN", "GL", "GW", "OR", "RD", "RG", "FS", "MN", "DN"}));
    UseDescribedGarden(pc);
    const std::string topic = c.topic;
    pc.Keys(c.keys);
    pc.Keys(c.leave);
    ScreenLog log(pc);
    RunResult r = pc.Run("WHERE", &WhereModule);
    ASSERT_TRUE(r.handedOver) << topic << "\n" << pc.Screen();
    const int helpAt = log.Find("Help about " + topic);
    ASSERT_GE(helpAt, 0) << topic;
    // GN is the first topic in the file. Its absence shows that the module looked up the topic it
    // wanted and did not just show the start of the file.
    EXPECT_EQ(log.Find("Help about GN"), -1);
    // The question was already on the screen before the help, so the search begins at the help
    // screen to find it being asked again.
    const int againAt = log.Find(c.question, helpAt);
    ASSERT_GE(againAt, 0) << topic;
    if (topic != "RG") {  // the map covers the summary on the colour display
      EXPECT_NE(log.screens[againAt].find("Working on garden:PLOT1"), std::string::npos) << topic;
      EXPECT_NE(log.screens[againAt].find("Family size: 4"), std::string::npos) << topic;
    }
    EXPECT_EQ(pc.ReadFile("PLOT1.WHR"), kGarden50x40);
  }
}

TEST(Where, MoreOnTheClosingScreenGoesBackToTheMenuWithTheAnswersKept) {
  HeadlessPc pc;
  UseDescribedGarden(pc);
  pc.Keys("1");
  pc.Line("60");
  pc.Keys("7");
  // The closing screen reads a line: MORE returns to the menu, while an empty line saves. The
  // length of 60 from before and the family size of 2 from after the detour must both be in the
  // file.
  pc.Line("MORE");
  pc.Keys("6");
  pc.Line("2");
  pc.Keys("7");
  pc.Line("");
  ScreenLog log(pc);
  RunResult r = pc.Run("WHERE", &WhereModule);
  ASSERT_TRUE(r.handedOver);
  EXPECT_EQ(pc.ReadFile("PLOT1.WHR"), " 60 , 40 ,1, 1 , 3 , 2 \r\n");
  const int closing = log.Find("Type   MORE   and press ENTER");
  // The menu also appeared before the closing screen, so searching from there finds the one that
  // came after MORE.
  const int menu = log.Find("Press the number of your choice", closing);
  ASSERT_GE(menu, 0);
  EXPECT_NE(log.screens[menu].find("Garden length: 60    Garden width: 40"), std::string::npos);
}

TEST(Where, EscapeLeadsToTheClosingScreenAndEscapeThereSaves) {
  HeadlessPc pc;
  UseDescribedGarden(pc);
  pc.Keys("2");
  pc.Line("25");
  pc.Keys("6");
  // Leaving the prompt with ESC gives no answer, so the family size stays 4, while the width of 25
  // entered earlier is kept and saved.
  pc.Keys(kEsc);  // at the family size prompt
  pc.Keys(kEsc);  // at the closing screen
  ScreenLog log(pc);
  RunResult r = pc.Run("WHERE", &WhereModule);
  ASSERT_TRUE(r.handedOver);
  EXPECT_EQ(pc.ReadFile("PLOT1.WHR"), " 50 , 25 ,1, 1 , 3 , 4 \r\n");
  const int closing = log.Find("Type   MORE   and press ENTER");
  ASSERT_GE(closing, 0);
  const std::vector<std::string> expected = {
      "Type   MORE   and press ENTER",   "if you meant to make more changes", "to what you were just entering.", "",
      "just press ENTER if you want to", "return to the MAIN MENU.",
  };
  std::vector<std::string> rows;
  for (int row = 10; row <= 15; ++row) rows.push_back(RowOf(log.screens[closing], row));
  EXPECT_EQ(rows, expected);
}

TEST(Where, EscapeDuringTheFirstQuestionsThenMoreShowsTheMenu) {
  HeadlessPc pc;
  pc.Line("P2");
  pc.Line("30");
  pc.Keys(kEsc);  // at the width
  // MORE is accepted in lower case too.
  pc.Line("more");
  pc.Keys("7");
  pc.Line("");
  ScreenLog log(pc);
  RunResult r = pc.Run("WHERE", &WhereModule);
  ASSERT_TRUE(r.handedOver);
  // Questions never reached are stored as 0, and the row direction, being text, as nothing between
  // its two commas.
  EXPECT_EQ(pc.ReadFile("P2.WHR"), " 30 , 0 ,, 0 , 0 , 0 \r\n");
  const int menu = log.Find("Press the number of your choice");
  ASSERT_GE(menu, 0);
  // Find gives the first match, so this shows that the menu had not appeared anywhere before the
  // closing screen.
  EXPECT_GT(menu, log.Find("Type   MORE   and press ENTER"));
  EXPECT_EQ(log.Find("orientation (Screem top is North):"), -1) << "the first questions are not taken up again";
}

TEST(Where, StopLeavesWithoutSaving) {
  // clang-format off
  const struct {
    const char* name;
    std::vector<std::string> lines;
  } cases[] = {
      {"at the garden name", {"!"}},
      {"at a question", {"PLOT1", "50", "!"}},
      {"on the closing screen", {"PLOT1", "50", "\x1b", "!"}},
  };
  // clang-format on
  for (const auto& c : cases) {
    HeadlessPc pc;
    for (const std::string& line : c.lines) {
      // ESC is sent as a bare key. An ENTER after it would be read by the closing screen as an
      // empty line, which saves, and the "!" would come too late.
      if (line == kEsc) pc.Keys(kEsc);
      else pc.Line(line);
    }
    RunResult r = pc.Run("WHERE", &WhereModule);
    ASSERT_TRUE(r.handedOver) << c.name;
    EXPECT_EQ(r.target, "MAIN") << c.name;
    // PLOT1 has no description at the start of these runs, so the mere existence of the file would
    // mean a save.
    EXPECT_FALSE(pc.FileExists("PLOT1.WHR")) << c.name;
    EXPECT_EQ(pc.Text(23, 1, 25), "Returning to MAIN MENU   ") << c.name;
  }
}

TEST(Where, OrientationScreenOfANarrowGardenShowsFourPictures) {
  HeadlessPc pc;
  UseDescribedGarden(pc, " 20 , 40 ,1, 1 , 3 , 4 \r\n");
  pc.Keys("3");
  // Orientation 4 is accepted, but the "!" at the menu then discards it, so the file still has a 1
  // in that field.
  pc.Line("4");
  pc.Keys("!");
  bool captured = false;
  // Screen rows count from 1, so there are 26 entries and number 0 stays unused.
  std::vector<std::string> rows(26);
  int lit[200][320] = {};
  pc.link().onFlush = [&] {
    // Waits until the question is written, since the pictures are complete by then, and keeps only
    // that first moment because the menu replaces the screen later. If it never comes, the
    // captured check after the run fails.
    if (captured || pc.GraphicsRow(23).find("orientation (Screem top is North):") == std::string::npos) return;
    captured = true;
    for (int row = 1; row <= 25; ++row) rows[row] = pc.GraphicsRow(row);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) lit[y][x] = pc.Pixel(x, y);
    pc.SavePng(testing::TempDir() + "where_orientation_20x40.png");
  };
  RunResult r = pc.Run("WHERE", &WhereModule);
  ASSERT_TRUE(r.handedOver);
  ASSERT_TRUE(captured);
  EXPECT_EQ(pc.ReadFile("PLOT1.WHR"), " 20 , 40 ,1, 1 , 3 , 4 \r\n") << "left without saving";
  // Labels at their text cells, the compass, the question.
  EXPECT_EQ(rows[12].substr(0, 1), "1");
  EXPECT_EQ(rows[10].substr(8, 1), "2");
  EXPECT_EQ(rows[20].substr(0, 1), "3");
  EXPECT_EQ(rows[17].substr(13, 1), "4");
  EXPECT_EQ(rows[11].substr(34, 1), "N");
  EXPECT_EQ(rows[12].substr(34, 1), "^");
  EXPECT_EQ(rows[13].substr(32, 5), "W<+>E");
  EXPECT_EQ(rows[14].substr(34, 1), "V");
  EXPECT_EQ(rows[15].substr(34, 1), "S");
  EXPECT_EQ(Trimmed(rows[21]), "Please type the number of the");
  EXPECT_EQ(Trimmed(rows[22]), "square that represents your garden's");
  EXPECT_EQ(rows[23].substr(0, 36), "orientation (Screem top is North):? ");
  // Picture 1 of a 20 x 40 garden: 17 high and 40 wide above (0, 90).
  EXPECT_EQ(lit[73][20], 3);  // top side
  EXPECT_EQ(lit[90][20], 3);  // bottom side
  EXPECT_EQ(lit[80][0], 3);   // left side
  EXPECT_EQ(lit[80][40], 3);  // right side
  EXPECT_EQ(lit[80][20], 0);  // inside
  EXPECT_EQ(lit[72][20], 0);  // above
  EXPECT_EQ(lit[80][41], 0);  // to the right
  // Every side of every picture is drawn where its layout says, except
  // where a label cell was written over it.
  for (const GardenPicture& g : OrientationPictures(20, 40)) {
    for (const PixelLine& side : g.sides) {
      const int x = (side.from.x + side.to.x) / 2;
      const int y = (side.from.y + side.to.y) / 2;
      // Turns a pixel into its text cell, 8 by 8 pixels and counted from 1. The bottom side of
      // picture 1 has its middle at (20, 90), which is row 90 / 8 + 1 = 12 and column 20 / 8 + 1 =
      // 3. The label is in column 1 of that row, so this side is checked.
      const bool inLabel = (y / 8 + 1 == g.labelRow) && (x / 8 + 1 == g.labelColumn);
      if (!inLabel) {
        EXPECT_TRUE(LitNear(lit, x, y)) << g.label << " at " << x << "," << y;
      }
    }
  }
}

TEST(Where, OrientationScreenOfASquareGardenShowsPicturesOneAndTwoOnly) {
  HeadlessPc pc;
  UseDescribedGarden(pc, " 30 , 30 ,1, 1 , 3 , 4 \r\n");
  pc.Keys("3");
  pc.Line("3");  // picture 3 may still be typed
  pc.Keys("7");
  pc.Line("");
  bool captured = false;
  int litBelowPictures = 0;
  std::string row20, row17, row12, row10;
  pc.link().onFlush = [&] {
    if (captured || pc.GraphicsRow(23).find("orientation (Screem") == std::string::npos) return;
    captured = true;
    // Pictures 1 and 2 end above y = 104; 3 and 4 would reach down to 150.
    for (int y = 104; y < 160; ++y)
      for (int x = 0; x < 256; ++x) litBelowPictures += pc.Pixel(x, y) != 0;
    row20 = pc.GraphicsRow(20);
    row17 = pc.GraphicsRow(17);
    row12 = pc.GraphicsRow(12);
    row10 = pc.GraphicsRow(10);
  };
  RunResult r = pc.Run("WHERE", &WhereModule);
  ASSERT_TRUE(r.handedOver);
  ASSERT_TRUE(captured);
  EXPECT_EQ(litBelowPictures, 0);
  EXPECT_EQ(Trimmed(row20), "");
  EXPECT_EQ(Trimmed(row17), "");
  EXPECT_EQ(row12.substr(0, 1), "1");
  EXPECT_EQ(row10.substr(8, 1), "2");
  // The 3 is stored although no picture 3 was drawn, so the range of accepted answers does not
  // depend on the shape of the garden.
  EXPECT_EQ(pc.ReadFile("PLOT1.WHR"), " 30 , 30 ,1, 3 , 3 , 4 \r\n");
}

TEST(Where, RowDirectionScreenDrawsTheGardenWithItsRows) {
  for (const char* orientation : {"1", "2", "3", "4"}) {
    HeadlessPc pc;
    UseDescribedGarden(pc, std::string(" 20 , 40 ,1, ") + orientation + " , 3 , 4 \r\n");
    pc.Keys("4");
    // Row direction changes from 1 to 2 so that the save can be told apart from the old file; the
    // orientation must come through unchanged.
    pc.Keys("2");
    pc.Keys("7");
    pc.Line("");
    bool captured = false;
    int lit[200][320] = {};
    std::string row21, row22;
    std::string rows[26];
    pc.link().onFlush = [&] {
      // This question ends on row 22, one row higher than the orientation question, so waiting for
      // row 23 would never capture anything.
      if (captured || pc.GraphicsRow(22).find("way you want your rows") == std::string::npos) return;
      captured = true;
      for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) lit[y][x] = pc.Pixel(x, y);
      for (int row = 1; row <= 25; ++row) rows[row] = pc.GraphicsRow(row);
      row21 = Trimmed(pc.GraphicsRow(21));
      row22 = Trimmed(pc.GraphicsRow(22));
    };
    RunResult r = pc.Run("WHERE", &WhereModule);
    ASSERT_TRUE(r.handedOver);
    ASSERT_TRUE(captured);
    EXPECT_EQ(row21, "Press a  1  or  2  to indicate which");
    EXPECT_EQ(row22, "way you want your rows to run:");
    EXPECT_EQ(pc.ReadFile("PLOT1.WHR"), std::string(" 20 , 40 ,2, ") + orientation + " , 3 , 4 \r\n");
    // The expected lines come from the same layout function for the same garden, with the
    // orientation digit turned into a number: '3' - '0' is 3.
    for (const RowDirectionPicture& p : RowDirectionPictures(20, 40, orientation[0] - '0')) {
      // The rows cross the label's cell, but the label stays a character, so
      // a terminal shows which picture is "1" and which "2".
      EXPECT_EQ(rows[p.garden.labelRow].substr(static_cast<std::size_t>(p.garden.labelColumn - 1), 1),
                std::string(1, p.garden.label))
          << orientation << p.garden.label;
      // Sides and planted rows are put in one list, since both are checked the same way: the
      // middle of each line must be lit unless it falls in the label's cell.
      std::vector<PixelLine> lines(p.garden.sides.begin(), p.garden.sides.end());
      lines.insert(lines.end(), p.rows.begin(), p.rows.end());
      for (const PixelLine& line : lines) {
        const int x = (line.from.x + line.to.x) / 2;
        const int y = (line.from.y + line.to.y) / 2;
        const bool inLabel = (y / 8 + 1 == p.garden.labelRow) && (x / 8 + 1 == p.garden.labelColumn);
        if (!inLabel) {
          EXPECT_TRUE(LitNear(lit, x, y)) << orientation << p.garden.label << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST(Where, PicturesNeedTheirAnswersFirst) {
  HeadlessPc pc;
  // The length is known but the width is 0, which counts as not given, so the orientation picture
  // is refused. An orientation of 0 blocks the row direction picture in turn. Both refusals lead
  // straight back to the menu, where the next key is read.
  UseDescribedGarden(pc, " 50 , 0 ,, 0 , 0 , 0 \r\n");
  pc.Keys("3");
  pc.Keys("4");
  pc.Keys("!");
  ScreenLog log(pc);
  RunResult r = pc.Run("WHERE", &WhereModule);
  ASSERT_TRUE(r.handedOver);
  const std::vector<std::string> beeped = {"You need to specify Length and Width", "Need Orientation first"};
  EXPECT_EQ(log.RowAtBeeps(24), beeped);
}

TEST(Where, RegionMapIsLoadedAndTheRegionAskedBelowIt) {
  HeadlessPc pc;
  pc.WriteFile("MAP.BAS", StandInMap());
  UseDescribedGarden(pc);
  pc.Keys("5");
  pc.Line("6");
  pc.Keys("!");
  bool captured = false;
  std::vector<int> pixels;
  std::string row25;
  pc.link().onFlush = [&] {
    if (captured || pc.GraphicsRow(25).find("Region") == std::string::npos) return;
    captured = true;
    for (int y : {0, 99, 191})
      for (int x = 0; x < 4; ++x) pixels.push_back(pc.Pixel(x, y));
    row25 = pc.GraphicsRow(25);
  };
  RunResult r = pc.Run("WHERE", &WhereModule);
  ASSERT_TRUE(r.handedOver);
  ASSERT_TRUE(captured);
  EXPECT_EQ(pixels, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}));
  EXPECT_EQ(row25.substr(0, 37), "Please enter your Region of the US:? ");
  // The summary comes back with the new region.
  EXPECT_EQ(pc.Text(5, 1, 20), "Region of country: 6");
}

TEST(Where, MissingMapStillAsksTheRegion) {
  HeadlessPc pc;
  UseDescribedGarden(pc);
  // No MAP.BAS is on the disk here, yet the answer has to be read and saved as usual.
  pc.Keys("5");
  pc.Line("2");
  pc.Keys("7");
  pc.Line("");
  RunResult r = pc.Run("WHERE", &WhereModule);
  ASSERT_TRUE(r.handedOver);
  EXPECT_EQ(pc.ReadFile("PLOT1.WHR"), " 50 , 40 ,1, 1 , 2 , 4 \r\n");
}

TEST(Where, MapFileThatIsNoPictureStopsTheSystem) {
  // Kept as the original behaves: the trap knows no quiet way for code 64.
  HeadlessPc pc;
  pc.WriteFile("MAP.BAS", "not a picture");
  UseDescribedGarden(pc);
  // Nothing is queued after this key, because the run ends in the error stop and reads no further
  // answer. For the same reason stopped is checked and not handedOver.
  pc.Keys("5");
  RunResult r = pc.Run("WHERE", &WhereModule);
  EXPECT_TRUE(r.stopped);
  EXPECT_NE(pc.Screen().find("ERROR= 64  ON LINE= 500  CALL HOTLINE"), std::string::npos) << pc.Screen();
  EXPECT_STREQ(pc.machine().stopReason, "error 64 (Bad file name) at line 500");
  EXPECT_EQ(pc.ReadFile("PLOT1.WHR"), kGarden50x40);
}

TEST(Where, MonochromeDisplayAsksInWords) {
  HeadlessPc pc(DisplayConfig::Mono);
  pc.Line("PLOT1");
  pc.Line("50");
  pc.Line("40");
  // Here the row direction is a typed line and not a single key, so its refused answers 3 and
  // "1,2" each need an ENTER. The orientation takes three tries: 0, then 7, then 1.
  pc.Line("0");  // refused without a beep
  pc.Line("7");  // refused with a beep
  pc.Line("1");
  pc.Line("3");
  pc.Line("1,2");  // a comma would split the stored line
  pc.Line("2.0");  // taken as typed
  pc.Line("3");
  pc.Line("4");
  pc.Keys("7");
  pc.Line("");
  ScreenLog log(pc);
  RunResult r = pc.Run("WHERE", &WhereModule);
  ASSERT_TRUE(r.handedOver);
  // The row direction is kept as the text that was typed, so 2.0 is not shortened to 2. A comma in
  // it would add a seventh field to the line.
  EXPECT_EQ(pc.ReadFile("PLOT1.WHR"), " 50 , 40 ,2.0, 1 , 3 , 4 \r\n");
  EXPECT_EQ(pc.Attr(3, 1), 0x17);
  const std::vector<std::string> beeped = {" 1, 2, 3 or 4 please.", "1 or 2 please...", "1 or 2 please..."};
  EXPECT_EQ(log.RowAtBeeps(24), beeped);
  EXPECT_GE(log.Find("We need Orientation to continue"), 0);

  const int orientation = log.Find("is Northmost, or");
  ASSERT_GE(orientation, 0);
  const std::string& o = log.screens[orientation];
  EXPECT_TRUE(TextAt(o, 8, 5, "Enter a 1 if garden Length"));
  // The length in the brackets is printed as a number with its sign position, hence the blank
  // before the 50.
  EXPECT_TRUE(TextAt(o, 9, 8, "( 50) is Northmost, or"));
  EXPECT_TRUE(TextAt(o, 10, 5, "Enter a 2 if garden Width"));
  EXPECT_TRUE(TextAt(o, 11, 8, "( 40) is Northmost"));
  EXPECT_TRUE(TextAt(o, 11, 30, "? "));

  const int rows = log.Find("foot rows), OR");
  ASSERT_GE(rows, 0);
  const std::string& d = log.screens[rows];
  EXPECT_TRUE(TextAt(d, 8, 5, "Enter a 1 if rows should run"));
  EXPECT_TRUE(TextAt(d, 9, 8, "Length ( 50 foot rows), OR"));
  EXPECT_TRUE(TextAt(d, 10, 5, "Enter a 2 if rows should run"));
  EXPECT_TRUE(TextAt(d, 11, 8, "Width ( 40 foot rows)"));
  EXPECT_TRUE(TextAt(d, 11, 32, "? "));

  const int region = log.Find("1 - Mountain");
  ASSERT_GE(region, 0);
  const char* regions[] = {"1 - Mountain",
                           "2 - Northern Band",
                           "3 - North Centrel Band",
                           "4 - South Central Band",
                           "5 - Southeast & Northwest Coast",
                           "6 - Southern Band",
                           "7 - Gulf Coast & West Coast"};
  // The regions take rows 8 to 14, one each, which puts the question directly below them on row
  // 15.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(RowOf(log.screens[region], 8 + i), std::string("    ") + regions[i]);
  EXPECT_TRUE(TextAt(log.screens[region], 15, 1, "Please enter your Region of the US:? "));
  EXPECT_NE(log.screens[region].find("Row Direction:2.0"), std::string::npos);
}

TEST(Where, RewrittenSummaryRowsLeaveNoOldCharacters) {
  HeadlessPc pc;
  // Each of these values is longer than the one that replaces it. Row 3 shrinks from 39 to 36
  // characters, and without blanking, the last three old ones would stay and the row would end in
  // "40 40".
  UseDescribedGarden(pc, " 1000 , 40 ,2.0, 1 , 3 , 1.5 \r\n");
  pc.Keys("1");
  pc.Line("5");
  pc.Keys("4");
  pc.Keys("1");
  pc.Keys("6");
  pc.Line("4");
  pc.Keys("!");
  RunResult r = pc.Run("WHERE", &WhereModule);
  ASSERT_TRUE(r.handedOver);
  // The whole row is compared, so a single character left over at its end fails the test.
  EXPECT_EQ(RowOf(pc.Screen(), 3), "Garden length: 5    Garden width: 40");
  EXPECT_EQ(RowOf(pc.Screen(), 4), "Orientation: 1    Row Direction:1");
  EXPECT_EQ(RowOf(pc.Screen(), 6), "Family size: 4");
}

TEST(Where, ShortDescriptionFileKeepsWhatItHas) {
  HeadlessPc pc;
  // Only length and width are in the file. The other fields are taken as empty or 0, and the save
  // writes a full line of six.
  UseDescribedGarden(pc, " 50 , 40 \r\n");
  pc.Keys("7");
  pc.Line("");
  RunResult r = pc.Run("WHERE", &WhereModule);
  ASSERT_TRUE(r.handedOver);
  EXPECT_EQ(pc.ReadFile("PLOT1.WHR"), " 50 , 40 ,, 0 , 0 , 0 \r\n");
}

TEST(Where, FullDiskKeepsTheOldDescriptionAndReturnsToMain) {
  HeadlessPc pc(DisplayConfig::Colour, 1);
  UseDescribedGarden(pc);
  pc.Keys("1");
  pc.Line("70");
  pc.Keys("7");
  pc.Line("");
  ScreenLog log(pc);
  long atDiskFull = -1;
  log.onFlush = [&] {
    // The fault is switched on only at the closing screen, so the description can still be read at
    // the start and the failure falls on the save.
    if (pc.Row(10).find("Type   MORE") != std::string::npos) pc.pc().disk.SetFault(DiskFault::Full);
    // Waits for the second of the two lines, so that the time is taken when the message is
    // complete and only its pause is left.
    if (atDiskFull < 0 && pc.Screen().find("A NEW DISK, (OPTION 8)") != std::string::npos)
      atDiskFull = pc.link().pausedMicros;
  };
  RunResult r = pc.Run("WHERE", &WhereModule);
  ASSERT_TRUE(r.handedOver);
  EXPECT_EQ(r.target, "MAIN");
  EXPECT_EQ(pc.ReadFile("PLOT1.WHR"), kGarden50x40);
  const int full = log.Find("DISK FULL, YOU NEED TO START");
  ASSERT_GE(full, 0);
  // The two lines come below "Saving new values", the screen scrolling up.
  EXPECT_EQ(RowOf(log.screens[full], 21), "Saving new values");
  EXPECT_EQ(RowOf(log.screens[full], 22), "DISK FULL, YOU NEED TO START");
  EXPECT_EQ(RowOf(log.screens[full], 23), "A NEW DISK, (OPTION 8)");
  ASSERT_GE(atDiskFull, 0);
  EXPECT_EQ(pc.link().pausedMicros - atDiskFull, 1500);
  EXPECT_EQ(pc.Text(23, 1, 25), "Returning to MAIN MENU   ");
}

TEST(Where, WriteProtectedDiskKeepsTheOldDescriptionAndShowsWhy) {
  HeadlessPc pc(DisplayConfig::Colour, 1);
  ChangeTheWidthAndSave(pc);
  ScreenLog log(pc);
  long atMessage = -1;
  log.onFlush = [&] {
    if (pc.Row(10).find("Type   MORE") != std::string::npos) pc.pc().disk.SetFault(DiskFault::WriteProtected);
    // A result of 0 means that the message starts in column 1, not merely that it is somewhere on
    // the row.
    if (atMessage < 0 && pc.Row(24).find("WRITE PROTECTED") == 0) atMessage = pc.link().pausedMicros;
  };
  RunResult r = pc.Run("WHERE", &WhereModule);
  ASSERT_TRUE(r.handedOver);
  EXPECT_EQ(r.target, "MAIN");
  EXPECT_EQ(pc.ReadFile("PLOT1.WHR"), kGarden50x40);
  ASSERT_GE(atMessage, 0);
  EXPECT_EQ(pc.link().pausedMicros - atMessage, 1500) << "the message stays long enough to be read";
  // The message is still there after the hand-over, which writes on row 23 and leaves row 24 as it
  // was.
  EXPECT_EQ(pc.Text(24, 1, 15), "WRITE PROTECTED");
}

TEST(Where, ASaveTheTrapPassesQuietlyIsStillShownAsFailed) {
  // The diskette is taken out under the closing screen: the save fails with
  // a code WHERE's trap has no message for.
  HeadlessPc pc;
  ChangeTheWidthAndSave(pc);
  const std::string disk = pc.config().diskDir;
  ScreenLog log(pc);
  bool taken = false;
  log.onFlush = [&] {
    // The flag allows one rename only. The closing screen can be flushed more than once, and a
    // second rename would throw because the directory has already moved.
    if (!taken && pc.Row(10).find("Type   MORE") != std::string::npos) {
      std::filesystem::rename(disk, disk + ".out");
      taken = true;
    }
  };
  RunResult r = pc.Run("WHERE", &WhereModule);
  // Puts the directory back before the first ASSERT, which would leave the test at once on
  // failure. ReadFile below also needs it in its place.
  std::filesystem::rename(disk + ".out", disk);
  ASSERT_TRUE(r.handedOver);
  EXPECT_EQ(r.target, "MAIN");
  EXPECT_EQ(pc.ReadFile("PLOT1.WHR"), kGarden50x40);
  const int failed = log.Find("DISK ERROR, NOT SAVED");
  ASSERT_GE(failed, 0) << "the failed save was silent";
  // The save failed without a message from the trap, so this text on row 24 is the only sign to
  // the user that the new width was lost.
  EXPECT_EQ(RowOf(log.screens[failed], 24), "DISK ERROR, NOT SAVED");
}

}  // namespace
}  // namespace plot
