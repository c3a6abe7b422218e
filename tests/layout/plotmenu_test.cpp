/*
 * Runs the PLOTMENU module on a headless machine whose answers and keys are queued beforehand,
 * then checks the screen, the garden-name file and how the run ended. The garden-name prompt reads
 * the queue before the menu does, so the order of the Line and Keys calls decides which prompt
 * gets which input. A run that uses up its input ends with keysRanOut, while a choice ends it with
 * handedOver and a target. Texts that a later redraw wipes are looked up in a ScreenLog, which has
 * to be attached before Run.
 */
#include "layout/plotmenu.h"

#include "tests/support/module_test.h"

namespace plot {
namespace {

// A machine whose current garden is G1, with pauses counted in steps; the
// name dialogue comes first and takes nameAnswer.
struct Menu {
  // The default answer is a bare ENTER, which keeps G1. With 1 as the second argument a pause of
  // 2500 steps is counted as 2500 in pausedMicros, so tests can compare the two directly.
  explicit Menu(const std::string& nameAnswer = "") : pc(DisplayConfig::Colour, 1) {
    pc.CopyDataFile("HELP.GT", "A:HELP.GT");
    pc.WriteFile("GNAME.GT", "G1\r\n");
    pc.Line(nameAnswer);
  }
  RunResult Run() { return pc.Run("PLOTMENU", &PlotMenuModule); }
  HeadlessPc pc;
};

TEST(PlotMenu, TheMenuAtItsRowsAndColumns) {
  Menu m;
  EXPECT_TRUE(m.Run().keysRanOut);
  ExpectScreen(m.pc, R"(
╔══════════════════════════════════════════════════════════════════════════════╗
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                           HOW Menu                                           ║
║                                                                              ║
║        1 - Have the computer layout the vegetables picked in WHAT            ║
║            in the garden you described in WHERE                              ║
║                                                                              ║
║        2 - Display the layout done in 1 on the graphics monitor, or          ║
║            display previously saved layout of the garden                     ║
║                                                                              ║
║        3 - Like 2 for monochrome monitor or printer                          ║
║                                                                              ║
║        4 - To return to the MAIN MENU                                        ║
║                                                                              ║
║                       (Option 1 usually done at least                        ║
║                        once before options 2 or 3)                           ║
║                                                                              ║
║                       Press the number of your choice                        ║
║                                                                              ║
║                                                                              ║
║                                                                              ║

╚══════════════════════════════════════════════════════════════════════════════╝
)");
  // Row 7, column 10 holds the digit of the first choice. In 0x17 the high digit 1 is the blue
  // background and the low digit 7 the white text.
  EXPECT_EQ(m.pc.Attr(7, 10), 0x17) << "white on blue";
}

TEST(PlotMenu, TheDisplaySetUp) {
  {
    Menu m;
    // With no adapter the run must end as stopped, not as a hand-over to MAIN.
    m.pc.machine().adapters = 0;
    EXPECT_TRUE(m.Run().stopped);
    EXPECT_TRUE(TextAt(m.pc, 1, 1, "INTERNAL ERROR 53 IN WHERE, CALL HOTLINE"));
  }
  {
    // Both adapters, the monochrome one active: the switch to colour first.
    HeadlessPc pc(DisplayConfig::Both);
    // Menu is fixed to the colour display, so the cases with another display write the garden file
    // and queue the ENTER themselves.
    pc.WriteFile("GNAME.GT", "G1\r\n");
    pc.Line("");
    ScreenLog log(pc);
    EXPECT_TRUE(pc.Run("PLOTMENU", &PlotMenuModule).keysRanOut);
    ASSERT_GE(log.Find("SWITCHING TO GRAPHICS DISPLAY"), 0);
    // Counting from -1 takes in the whole run, so the display switch may beep once and nothing
    // else may beep.
    EXPECT_EQ(log.BeepsSince(-1), 1);
    EXPECT_FALSE(pc.pc().console.MonoActive());
    EXPECT_EQ(pc.Attr(7, 10), 0x17);
  }
  {
    // The monochrome display alone: blue background all the same.
    HeadlessPc pc(DisplayConfig::Mono);
    pc.WriteFile("GNAME.GT", "G1\r\n");
    pc.Line("");
    EXPECT_TRUE(pc.Run("PLOTMENU", &PlotMenuModule).keysRanOut);
    EXPECT_TRUE(pc.pc().console.MonoActive());
    EXPECT_TRUE(TextAt(pc, 7, 10, "1 - Have the computer layout"));
    EXPECT_EQ(pc.Attr(7, 10), 0x17);
  }
}

TEST(PlotMenu, HandsOverForEachChoice) {
  const struct {
    const char* key;
    const char* target;
  } cases[] = {{"1", "HOW"}, {"2", "PLOTGFX"}, {"3", "PLOTTEXT"}, {"4", "MAIN"}};
  for (const auto& c : cases) {
    // Each choice needs a fresh machine, because the hand-over ends the run.
    Menu m;
    m.pc.Keys(c.key);
    const RunResult r = m.Run();
    EXPECT_TRUE(r.handedOver) << c.key;
    EXPECT_EQ(r.target, c.target) << c.key;
    EXPECT_TRUE(TextAt(m.pc, 21, 10, std::string("Choice=") + c.key + " ")) << c.key;
  }
}

TEST(PlotMenu, StopAndEscapeLeaveAsChoiceFour) {
  for (const std::string& key : {std::string("4"), std::string("!"), kEsc}) {
    Menu m;
    m.pc.Keys(key);
    EXPECT_EQ(m.Run().target, "MAIN");
    // Padded to column 40, over the first half of the menu's last line.
    EXPECT_TRUE(TextAt(m.pc, 20, 1, "RETURNING TO MAIN MENU" + std::string(18, ' ') + " of your choice")) << key;
    // Only a typed 4 is echoed; the stop key and Escape leave without a "Choice=" text.
    EXPECT_EQ(TextAt(m.pc, 21, 10, "Choice="), key == "4") << key;
  }
}

TEST(PlotMenu, OtherKeysAreRefused) {
  // 5 and 0 lie just outside the range 1 to 4 at either end, and a is no digit at all.
  for (const std::string& key : {std::string("5"), std::string("a"), std::string("0")}) {
    Menu m;
    m.pc.Keys(key);
    ScreenLog log(m.pc);
    EXPECT_TRUE(m.Run().keysRanOut);
    const int menu = log.Find("HOW Menu");
    const int refused = log.Find("Please press");
    ASSERT_GE(refused, 0) << key;
    EXPECT_TRUE(TextAt(log.screens[refused], 21, 10, "Choice=" + key + " ")) << key;
    EXPECT_TRUE(TextAt(log.screens[refused], 22, 2, "Please press 1 or 2 or 3 or 4 ")) << key;
    // The count starts at the first menu screen, so it also covers the redraw after the refusal.
    EXPECT_EQ(log.BeepsSince(menu), 1) << key;
    EXPECT_EQ(m.pc.link().pausedMicros, 2500) << "a pause of 2500 steps";
    EXPECT_TRUE(TextAt(m.pc, 22, 2, "    ")) << "the menu is drawn again";
  }
}

TEST(PlotMenu, AMissingModuleAsksForSideOneAndShowsTheMenuAgain) {
  for (const char* module : {"HOW", "PLOTGFX", "MAIN"}) {
    Menu m;
    m.pc.RemoveModule(module);
    const std::string name = module;
    m.pc.Keys(name == "HOW" ? "1" : name == "PLOTGFX" ? "2" : "4");
    // This ENTER answers the side-1 prompt. Nothing is queued after it, so the run ends at the
    // menu that follows.
    m.pc.Line("");
    ScreenLog log(m.pc);
    EXPECT_TRUE(m.Run().keysRanOut) << module;
    const int prompt = log.Find("INSERT SIDE 1 DISK");
    ASSERT_GE(prompt, 0) << module;
    ExpectScreen(log.screens[prompt], R"(
INSERT SIDE 1 DISK, PRESS RETURN
TO CONTINUE:?
)");
    // keysRanOut would also be true if the run were stuck at the prompt; only the menu on the
    // final screen shows that it went on.
    EXPECT_TRUE(TextAt(m.pc, 5, 25, "    HOW Menu")) << module;
  }
}

TEST(PlotMenu, HelpShowsTheMenuTopicAndTheMenuAgain) {
  Menu m;
  m.pc.Keys("?");
  m.pc.Line("");  // the help's closing prompt
  ScreenLog log(m.pc);
  // Input is used in order: "?" opens the help, ENTER closes it, and 4 then reaches the menu that
  // is shown again.
  m.pc.Keys("4");
  EXPECT_EQ(m.Run().target, "MAIN");
  const int help = log.Find("PRESS RETURN? ");
  ASSERT_GE(help, 0);
  EXPECT_TRUE(TextAt(log.screens[help], 1, 1, "HOW Menu: plan where each vegetable goes in your garden."));
  // The search starts at the help screen, since the menu drawn before the help would match too.
  EXPECT_GE(log.Find("    HOW Menu", help), 0);
}

// --- the garden name -------------------------------------------------------------

TEST(PlotMenuGarden, EnterKeepsTheNameAndANewOneIsSaved) {
  {
    Menu m;
    ScreenLog log(m.pc);
    EXPECT_TRUE(m.Run().keysRanOut);
    ExpectScreen(log.screens.at(0), R"(
Currently working on garden G1
Press ENTER if this is correct, or
Enter desired garden name:?
)");
    EXPECT_EQ(m.pc.ReadFile("GNAME.GT"), "G1\r\n");
  }
  {
    Menu m("Plot2");
    EXPECT_TRUE(m.Run().keysRanOut);
    // The name is stored as typed, capitals and small letters included, and ends in CR LF.
    EXPECT_EQ(m.pc.ReadFile("GNAME.GT"), "Plot2\r\n");
  }
}

TEST(PlotMenuGarden, ARefusedNameClearsTheScreenAndAsksAtTheTop) {
  // One character is too short and is refused; the six of LONGER are within 2 to 8 and are saved.
  Menu m("A");
  m.pc.Line("LONGER");
  ScreenLog log(m.pc);
  EXPECT_TRUE(m.Run().keysRanOut);
  const int refused = log.Find("Name must be 2 to 8 characters long...");
  ASSERT_GE(refused, 0);
  EXPECT_TRUE(TextAt(log.screens[refused], 4, 1, "Name must be 2 to 8 characters long..."));
  EXPECT_EQ(log.BeepsSince(0), 1);
  EXPECT_EQ(m.pc.link().pausedMicros, 1000) << "a pause of 1000 steps";
  // A plain search for the prompt text would stop too early, as the first dialogue has it on row 3
  // and that row still stands when the refusal appears. Only a screen with the prompt on row 1
  // shows that the screen was cleared.
  int again = -1;
  for (int i = refused; i < static_cast<int>(log.screens.size()) && again < 0; ++i)
    if (RowOf(log.screens[i], 1) == "Enter desired garden name:?") again = i;
  ASSERT_GE(again, 0);
  ExpectScreen(log.screens[again], R"(
Enter desired garden name:?
)");
  EXPECT_EQ(m.pc.ReadFile("GNAME.GT"), "LONGER\r\n");
}

TEST(PlotMenuGarden, HelpGoesStraightToTheMenuWithTheOldName) {
  Menu m("?");
  m.pc.Line("");  // the help's closing prompt
  // No second name is queued, so reaching the menu shows that the name is not asked for again
  // after the help.
  EXPECT_TRUE(m.Run().keysRanOut);
  EXPECT_TRUE(TextAt(m.pc, 5, 25, "    HOW Menu"));
  EXPECT_EQ(m.pc.ReadFile("GNAME.GT"), "G1\r\n");
}

TEST(PlotMenuGarden, StopEscapeAndAFailedSaveLeaveForMain) {
  for (const std::string& answer : {std::string("!"), kEsc}) {
    Menu m(answer);
    EXPECT_EQ(m.Run().target, "MAIN");
    EXPECT_TRUE(TextAt(m.pc, 20, 1, "RETURNING TO MAIN MENU                  "));
  }
  Menu m("NEWNAME");
  // The fault is set before Run, so saving the new name fails; the file must then still hold G1.
  m.pc.pc().disk.SetFault(DiskFault::WriteProtected);
  ScreenLog log(m.pc);
  EXPECT_EQ(m.Run().target, "MAIN");
  EXPECT_GE(log.Find("GNAME FILE ERROR, CALL HOTLINE"), 0);
  EXPECT_EQ(m.pc.ReadFile("GNAME.GT"), "G1\r\n");
}

}  // namespace
}  // namespace plot
