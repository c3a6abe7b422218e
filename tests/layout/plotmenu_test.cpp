#include "layout/plotmenu.h"

#include <gtest/gtest.h>

#include "platform/host/headless.h"
#include "platform/keyboard.h"

namespace plot {
namespace {

const std::string kEsc = "\x1b";

// A machine whose current garden is G1; the name dialogue comes first.
struct Menu {
  explicit Menu(const std::string& nameAnswer = "") {
    pc.CopyDataFile("HELP.GT", "A:HELP.GT");
    pc.WriteFile("GNAME.GT", "G1\r\n");
    pc.Line(nameAnswer);
  }
  RunResult Run() { return pc.Run(&PlotMenuModule); }
  // The screen at the first flush at which it shows the text.
  void Catch(const std::string& text, std::string* screen) {
    pc.link().onFlush = [this, text, screen] {
      if (screen->empty() && pc.Screen().find(text) != std::string::npos) *screen = pc.Screen();
    };
  }
  HeadlessPc pc;
};

std::vector<std::string> Rows(const std::string& screen) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  for (std::size_t end; (end = screen.find('\n', start)) != std::string::npos; start = end + 1)
    rows.push_back(screen.substr(start, end - start));
  rows.push_back(screen.substr(start));
  return rows;
}

// The first bytes of a row, as many as the expected text has.
std::string Start(const std::string& row, const std::string& expected) { return row.substr(0, expected.size()); }

TEST(PlotMenu, TheMenuAtItsRowsAndColumns) {
  Menu m;
  EXPECT_TRUE(m.Run().keysRanOut);
  const struct {
    int row, column;
    const char* text;
  } lines[] = {
      {5, 25, "    HOW Menu"},
      {7, 10, "1 - Have the computer layout the vegetables picked in WHAT"},
      {8, 14, "in the garden you described in WHERE"},
      {10, 10, "2 - Display the layout done in 1 on the graphics monitor, or"},
      {11, 14, "display previously saved layout of the garden"},
      {13, 10, "3 - Like 2 for monochrome monitor or printer"},
      {15, 10, "4 - To return to the MAIN MENU"},
      {17, 25, "(Option 1 usually done at least"},
      {18, 25, " once before options 2 or 3)"},
      {20, 25, "Press the number of your choice"},
  };
  for (const auto& l : lines) {
    const std::string text = l.text;
    EXPECT_EQ(m.pc.Text(l.row, l.column, static_cast<int>(text.size())), text) << l.row;
    EXPECT_EQ(m.pc.Text(l.row, 2, l.column - 2), std::string(static_cast<std::size_t>(l.column - 2), ' ')) << l.row;
  }
  for (int row : {6, 9, 12, 14, 16, 19, 21, 22, 23})
    EXPECT_EQ(m.pc.Text(row, 2, 78), std::string(78, ' ')) << row;
  // The frame, row 24 without side bars; white on blue.
  EXPECT_EQ(m.pc.Text(1, 1, 2), "╔═");
  EXPECT_EQ(m.pc.Text(25, 79, 2), "═╝");
  EXPECT_EQ(m.pc.Text(23, 80, 1), "║");
  EXPECT_EQ(m.pc.Text(24, 1, 1), " ");
  EXPECT_EQ(m.pc.Attr(7, 10), 0x17);
}

TEST(PlotMenu, HandsOverForEachChoice) {
  const struct {
    const char* key;
    const char* target;
  } cases[] = {{"1", "HOW"}, {"2", "PLOTGFX"}, {"3", "PLOTTEXT"}, {"4", "MAIN"}};
  for (const auto& c : cases) {
    Menu m;
    m.pc.Keys(c.key);
    const RunResult r = m.Run();
    EXPECT_TRUE(r.handedOver) << c.key;
    EXPECT_EQ(r.target, c.target) << c.key;
    EXPECT_EQ(m.pc.Text(21, 1, 18), std::string("║        Choice=") + c.key + " ") << c.key;
  }
}

TEST(PlotMenu, StopAndEscapeLeaveAsChoiceFour) {
  for (const std::string& key : {std::string("4"), std::string("!"), kEsc}) {
    Menu m;
    m.pc.Keys(key);
    const RunResult r = m.Run();
    EXPECT_EQ(r.target, "MAIN");
    // Padded to column 40, over the first half of the menu's last line.
    EXPECT_EQ(m.pc.Row(20).substr(0, 55), "RETURNING TO MAIN MENU" + std::string(18, ' ') + " of your choice");
    EXPECT_EQ(m.pc.Row(21).find("Choice="), key == "4" ? 11u : std::string::npos) << "at column 10, after the bar";
  }
}

TEST(PlotMenu, OtherKeysAreRefused) {
  for (const std::string& key : {std::string("5"), std::string("a"), std::string("0")}) {
    Menu m;
    m.pc.Keys(key);
    std::string screen;
    long beeps = -1;
    m.pc.link().onFlush = [&] {
      if (screen.empty() && m.pc.Screen().find("Please press") != std::string::npos) {
        screen = m.pc.Screen();
        beeps = m.pc.machine().beepCount;
      }
    };
    const long pausesBefore = m.pc.link().pauses;
    EXPECT_TRUE(m.Run().keysRanOut);
    const std::vector<std::string> rows = Rows(screen);
    ASSERT_GE(rows.size(), 22u);
    EXPECT_EQ(Start(rows[20], "║        Choice=" + key), "║        Choice=" + key);
    EXPECT_EQ(Start(rows[21], "║Please press 1 or 2 or 3 or 4 "), "║Please press 1 or 2 or 3 or 4 ");
    EXPECT_EQ(beeps, 1);
    EXPECT_GT(m.pc.link().pauses, pausesBefore);
    EXPECT_EQ(m.pc.Row(22).find("Please press"), std::string::npos) << "the menu is drawn again";
  }
}

TEST(PlotMenu, AMissingModuleAsksForSideOneAndShowsTheMenuAgain) {
  for (const char* module : {"HOW", "MAIN"}) {
    Menu m;
    m.pc.RemoveModule(module);
    m.pc.Keys(std::string(module) == "HOW" ? "1" : "4");
    std::string prompt;
    m.Catch("INSERT SIDE 1 DISK", &prompt);
    m.pc.Line("");
    EXPECT_TRUE(m.Run().keysRanOut) << module;
    const std::vector<std::string> rows = Rows(prompt);
    EXPECT_EQ(rows[0].substr(0, 32), "INSERT SIDE 1 DISK, PRESS RETURN") << module;
    EXPECT_EQ(rows[1].substr(0, 14), "TO CONTINUE:? ") << module;
    EXPECT_EQ(rows[2], std::string(80, ' ')) << "a cleared screen";
    EXPECT_EQ(m.pc.Text(5, 25, 12), "    HOW Menu") << module;
  }
}

TEST(PlotMenu, HelpShowsTheMenuTopic) {
  Menu m;
  m.pc.Keys("?");
  std::string help;
  m.Catch("PRESS RETURN? ", &help);
  m.pc.Line("");
  m.pc.Keys("4");
  EXPECT_EQ(m.Run().target, "MAIN");
  EXPECT_NE(help.find("HOW Menu: plan where each vegetable goes in your garden."), std::string::npos) << help;
}

// --- the garden name -------------------------------------------------------------

TEST(PlotMenuGarden, EnterKeepsTheNameAndANewOneIsSaved) {
  {
    Menu m;
    std::string dialogue;
    m.Catch("Enter desired garden name:? ", &dialogue);
    EXPECT_TRUE(m.Run().keysRanOut);
    const std::vector<std::string> rows = Rows(dialogue);
    EXPECT_EQ(rows[0].substr(0, 30), "Currently working on garden G1");
    EXPECT_EQ(rows[1].substr(0, 34), "Press ENTER if this is correct, or");
    EXPECT_EQ(rows[2].substr(0, 28), "Enter desired garden name:? ");
    EXPECT_EQ(m.pc.ReadFile("GNAME.GT"), "G1\r\n");
  }
  {
    Menu m("Plot2");
    EXPECT_TRUE(m.Run().keysRanOut);
    EXPECT_EQ(m.pc.ReadFile("GNAME.GT"), "Plot2\r\n");
  }
}

TEST(PlotMenuGarden, ARefusedNameClearsTheScreenAndAsksAtTheTop) {
  Menu m("A");
  std::string refused;
  m.Catch("Name must be 2 to 8 characters long...", &refused);
  std::string again;
  m.pc.Line("LONGER");
  auto catchRefusal = m.pc.link().onFlush;
  m.pc.link().onFlush = [&] {
    catchRefusal();
    if (!refused.empty() && again.empty() && m.pc.Row(1).rfind("Enter desired garden name:? ", 0) == 0)
      again = m.pc.Screen();
  };
  const long pausesBefore = m.pc.link().pauses;
  EXPECT_TRUE(m.Run().keysRanOut);
  EXPECT_EQ(Rows(refused)[3].substr(0, 38), "Name must be 2 to 8 characters long...");
  EXPECT_GT(m.pc.link().pauses, pausesBefore);
  EXPECT_EQ(Rows(again)[1], std::string(80, ' ')) << "the whole screen was cleared";
  EXPECT_EQ(m.pc.ReadFile("GNAME.GT"), "LONGER\r\n");
}

TEST(PlotMenuGarden, HelpGoesStraightToTheMenuWithTheOldName) {
  Menu m("?");
  m.pc.Line("");  // the help's closing prompt
  EXPECT_TRUE(m.Run().keysRanOut);
  EXPECT_EQ(m.pc.Text(5, 25, 12), "    HOW Menu");
  EXPECT_EQ(m.pc.ReadFile("GNAME.GT"), "G1\r\n");
}

TEST(PlotMenuGarden, StopEscapeAndAFailedSaveLeaveForMain) {
  for (const std::string& answer : {std::string("!"), kEsc}) {
    Menu m(answer);
    EXPECT_EQ(m.Run().target, "MAIN");
    EXPECT_EQ(m.pc.Row(20).substr(0, 22), "RETURNING TO MAIN MENU");
  }
  Menu m("NEWNAME");
  m.pc.pc().disk.SetFault(DiskFault::WriteProtected);
  EXPECT_EQ(m.Run().target, "MAIN");
  EXPECT_NE(m.pc.Screen().find("GNAME FILE ERROR, CALL HOTLINE"), std::string::npos);
  EXPECT_EQ(m.pc.ReadFile("GNAME.GT"), "G1\r\n");
}

}  // namespace
}  // namespace plot
