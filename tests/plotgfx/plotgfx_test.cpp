#include "plotgfx/plotgfx.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "tests/support/module_test.h"
#include "tests/support/picture_golden.h"

namespace plot {
namespace {

// Keys the user types, each only when the module waits for a key, never
// while it plots: a key typed during the plotting asks whether to suspend
// it. The log keeps every screen shown, and the graphics pixels of each.
class Typist {
 public:
  explicit Typist(HeadlessPc& pc) : log(pc), pc_(pc) {
    log.onFlush = [this] {
      const uint8_t* memory = pc_.machine().colourMemory;
      memories.emplace_back(memory, memory + kColourMemorySize);
      if (onScreen) onScreen(log.screens.back());
    };
  }
  // Each character is one key.
  Typist& Keys(const std::string& keys) {
    pc_.KeysWhenAsked(keys);
    return *this;
  }
  // A key value (a cursor key's two characters), n times.
  Typist& Key(const std::string& key, int times = 1) {
    for (int i = 0; i < times; ++i) pc_.KeysWhenAsked(key);
    return *this;
  }
  Typist& Line(const std::string& text) { return Keys(text + "\r"); }
  int Find(const std::string& text, int from = 0) const { return log.Find(text, from); }
  bool Seen(const std::string& text) const { return Find(text) >= 0; }
  const std::string& Screen(int index) const { return log.screens.at(static_cast<std::size_t>(index)); }
  // A graphics pixel of a kept screen.
  int Pixel(int index, int x, int y) const {
    const std::vector<uint8_t>& memory = memories.at(static_cast<std::size_t>(index));
    const uint8_t byte = memory[GraphicsLineOffset(y) + static_cast<std::size_t>(x / 4)];
    return (byte >> (6 - 2 * (x & 3))) & 3;
  }

  ScreenLog log;
  std::vector<std::vector<uint8_t>> memories;  // the colour display memory at each screen
  std::function<void(const std::string&)> onScreen;

 private:
  HeadlessPc& pc_;
};

// A chart of four vegetables: BEANS rows 24 inches apart, plants 6 inches;
// CARROTS 12 and 2; TOMATOES 36 and 36; LETTUCE 12 and 12.
const char* const kChart =
    "BEANS, 18 , 1 ,LB, 1 , 24 , 6 \r\n"
    "CARROTS, 10 , 1 ,OZ, .5 , 12 , 2 \r\n"
    "TOMATOES, 3 , 66 ,PLANTS, 0 , 36 , 36 \r\n"
    "LETTUCE, 5 , 1 ,OZ, .5 , 12 , 12 \r\n";

// A garden 50 feet long and 25.4 wide, so that the whole garden is drawn at
// 5 pixels a foot each way, with three beds:
//   BEANS    pixels (32, 64) - (107, 84)
//   CARROTS  pixels (32, 94) - (107, 114)
//   TOMATOES pixels (132, 74) - (192, 149)
const char* const kDescription = " 50 , 25.4 ,1, 1 , 3 , 4 \r\n";
const char* const kThreeBeds =
    "BEANS, 0 , 15 , 0 , 4 , 2 \r\n"
    "CARROTS, 0 , 15 , 6 , 10 , 4 \r\n"
    "TOMATOES, 20 , 32 , 2 , 17 , 5 \r\n";

class PlotGfxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc.WriteFile("GNAME.GT", "HOME\r\n");
    pc.WriteFile("HOME.WHR", kDescription);
    pc.WriteFile("HOME.HOW", kThreeBeds);
    pc.WriteFile("VGDIMTAB.GT", kChart);
    pc.CopyDataFile("HELP.GT", "A:HELP.GT");
  }
  RunResult Run() { return pc.Run("PLOTGFX", PlotGfxModule); }
  std::string Row(int row) { return Trimmed(pc.Row(row)); }
  std::string Layout() { return pc.ReadFile("HOME.HOW"); }
  // Pixels of colour c in the rectangle, on the screen as it is or, after
  // LookAt(i), on the kept screen i.
  int Count(int x1, int y1, int x2, int y2, int c = 3) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += Pixel(x, y) == c;
    return n;
  }
  int Pixel(int x, int y) { return lookAt_ < 0 ? pc.Pixel(x, y) : typist.Pixel(lookAt_, x, y); }
  void LookAt(int screen) {
    ASSERT_GE(screen, 0);
    lookAt_ = screen;
  }
  // Whether the outline of the box is drawn whole.
  bool Outline(int x1, int y1, int x2, int y2) {
    return Count(x1, y1, x2, y1) == x2 - x1 + 1 && Count(x1, y2, x2, y2) == x2 - x1 + 1 &&
           Count(x1, y1, x1, y2) == y2 - y1 + 1 && Count(x2, y1, x2, y2) == y2 - y1 + 1;
  }
  // The plant crosses strictly inside a box (its outline left out).
  int CrossPixels(int x1, int y1, int x2, int y2) { return Count(x1 + 1, y1 + 1, x2 - 1, y2 - 1); }

  HeadlessPc pc;
  Typist typist{pc};

 private:
  int lookAt_ = -1;
};

// The garden HOME on a machine of a table's case: its description, its
// layout (none when empty) and the chart.
void WriteGarden(HeadlessPc& machine, const std::string& description, const std::string& layout = "") {
  machine.WriteFile("GNAME.GT", "HOME\r\n");
  machine.WriteFile("HOME.WHR", description);
  if (!layout.empty()) machine.WriteFile("HOME.HOW", layout);
  machine.WriteFile("VGDIMTAB.GT", kChart);
}

// The first screen of a garden without a layout, left at once with "!".
std::string FirstScreenOf(const std::string& description) {
  HeadlessPc machine;
  Typist keys(machine);
  WriteGarden(machine, description);
  keys.Keys("!");
  machine.Run("PLOTGFX", PlotGfxModule);
  return keys.log.screens.empty() ? std::string() : keys.Screen(0);
}

// --- the view ---------------------------------------------------------------------------------

TEST_F(PlotGfxTest, FirstViewOfTheWholeGarden) {
  typist.Keys("!");
  const RunResult result = Run();
  ASSERT_TRUE(result.handedOver);
  const std::string& first = typist.Screen(0);
  ExpectScreen(first, R"(
Working on garden:HOME
Garden Length: 50    Garden Width: 25.4
              Xstart: 0  Ystart: 0
              Xsize: 50  Ysize: 25.4
              (ft/screen)
Do an option (Press  O  to see options)
   0    8    16   24   32   40   48
 0




 8




 16




 24)");
  // "!" wrote a blank and a line end after the prompt, then its message.
  EXPECT_EQ(Row(6), "Do an option (Press  O  to see options)");
  EXPECT_TRUE(TextAt(pc, 7, 1, "RETURNING TO MAIN MENU 32"));
  const MachineState& m = pc.machine();
  EXPECT_EQ(m.mode, VideoMode::Graphics320);
  EXPECT_EQ(m.colourEnabled, 0) << "the colour burst is off";
  EXPECT_EQ(m.graphicsBackground, 1);
  EXPECT_EQ(m.graphicsPalette, 1);
  EXPECT_EQ(m.functionKeyLine, 0);

  // The frame is the whole plot area; ticks every 40 pixels along both axes.
  EXPECT_TRUE(Outline(32, 64, 282, 191) || Count(33, 64, 282, 64) == 250);
  EXPECT_EQ(Count(282, 64, 282, 191), 128);
  EXPECT_EQ(Count(33, 191, 282, 191), 250);
  for (int i = 0; i <= 6; ++i) EXPECT_EQ(Count(40 * i + 32, 61, 40 * i + 32, 63), 3) << "tick " << i;
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(Count(29, 40 * i + 64, 31, 40 * i + 64), 3) << "tick " << i;
  // Each bed is a box with its crosses: BEANS 2 rows 10 pixels apart of 19
  // crosses 4 pixels apart, CARROTS 4 rows of 19, TOMATOES 5 rows of 4.
  EXPECT_TRUE(Outline(32 + 1, 64 + 1, 107, 84) || Outline(107, 64, 107, 84));
  EXPECT_EQ(CrossPixels(32, 64, 107, 84), 2 * (19 * 5 - 1)) << "the last cross of a row touches the right edge";
  EXPECT_EQ(CrossPixels(32, 94, 107, 114), 4 * (19 * 5 - 1));
  EXPECT_TRUE(Outline(132, 74, 192, 149));
  EXPECT_EQ(CrossPixels(132, 74, 192, 149), 5 * 4 * 5);
  // A cross half a step in from the corner, (139.5, 81.5) to the nearest
  // pixel: five pixels.
  EXPECT_EQ(Count(139, 81, 141, 83), 5);
  EXPECT_EQ(pc.Pixel(140, 82), 3);
  EXPECT_EQ(pc.Pixel(141, 83), 0);
}

TEST_F(PlotGfxTest, BedsTooSmallForCrossesAndBedsOutsideTheGarden) {
  pc.WriteFile("HOME.HOW",
               "BEANS, 0 , .7 , 0 , 10 , 2 \r\n"        // 3.5 pixels wide
               "CARROTS, 10 , 20 , 10 , 10.7 , 1 \r\n"  // 3.5 pixels high
               "NOCHART, 30 , 34 , 10 , 14 , 1 \r\n"    // no record: crosses 4 pixels apart
               "TOMATOES, 60 , 70 , 2 , 4 , 1 \r\n");   // east of the window
  typist.Keys("!");
  Run();
  EXPECT_TRUE(Outline(32, 64, 36, 114));
  EXPECT_EQ(CrossPixels(32, 64, 36, 114), 0);
  EXPECT_TRUE(Outline(82, 114, 132, 118));
  EXPECT_EQ(CrossPixels(82, 114, 132, 118), 0);
  // 20 by 20 pixels at 4 apart: 5 rows of 5.
  EXPECT_EQ(CrossPixels(182, 114, 202, 134), 5 * 5 * 5);
  EXPECT_EQ(Count(283, 64, 319, 199), 0);
}

TEST_F(PlotGfxTest, AxisLabelsStopAtTheGardensEdge) {
  pc.WriteFile("HOME.WHR", " 30 , 10 ,2, 1 , 3 , 4 \r\n");  // rows along the width: 10 across, 30 down
  typist.Keys("!");
  Run();
  const std::string& first = typist.Screen(0);
  EXPECT_EQ(RowOf(first, 2), "Garden Length: 30    Garden Width: 10");
  EXPECT_EQ(RowOf(first, 4), "              Xsize: 10  Ysize: 30");
  EXPECT_EQ(RowOf(first, 7), "   0    1.6  3.2  4.8  6.4  8    9.6");
  EXPECT_EQ(RowOf(first, 13), " 9.4");
  EXPECT_EQ(RowOf(first, 23), " 28");
}

TEST_F(PlotGfxTest, TheLastLabelAcrossKeepsTheHundredsOfAWideGarden) {
  const struct {
    const char* description;
    const char* labels;
  } cases[] = {
      {" 140 , 20 ,1, 1 , 3 , 4 \r\n", "   0    22   44   67   89   112  134"},
      {" 999 , 999 ,1, 1 , 3 , 4 \r\n", "   0    159  319  479  639  799  959"},
  };
  for (const auto& c : cases) EXPECT_EQ(RowOf(FirstScreenOf(c.description), 7), c.labels) << c.description;
}

TEST_F(PlotGfxTest, HeaderOfLongerSizes) {
  const struct {
    const char* description;
    const char* row;
  } cases[] = {
      // Forty characters and the width's trailing blank: three blanks between.
      {" 100 , 25.5 ,1, 1 , 3 , 4 \r\n", "Garden Length: 100    Garden Width: 25.5"},
      {" 12.5 , 100 ,1, 1 , 3 , 4 \r\n", "Garden Length: 12.5    Garden Width: 100"},
      // Too long for the row with three blanks: one.
      {" 40.5 , 20.5 ,1, 1 , 3 , 4 \r\n", "Garden Length: 40.5 Garden Width: 20.5"},
  };
  for (const auto& c : cases) {
    const std::string first = FirstScreenOf(c.description);
    ASSERT_FALSE(first.empty()) << c.description;
    EXPECT_EQ(RowOf(first, 2), c.row) << c.description;
    EXPECT_EQ(RowOf(first, 3).substr(0, 14), std::string(14, ' ')) << c.description;
  }
}

TEST_F(PlotGfxTest, AKeyDuringThePlottingAndYStopIt) {
  pc.Keys("x");  // typed before the module looks at the keyboard
  typist.Keys("y").Keys("!");
  Run();
  EXPECT_TRUE(typist.Seen("Press Y to suspend, ENTER to continue"));
  // It was pressed before the first bed: none is drawn.
  EXPECT_EQ(Count(33, 65, 281, 190), 0);
}

TEST_F(PlotGfxTest, AKeyBetweenCrossesAndEnterGoOn) {
  // The key comes while BEANS has its crosses drawn: after the look before
  // the bed and four before its crosses.
  pc.KeysAfterPolls(5, "x");
  typist.Keys("\r").Keys("!");
  Run();
  const int asked = typist.Find("Press  Y  to suspend, ENTER to continue");
  ASSERT_GE(asked, 0);
  EXPECT_EQ(RowOf(typist.Screen(asked), 6), "Press  Y  to suspend, ENTER to continue");
  LookAt(asked);
  EXPECT_EQ(CrossPixels(32, 64, 107, 84), 4 * 5) << "four crosses so far";
  LookAt(typist.Find("Do an option"));
  EXPECT_EQ(CrossPixels(132, 74, 192, 149), 5 * 4 * 5) << "the plot went on";
}

// --- the option loop ----------------------------------------------------------------------------

TEST_F(PlotGfxTest, OptionsListScrollsAndNNeedsARedrawFirst) {
  typist.Keys("o").Keys("n").Keys("r").Keys("!");
  Run();
  const int list = typist.Find("Press  S  to change Scale");
  ASSERT_GE(list, 0);
  ExpectScreen(typist.Screen(list), R"(



Press  S  to change Scale

Press  N  to show Vegs Names

Press  D  to Delete Vegs

Press  M  to Modify Vegs size or
          location

Press  A  to Add Vegs

Press  P  Planting data/Printer layout

Press  R  to Reshow garden

Press  F  if Finished (saves new
          layout)

Press  !  to quit (old layout
          unchanged))");
  EXPECT_EQ(typist.log.RowAtBeeps(23), std::vector<std::string>{"USE  R  TO RESHOW GARDEN FIRST"});
  // "R" brings the garden back.
  EXPECT_EQ(Row(1), "Working on garden:HOME");
  EXPECT_EQ(Row(3), "              Xstart: 0  Ystart: 0");
  EXPECT_EQ(CrossPixels(132, 74, 192, 149), 5 * 4 * 5);
}

TEST_F(PlotGfxTest, HelpRedrawsThePlotWithoutItsHeader) {
  typist.Keys("?").Line("").Keys("!");
  Run();
  EXPECT_TRUE(typist.Seen("Each cross in a bed is one plant."));
  const int after = typist.Find("Press ENTER? ");
  ASSERT_GE(after, 0);
  const int asked = typist.Find("Do an option (Press  O  to see options)", after);
  ASSERT_GE(asked, 0);
  const std::string& redrawn = typist.Screen(asked);
  EXPECT_EQ(RowOf(redrawn, 1), "");
  EXPECT_EQ(RowOf(redrawn, 2), "");
  EXPECT_EQ(RowOf(redrawn, 3), "              Xstart: 0  Ystart: 0");
  EXPECT_EQ(RowOf(redrawn, 7), "   0    8    16   24   32   40   48");
  EXPECT_EQ(CrossPixels(132, 74, 192, 149), 5 * 4 * 5);
}

// --- leaving -----------------------------------------------------------------------------------------

TEST_F(PlotGfxTest, WaysOut) {
  const struct {
    const char* name;
    std::vector<std::string> keys;
    const char* target;
    bool written;
  } cases[] = {
      {"F without editing", {"F"}, "MAIN", false},
      {"f in lower case", {"f"}, "MAIN", false},
      {"D answered with X, then F", {"D", "X\r", "F"}, "PLOTSYNC", true},
      {"P without editing", {"P"}, "PLOTTEXT", false},
      {"P after an edit", {"d", "x\r", "p"}, "PLOTSYNC", true},
      {"! after an edit", {"D", "CARROTS\r", "!"}, "MAIN", false},
      {"! in a dialogue", {"D", "!\r"}, "MAIN", false},
      {"ESC at the options", {"D", "CARROTS\r", kEsc}, "PLOTSYNC", true},
      {"ESC at the options without editing", {kEsc}, "PLOTSYNC", false},
      {"ESC in a dialogue", {"D", "CARROTS\r", "D", kEsc}, "PLOTSYNC", true},
      {"ESC in the scale dialogue", {"S", kEsc}, "PLOTSYNC", false},
  };
  for (const auto& c : cases) {
    HeadlessPc machine;
    Typist keys(machine);
    WriteGarden(machine, kDescription, std::string(kThreeBeds) + "\r\n");  // a blank line at the end
    for (const std::string& key : c.keys) keys.Keys(key);
    const RunResult result = machine.Run("PLOTGFX", PlotGfxModule);
    ASSERT_TRUE(result.handedOver) << c.name;
    EXPECT_EQ(result.target, c.target) << c.name;
    const std::string layout = machine.ReadFile("HOME.HOW");
    EXPECT_EQ(layout != std::string(kThreeBeds) + "\r\n", c.written) << c.name;
    EXPECT_EQ(keys.Seen("RETURNING TO MAIN MENU"), std::string(c.target) == "MAIN") << c.name;
    EXPECT_EQ(keys.Seen("Saving new values"), c.written) << c.name;
  }
}

TEST_F(PlotGfxTest, DAnsweredWithXWritesTheUnchangedLayout) {
  typist.Keys("D").Line("X").Keys("F");
  const RunResult result = Run();
  EXPECT_EQ(result.target, "PLOTSYNC");
  EXPECT_EQ(Layout(), kThreeBeds);
  EXPECT_TRUE(typist.Seen("Saving new values"));
}

TEST_F(PlotGfxTest, AFailedSaveKeepsTheOldLayoutAndStillHandsOver) {
  pc.pc().disk.SetFault(DiskFault::WriteProtected);
  typist.Keys("D").Line("CARROTS").Keys("F");
  const RunResult result = Run();
  EXPECT_EQ(result.target, "PLOTSYNC");
  EXPECT_EQ(Layout(), kThreeBeds);
  const int shown = typist.Find("WRITE PROTECTED");
  ASSERT_GE(shown, 0) << "the message is up for a pause";
  EXPECT_EQ(RowOf(typist.Screen(shown), 24), "WRITE PROTECTED");
}

TEST_F(PlotGfxTest, AFailedHandOverAsksForSideOneAndTriesAgain) {
  pc.RemoveModule("MAIN");
  typist.Keys("F").Line("!").Line("");
  int prompts = 0;
  typist.onScreen = [&](const std::string& screen) {
    // The prompt, 45 characters, runs over into row 2; nothing typed yet.
    if (RowOf(screen, 1) != "INSERT SIDE 1 DISK, PRESS RETURN TO CONT" || RowOf(screen, 2) != "INUE?" ||
        RowOf(screen, 3) != "")
      return;
    // The answer "!" does not stop the system; the disk is put in for the
    // second try.
    if (++prompts == 2) pc.InstallModule("MAIN");
  };
  const RunResult result = Run();
  EXPECT_EQ(prompts, 2);
  ASSERT_TRUE(result.handedOver);
  EXPECT_EQ(result.target, "MAIN");
}

// --- start-up -------------------------------------------------------------------------------------------

TEST(PlotGfxStart, MonochromeOnlyHandsOverToTheLayoutMenu) {
  HeadlessPc pc(DisplayConfig::Mono, 1);
  ScreenLog log(pc);
  pc.WriteFile("GNAME.GT", "HOME\r\n");
  const RunResult result = pc.Run("PLOTGFX", PlotGfxModule);
  // The notice stays up for the module's pause before the hand-over.
  EXPECT_EQ(pc.link().pausedMicros, 800);
  ASSERT_FALSE(log.screens.empty());
  EXPECT_EQ(RowOf(log.screens.front(), 1), "This will not work on monochrome");
  EXPECT_EQ(RowOf(log.screens.front(), 5), "Returning to HOW Menu");
  ASSERT_TRUE(result.handedOver);
  EXPECT_EQ(result.target, "PLOTMENU");
  EXPECT_EQ(Trimmed(pc.Row(1)), "This will not work on monochrome");
  EXPECT_EQ(Trimmed(pc.Row(2)), "only system, use Option 3 of");
  EXPECT_EQ(Trimmed(pc.Row(3)), "HOW Menu.");
  EXPECT_EQ(Trimmed(pc.Row(4)), "");
  EXPECT_EQ(Trimmed(pc.Row(5)), "Returning to HOW Menu");
}

TEST(PlotGfxStart, BothDisplaysWithTheMonochromeActiveSwitchToGraphics) {
  HeadlessPc pc(DisplayConfig::Both);
  pc.WriteFile("GNAME.GT", "HOME\r\n");
  pc.WriteFile("HOME.WHR", kDescription);
  pc.WriteFile("VGDIMTAB.GT", kChart);
  Typist typist(pc);
  typist.Keys("!");
  const uint32_t beepsBefore = pc.machine().beepCount;
  const RunResult result = pc.Run("PLOTGFX", PlotGfxModule);
  EXPECT_EQ(result.target, "MAIN");
  EXPECT_EQ(pc.machine().active, Display::Colour);
  EXPECT_EQ(pc.machine().equipment & kEquipmentVideoMask, kEquipmentVideo40x25Colour);
  EXPECT_EQ(pc.machine().mode, VideoMode::Graphics320);
  EXPECT_EQ(pc.machine().beepCount, beepsBefore) << "no beep";
  EXPECT_EQ(RowOf(typist.Screen(0), 1), "Working on garden:HOME");
}

TEST(PlotGfxStart, LoadingFailuresLeave) {
  // clang-format off
  const struct {
    const char* name;
    const char* gardenName;
    const char* description;  // nullptr: no file
    const char* chart;
    std::vector<std::string> message;
    const char* target;
  } cases[] = {
      {"a name of one character", "H\r\n", kDescription, kChart, {"Need at least 2 char name"}, "MAIN"},
      {"no garden name at all", nullptr, kDescription, kChart, {"Need at least 2 char name"}, "MAIN"},
      {"no description", "HOME\r\n", nullptr, kChart,
       {"YOU HAVE NOT SPECIFIED YOUR", "GARDEN DIMENSIONS YET (OPTION 1)"}, "PLOTSYNC"},
      {"width 0", "HOME\r\n", " 50 , 0 ,1, 1 , 3 , 4 \r\n", kChart,
       {"YOU HAVE NOT SPECIFIED YOUR", "GARDEN DIMENSIONS YET (OPTION 1)"}, "PLOTSYNC"},
      {"a description cut short", "HOME\r\n", " 50 , 25 ,1\r\n", kChart,
       {"YOU HAVE NOT SPECIFIED YOUR", "GARDEN DIMENSIONS YET (OPTION 1)"}, "PLOTSYNC"},
      {"no chart", "HOME\r\n", kDescription, nullptr, {"SYSTEM ERROR, NO VEGCHART", "CALL HOTLINE"}, "PLOTSYNC"},
  };
  // clang-format on
  for (const auto& c : cases) {
    HeadlessPc pc;
    Typist typist(pc);
    if (c.gardenName) pc.WriteFile("GNAME.GT", c.gardenName);
    if (c.description) pc.WriteFile("HOME.WHR", c.description);
    if (c.chart) pc.WriteFile("VGDIMTAB.GT", c.chart);
    const RunResult result = pc.Run("PLOTGFX", PlotGfxModule);
    ASSERT_TRUE(result.handedOver) << c.name;
    EXPECT_EQ(result.target, c.target) << c.name;
    EXPECT_FALSE(pc.FileExists("HOME.HOW")) << c.name;
    // The message is held for the module's pause, below the header.
    ASSERT_FALSE(typist.log.screens.empty()) << c.name;
    const std::string& held = typist.Screen(0);
    EXPECT_EQ(RowOf(held, 1).substr(0, 18), "Working on garden:") << c.name;
    EXPECT_EQ(RowOf(held, 2), "Garden Length: 0    Garden Width: 0") << c.name;
    for (std::size_t i = 0; i < c.message.size(); ++i)
      EXPECT_EQ(RowOf(held, 3 + static_cast<int>(i)), c.message[i]) << c.name;
  }
}

// Only 40 beds are shown; a save writes the beds past them back as they were.
TEST_F(PlotGfxTest, FortyBedsAreReadQuietlyAndMoreAreKeptUnshown) {
  std::string forty;
  for (int i = 0; i < 40; ++i) forty += "BEANS, 0 , 1 , 0 , 1 , 1 \r\n";
  for (const int beds : {40, 41, 45}) {
    HeadlessPc machine;
    Typist keys(machine);
    std::string file = forty;
    for (int i = 40; i < beds; ++i) file += "CARROTS, 2 , 3 , 2 , 3 , 1 \r\n";
    WriteGarden(machine, kDescription, file);
    keys.Keys("D").Line("X").Keys("F");
    machine.Run("PLOTGFX", PlotGfxModule);
    EXPECT_EQ(keys.Seen("MORE THAN  40  VEGS"), beds > 40) << beds;
    if (beds > 40) {
      const std::string& notice = keys.Screen(keys.Find("MORE THAN"));
      EXPECT_EQ(RowOf(notice, 1), "MORE THAN  40  VEGS");
      EXPECT_EQ(RowOf(notice, 2), "FIRST  40  USED");
    }
    std::string saved = forty;
    for (int i = 40; i < beds; ++i) saved += "CARROTS, 2 , 3 , 2 , 3 , 1 \r\n";
    EXPECT_EQ(machine.ReadFile("HOME.HOW"), saved) << beds;
  }
}

// --- editing ----------------------------------------------------------------------------------------------

TEST_F(PlotGfxTest, DeleteRemovesOneBedAndKeepsTheOthersInOrder) {
  // A name not in the garden asks again.
  typist.Keys("D").Line("PEAS").Line("CARROTS").Keys("F");
  Run();
  EXPECT_EQ(typist.log.RowAtBeeps(5), std::vector<std::string>{"Veg not in garden:"});
  const int shown = typist.Find("CARROTS ULC=");
  ASSERT_GE(shown, 0);
  EXPECT_EQ(RowOf(typist.Screen(shown), 3), "CARROTS ULC= 0 , 6  LRC= 15 , 10");
  EXPECT_EQ(Layout(),
            "BEANS, 0 , 15 , 0 , 4 , 2 \r\n"
            "TOMATOES, 20 , 32 , 2 , 17 , 5 \r\n");
}

TEST_F(PlotGfxTest, DeleteShowsAllOfALineLongerThanTheRow) {
  // Corners as HOW writes them, cut to 5 characters: 43 characters in all.
  pc.WriteFile("HOME.HOW", "CARROTS, 10.5 , 30.5 , 3.499 , 4.7485 , 1 \r\n");
  typist.Keys("D").Line("CARROTS").Keys("!");
  Run();
  const int shown = typist.Find("CARROTS ULC=");
  ASSERT_GE(shown, 0);
  // It runs on into row 4, so that the last corner is not read as 4.
  EXPECT_EQ(RowOf(typist.Screen(shown), 3), "CARROTS ULC= 10.5 , 3.49  LRC= 30.5 , 4.");
  EXPECT_EQ(RowOf(typist.Screen(shown), 4), "74");
}

TEST_F(PlotGfxTest, DeleteBlanksTheBedButNotTheFrame) {
  pc.WriteFile("HOME.HOW", "BEANS, 0 , 15 , 0 , 4 , 2 \r\nBEANS, 20 , 30 , 0 , 4 , 2 \r\n");
  typist.Keys("D").Line("BEANS").Keys("!");
  Run();
  EXPECT_EQ(Count(33, 65, 107, 84), 0) << "the first BEANS bed is gone";
  EXPECT_EQ(Count(32, 64, 32, 84), 21) << "the frame's left edge stays";
  EXPECT_EQ(Count(32, 64, 107, 64), 76) << "and its top";
  EXPECT_GT(CrossPixels(132, 64, 182, 84), 0) << "the second one stays";
}

TEST_F(PlotGfxTest, ModifyMovesTheBedWithItsUpperLeftCornerAndCountsItsRows) {
  // The upper left corner 20 pixels right and 10 down (the lower right one
  // with it), then the lower right one 3 right and 25 down: 9 feet deep at
  // 2 feet a row.
  typist.Keys("M").Line("BEANS").Keys("66").Keys("2").Keys("/");
  typist.Key(kKeyRight, 3).Keys("22").Key(kKeyDown, 5).Keys("/").Keys("\r").Line("X").Keys("F");
  Run();
  EXPECT_TRUE(typist.Seen("BEANS      Move ULC with Cursor Keys"));
  EXPECT_TRUE(typist.Seen("       (Shift+Cursor Key for Big Move)"));
  EXPECT_TRUE(typist.Seen("             or  /  when ULC is OK"));
  EXPECT_TRUE(typist.Seen("BEANS      Move LRC with Cursor Keys"));
  EXPECT_TRUE(typist.Seen("                 or  /  if LRC is OK"));
  EXPECT_TRUE(typist.Seen("Placed"));
  EXPECT_TRUE(typist.Seen("Press a Y to revise, ENTER if OK"));
  EXPECT_EQ(Layout(),
            "BEANS, 4 , 19.6 , 2 , 11 , 5 \r\n"
            "CARROTS, 0 , 15 , 6 , 10 , 4 \r\n"
            "TOMATOES, 20 , 32 , 2 , 17 , 5 \r\n");
}

TEST_F(PlotGfxTest, ModifyDrawsTheBedInItsNewPlace) {
  typist.Keys("M").Line("BEANS").Keys("66").Keys("2").Keys("/").Keys("/").Keys("\r").Line("X").Keys("!");
  Run();
  EXPECT_TRUE(Outline(52, 74, 127, 94));
  EXPECT_EQ(Count(33, 65, 51, 73), 0) << "the old place is blanked";
  EXPECT_EQ(Row(3), "              Xstart: 0  Ystart: 0");
}

TEST_F(PlotGfxTest, ModifyTheLowerRightCornerPastTheUpperLeftOne) {
  typist.Keys("M").Line("TOMATOES").Keys("/").Keys("44444444").Keys("/").Keys("\r").Line("x").Keys("F");
  Run();
  // The two x edges exchanged; the top and bottom were not moved, so the
  // bed keeps them and its 5 rows.
  EXPECT_EQ(Layout(),
            "BEANS, 0 , 15 , 0 , 4 , 2 \r\n"
            "CARROTS, 0 , 15 , 6 , 10 , 4 \r\n"
            "TOMATOES, 16 , 20 , 2 , 17 , 5 \r\n");
}

TEST_F(PlotGfxTest, YAtTheReviseQuestionDropsTheEdit) {
  typist.Keys("M").Line("BEANS").Keys("66").Keys("/").Keys("/").Keys("y").Line("BEANS").Keys("/").Keys("/");
  typist.Keys("Y").Line("X").Keys("F");
  Run();
  EXPECT_EQ(Layout(), kThreeBeds);
  EXPECT_EQ(typist.log.BeepsSince(-1), 0);
}

TEST_F(PlotGfxTest, ModifyOfABedNotInTheGarden) {
  // Names are compared as typed: "beans" is no bed. Finishing saves the
  // layout as it was.
  typist.Keys("M").Line("beans").Line("X").Keys("F");
  const RunResult r = Run();
  EXPECT_EQ(typist.log.RowAtBeeps(5), std::vector<std::string>{"Veg not in garden"});
  EXPECT_TRUE(typist.Seen("Saving new values"));
  EXPECT_EQ(Layout(), kThreeBeds);
  EXPECT_EQ(r.target, "PLOTSYNC");
}

TEST_F(PlotGfxTest, ModifyWithTheUpperLeftCornerOffTheWindow) {
  // The window from 4 feet east: BEANS starts west of it.
  typist.Keys("S").Keys("S").Keys("66").Keys("/").Line("").Line("").Keys("\r");
  typist.Keys("M").Line("BEANS").Key(kKeyRight, 3).Keys("/").Keys("\r").Line("X").Keys("F");
  Run();
  EXPECT_TRUE(typist.Seen("ULC off screen, unchangeable"));
  EXPECT_FALSE(typist.Seen("BEANS      Move ULC")) << "only the lower right corner moves";
  // Only the east edge moved: the depth and its 2 rows are kept.
  EXPECT_EQ(Layout().substr(0, Layout().find('\n') + 1), "BEANS, 0 , 15.6 , 0 , 4 , 2 \r\n");
}

TEST_F(PlotGfxTest, ABedMovedWithoutChangingItsDepthKeepsItsRows) {
  // BEANS is 4 feet deep with 2 rows 2 feet apart; counted from its depth
  // it would have 3 (the rounding of 2.5). TOMATOES: 15 feet, 5 rows 3
  // feet apart.
  const struct {
    const char* what;
    std::vector<std::string> keys;
    const char* line;
  } cases[] = {
      {"moved 10 pixels (2 feet) straight down",
       {"M", "BEANS\r", "2", "/", "/", "\r"},
       "BEANS, 0 , 15 , 2 , 6 , 2 \r\n"},
      {"moved 2 feet up and back down 1 foot",
       {"M", "CARROTS\r", "8", kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown, "/", "/", "\r"},
       "CARROTS, 0 , 15 , 5 , 9 , 4 \r\n"},
      // 60 pixels down: the lower right corner stops at the frame's bottom,
      // so the bed is made shallower (11.4 feet) and its rows are counted.
      {"moved down against the frame's bottom",
       {"M", "TOMATOES\r", "222222", "/", "/", "\r"},
       "TOMATOES, 20 , 32 , 14 , 25.4 , 4 \r\n"},
  };
  for (const auto& c : cases) {
    HeadlessPc machine;
    Typist keys(machine);
    WriteGarden(machine, kDescription, kThreeBeds);
    for (const std::string& key : c.keys) keys.Keys(key);
    keys.Line("X").Keys("F");
    machine.Run("PLOTGFX", PlotGfxModule);
    const std::string layout = machine.ReadFile("HOME.HOW");
    EXPECT_NE(layout.find(c.line), std::string::npos) << c.what << ":\n" << layout;
  }
}

TEST_F(PlotGfxTest, ModifyWithTheLowerRightCornerOffTheWindow) {
  // A window 10 feet across: BEANS reaches east of it.
  typist.Keys("S").Keys("S").Keys("/").Line("10").Line("").Keys("\r");
  typist.Keys("M").Line("BEANS").Keys("6").Keys("2").Keys("/").Keys("\r").Line("X").Keys("F");
  Run();
  EXPECT_TRUE(typist.Seen("LRC off screen, unchanged relatively"));
  EXPECT_FALSE(typist.Seen("Move LRC"));
  // Moved 0.4 feet east and 2 south with its size, and so its 2 rows, kept.
  EXPECT_EQ(Layout().substr(0, Layout().find('\n') + 1), "BEANS, .4 , 15.4 , 2 , 6 , 2 \r\n");
}

TEST_F(PlotGfxTest, AddABedForAVegetableOfTheChart) {
  typist.Keys("A").Line("PEAS").Line("LETTUCE").Keys("/").Keys("2").Key(kKeyDown, 2).Keys("6").Keys("/");
  typist.Keys("\r").Line("X").Keys("F");
  Run();
  EXPECT_EQ(typist.log.RowAtBeeps(5), std::vector<std::string>{"Veg not in chart"});
  // It started as a point in the middle of the window, (25, 12.7).
  EXPECT_EQ(Layout(), std::string(kThreeBeds) + "LETTUCE, 25 , 27 , 12.7 , 15.1 , 3 \r\n");
  // Drawn at once: the screen of the next name question shows it.
  LookAt(typist.Find("Enter Veg name", typist.Find("Placed")));
  EXPECT_TRUE(Outline(157, 128, 167, 140));
}

// Corners with more characters than are shown, one line typed by hand.
const char* const kLongDecimals =
    "CORN, 12.94 , 17.9 , 2.9988 , 5.9976 , 2 \r\n"
    "BEANS, 0 , 11.2345 , 0 , 2.9988 , 2 \r\n"
    "PEAS,20.5,35.25,10.1234,14.4321,3\r\n";

TEST_F(PlotGfxTest, BedsAndEdgesNotMovedKeepTheirValuesAndLines) {
  pc.WriteFile("HOME.HOW", kLongDecimals);
  // CORN taken up and put down with neither corner moved; BEANS's lower
  // right corner 5 pixels (a foot) east.
  typist.Keys("M").Line("CORN").Keys("/").Keys("/").Keys("\r");
  typist.Line("BEANS").Keys("/").Key(kKeyRight, 5).Keys("/").Keys("\r").Line("X").Keys("F");
  const RunResult result = Run();
  EXPECT_EQ(result.target, "PLOTSYNC");
  // BEANS is shown from 0 to 11.2, so its new east edge is 12.2; its other
  // edges and its 2 rows stay as they were. The other lines are the
  // file's, byte for byte.
  EXPECT_EQ(Layout(),
            "CORN, 12.94 , 17.9 , 2.9988 , 5.9976 , 2 \r\n"
            "BEANS, 0 , 12.2 , 0 , 2.9988 , 2 \r\n"
            "PEAS,20.5,35.25,10.1234,14.4321,3\r\n");
}

TEST_F(PlotGfxTest, AHandPlacedBedPutDownUnmovedKeepsItsCornersInTheirOrder) {
  // A perennial placed by hand keeps its corners as typed, east one first.
  pc.WriteFile("HOME.HOW", "ASPARAGS, 30 , 20 , 17 , 2 , 5 \r\n");
  typist.Keys("M").Line("ASPARAGS").Keys("/").Keys("/").Keys("\r").Line("X").Keys("F");
  Run();
  EXPECT_EQ(Layout(), "ASPARAGS, 30 , 20 , 17 , 2 , 5 \r\n");
}

TEST_F(PlotGfxTest, ADeleteKeepsEveryOtherLine) {
  pc.WriteFile("HOME.HOW", kLongDecimals);
  typist.Keys("D").Line("CORN").Keys("F");
  Run();
  EXPECT_EQ(Layout(), "BEANS, 0 , 11.2345 , 0 , 2.9988 , 2 \r\nPEAS,20.5,35.25,10.1234,14.4321,3\r\n");
}

TEST_F(PlotGfxTest, AGardenOf999FeetKeepsTheBedsThatReachItsEastEdge) {
  const struct {
    const char* what;
    const char* layout;
    std::vector<std::string> keys;
    const char* saved;
  } cases[] = {
      {"another bed deleted",
       "WEST, 0 , 100 , 0 , 100 , 3 \r\nEAST, 900 , 999 , 0 , 100 , 3 \r\n",
       {"D", "WEST\r", "F"},
       "EAST, 900 , 999 , 0 , 100 , 3 \r\n"},
      // The lower right corner 20 pixels east, past the frame's edge: it
      // stops there, at 999 feet.
      {"the only bed stretched to the east edge",
       "ONLY, 800 , 950 , 0 , 100 , 3 \r\n",
       {"M", "ONLY\r", "/", "66", "/", "\r", "X\r", "F"},
       "ONLY, 800 , 999 , 0 , 100 , 3 \r\n"},
  };
  for (const auto& c : cases) {
    HeadlessPc machine;
    Typist keys(machine);
    WriteGarden(machine, " 999 , 999 ,1, 1 , 3 , 4 \r\n", c.layout);
    for (const std::string& key : c.keys) keys.Keys(key);
    const RunResult result = machine.Run("PLOTGFX", PlotGfxModule);
    EXPECT_EQ(result.target, "PLOTSYNC") << c.what;
    EXPECT_EQ(machine.ReadFile("HOME.HOW"), c.saved) << c.what;
  }
}

TEST_F(PlotGfxTest, ABedDeletedInAGardenOf999FeetIsNotNamedInTheLegend) {
  // The deleted bed's corners, at 999 feet, lie in the window's far corner.
  pc.WriteFile("HOME.WHR", " 999 , 999 ,1, 1 , 3 , 4 \r\n");
  pc.WriteFile("HOME.HOW", "GONE, 0 , 100 , 0 , 100 , 3 \r\nKEPT, 500 , 520 , 0 , 100 , 3 \r\n");
  typist.Keys("D").Line("GONE").Keys("N").Keys("S").Keys("!");
  Run();
  const int legend = typist.Find("KEPT");
  ASSERT_GE(legend, 0) << "the narrow bed is named in the legend";
  EXPECT_EQ(RowOf(typist.Screen(legend), 4), "KEPT");
}

TEST_F(PlotGfxTest, AddedAndDroppedLeavesNoTrace) {
  typist.Keys("A").Line("LETTUCE").Keys("/").Keys("6").Keys("/").Keys("Y").Line("X").Keys("F");
  Run();
  EXPECT_EQ(Layout(), kThreeBeds);
}

TEST_F(PlotGfxTest, AddToAFullLayoutIsIgnored) {
  std::string forty;
  for (int i = 0; i < 40; ++i) forty += "BEANS, 0 , 1 , 0 , 1 , 1 \r\n";
  pc.WriteFile("HOME.HOW", forty);
  typist.Keys("A").Line("LETTUCE").Line("X").Keys("F");
  Run();
  EXPECT_EQ(typist.log.RowAtBeeps(6), std::vector<std::string>{"More than  40  Vegs Add ignored"});
  EXPECT_EQ(Layout(), forty);
}

TEST_F(PlotGfxTest, NameQuestionHelpAsksAgain) {
  typist.Keys("D").Line("?").Line("").Line("X").Keys("!");
  Run();
  EXPECT_TRUE(typist.Seen("Its bed is removed at once; there is"));
  const int after = typist.Find("Press ENTER?");
  ASSERT_GE(after, 0);
  const int asked = typist.Find("Enter Veg name (or X to exit):? ", after);
  ASSERT_GE(asked, 0);
  EXPECT_EQ(RowOf(typist.Screen(asked), 3), "OPTION:D");
}

// --- scale ----------------------------------------------------------------------------------------------

TEST_F(PlotGfxTest, ScaleToAPartOfTheGarden) {
  // The upper left corner 40 pixels right and 20 down: (8, 4); 10 by 5 feet.
  typist.Keys("S").Keys("S").Keys("6666").Keys("22").Keys("/").Line("10").Line("5").Keys("\r");
  typist.Keys("!");
  Run();
  const int dialogue = typist.Find("Press  W  to show Whole garden");
  ASSERT_GE(dialogue, 0);
  const std::string& asked = typist.Screen(dialogue);
  EXPECT_EQ(RowOf(asked, 3), "              Xstart: 0  Ystart: 0");
  EXPECT_EQ(RowOf(asked, 5), "       S  to set new scale");
  EXPECT_TRUE(typist.Seen("Enter new Xsize (or ENTER):? 10"));
  EXPECT_TRUE(typist.Seen("Enter new Ysize (or ENTER):? 5"));
  EXPECT_TRUE(typist.Seen("Press a Y if more, ENTER if all done"));
  EXPECT_EQ(Row(1), "Working on garden:HOME");
  EXPECT_EQ(Row(3), "              Xstart: 8  Ystart: 4");
  EXPECT_EQ(Row(4), "              Xsize: 10  Ysize: 5");
  EXPECT_EQ(Row(7), "   8    9.6  11   12   14   16   17");  // cut to 4 characters, the last to 3
  // BEANS from (8, 4): its lower edge, y = 4, is the window's top.
  EXPECT_TRUE(Outline(32, 64, 32 + 7 * 25, 64) || Count(33, 64, 207, 64) == 175);
  // TOMATOES from x = 20: 12 feet in, at 25 pixels a foot: east of the window.
  EXPECT_EQ(Count(283, 65, 319, 191), 0);
}

TEST_F(PlotGfxTest, ScaleSizesTypedTooSmallBecomeTwoFeet) {
  typist.Keys("S").Keys("S").Keys("/").Line("1").Line("abc").Keys("Y");
  typist.Keys("S").Keys("/").Line("").Line("").Keys("\r").Keys("!");
  Run();
  EXPECT_TRUE(typist.Seen("              Xsize: 2   Ysize: 2"));
  EXPECT_EQ(Row(4), "              Xsize: 2   Ysize: 2");
  EXPECT_EQ(Row(7), "   0    .32  .64  .96  1.2  1.6  1.9");
}

TEST_F(PlotGfxTest, ATypedSizeTooLongForItsPlaceLeavesTheOtherWhole) {
  typist.Keys("S").Keys("S").Keys("/").Line("12.3456").Line("").Keys("\r").Keys("!");
  Run();
  const int asked = typist.Find("Press a Y if more, ENTER if all done");
  ASSERT_GE(asked, 0);
  EXPECT_EQ(RowOf(typist.Screen(asked), 4), "              Xsize: 12.3456 Ysize: 25.4");
  EXPECT_EQ(Row(4), "              Xsize: 12.3 Ysize: 25.4") << "cut to 5 characters when drawn";
}

TEST_F(PlotGfxTest, ScaleBackToTheWholeGarden) {
  typist.Keys("S").Keys("S").Key("2", 12).Keys("/").Line("20").Line("").Keys("y").Keys("w").Keys("\r").Keys("!");
  Run();
  EXPECT_TRUE(typist.Seen("              Xstart: 0  Ystart: 24"));
  EXPECT_EQ(Row(3), "              Xstart: 0  Ystart: 0");
  EXPECT_EQ(Row(4), "              Xsize: 50  Ysize: 25.4");
}

TEST_F(PlotGfxTest, ScaleMarkedAtTheFarCornerStartsWhereTheOldWindowEnded) {
  typist.Keys("S").Keys("S").Key("6", 25).Key("2", 13).Keys("/").Line("").Line("").Keys("\r").Keys("!");
  Run();
  EXPECT_EQ(Row(3), "              Xstart: 50 Ystart: 25.4");
  // Only the garden's far corner is in that window: one label on each axis.
  EXPECT_EQ(Row(7), "   50");
  EXPECT_EQ(Row(8), " 25");
}

TEST_F(PlotGfxTest, OtherKeysInTheScaleDialogueBeep) {
  typist.Keys("S").Keys("q").Keys("?").Line("").Keys("W").Keys("\r").Keys("!");
  Run();
  EXPECT_EQ(typist.log.RowAtBeeps(4), std::vector<std::string>{"Press  W  to show Whole garden"});
  EXPECT_TRUE(typist.Seen("Press S to look at a part of it:"));
}

// --- names ----------------------------------------------------------------------------------------------

// Seven beds 2 feet (10 pixels) wide, too narrow for their names, and one
// that holds its name.
const char* const kNarrowBeds =
    "BEANS, 0 , 2 , 0 , 4 , 1 \r\n"
    "CARROTS, 3 , 5 , 0 , 4 , 1 \r\n"
    "TOMATOES, 6 , 8 , 0 , 4 , 1 \r\n"
    "LETTUCE, 9 , 11 , 0 , 4 , 1 \r\n"
    "BEANS, 12 , 14 , 0 , 4 , 1 \r\n"
    "CARROTS, 15 , 17 , 0 , 4 , 1 \r\n"
    "TOMATOES, 18 , 20 , 0 , 4 , 1 \r\n"
    "LETTUCE, 25 , 45 , 10 , 20 , 1 \r\n";

TEST_F(PlotGfxTest, NamesInTheirBoxesAndRemoved) {
  typist.Keys("N").Keys("S");
  typist.Keys("R").Keys("N").Keys("r").Keys("!");
  Run();
  const int shown = typist.Find("    BEANS");
  ASSERT_GE(shown, 0);
  const std::string& names = typist.Screen(shown);
  EXPECT_EQ(RowOf(names, 11), "    BEANS");
  EXPECT_EQ(RowOf(names, 14), "    CARROTS");
  // TOMATOES is 60 pixels wide, less than its 8 characters: in the legend,
  // with a leader to its corner (132, 74).
  EXPECT_EQ(RowOf(names, 19), "");
  EXPECT_EQ(RowOf(names, 3), "");
  // The field's short line runs through the last character's cell over its
  // dark pixels only, so the character stays readable.
  EXPECT_EQ(RowOf(names, 4), "TOMATOES");
  LookAt(shown);
  EXPECT_EQ(Pixel(63, 24), 3);
  EXPECT_EQ(Pixel(23, 32), 3) << "the leader from the field";
  EXPECT_EQ(Pixel(133, 75), 3) << "to the bed's corner plus one pixel";
  // After the redraw they are there again; "R" in the names dialogue takes
  // them away.
  EXPECT_GE(typist.Find("    CARROTS", shown + 1), 0);
  EXPECT_EQ(Row(11), "");
  EXPECT_EQ(Row(14), "");
}

TEST_F(PlotGfxTest, NamesThatDoNotFitGoToTheLegendFiveToARow) {
  pc.WriteFile("HOME.HOW", kNarrowBeds);
  typist.Keys("N").Keys("S").Keys("\r").Keys("!");
  Run();
  const int more = typist.Find("MORE: ENTER, or R to Redraw, X to stop");
  ASSERT_GE(more, 0);
  const std::string& first = typist.Screen(more);
  // The short line at the right end of the third field runs through the
  // last letter of TOMATOES, which stays a character.
  EXPECT_EQ(RowOf(first, 4), "BEANS   CARROTS TOMATOESLETTUCE BEANS");
  EXPECT_EQ(RowOf(first, 21), "                    LETTUCE");
  const int second = typist.Find("CARROTS TOMATOES", more + 1);
  ASSERT_GE(second, 0);
  EXPECT_EQ(RowOf(typist.Screen(second), 3), "");
  EXPECT_EQ(RowOf(typist.Screen(second), 4), "CARROTS TOMATOES");
  // A leader from the second field down to the upper left corner of the
  // seventh bed, (122, 64), plus one pixel.
  LookAt(second);
  EXPECT_EQ(Pixel(87, 32), 3);
  EXPECT_EQ(Pixel(123, 65), 3);
  EXPECT_EQ(Pixel(127, 31), 3) << "the short line at the field's right end";
}

TEST_F(PlotGfxTest, RAtTheLegendsQuestionRedrawsWithoutTheNamesInTheBoxes) {
  pc.WriteFile("HOME.HOW", kNarrowBeds);
  typist.Keys("N").Keys("S").Keys("R").Keys("!");
  Run();
  const int more = typist.Find("MORE: ENTER, or R to Redraw, X to stop");
  ASSERT_GE(more, 0);
  EXPECT_EQ(RowOf(typist.Screen(more), 21), "                    LETTUCE");
  const std::string& redrawn = typist.Screen(more + 1);
  EXPECT_EQ(RowOf(redrawn, 4), "CARROTS TOMATOES");
  EXPECT_EQ(RowOf(redrawn, 3), "");
  EXPECT_EQ(RowOf(redrawn, 21), "") << "no names in the boxes after that redraw";
  LookAt(more + 1);
  EXPECT_GT(CrossPixels(157, 114, 257, 164), 0) << "the beds are drawn again";
}

TEST_F(PlotGfxTest, WithoutTheHelpFileTheHelpEndsAtOnce) {
  std::filesystem::remove(pc.config().driveADir + "/HELP.GT");
  typist.Keys("?").Line("").Keys("!");
  Run();
  const int asked = typist.Find("Press ENTER? ");
  ASSERT_GE(asked, 0);
  EXPECT_EQ(RowOf(typist.Screen(asked), 1), "Press ENTER?") << "no side-2 prompt";
  EXPECT_GE(typist.Find("Do an option (Press  O  to see options)", asked), 0);
}

TEST_F(PlotGfxTest, TheLegendStopsWithX) {
  std::string beds;
  for (int i = 0; i < 7; ++i)
    beds += "BEANS, " + std::to_string(3 * i) + " , " + std::to_string(3 * i + 2) + " , 0 , 4 , 1 \r\n";
  pc.WriteFile("HOME.HOW", beds);
  typist.Keys("N").Keys("S").Keys("x").Keys("!");
  Run();
  const int more = typist.Find("MORE: ENTER, or R to Redraw, X to stop");
  ASSERT_GE(more, 0);
  ASSERT_EQ(typist.log.screens.size(), static_cast<std::size_t>(more) + 3) << "then the option loop and the hand-over";
  const std::string& after = typist.Screen(more + 1);
  EXPECT_EQ(RowOf(after, 3), "");
  EXPECT_EQ(RowOf(after, 4), "BEANS   BEANS   BEANS   BEANS   BEANS");
}

// --- pictures -------------------------------------------------------------------------------------------
// Each run ends at the option prompt, waiting for a key, with the plot as
// the user sees it.

const std::string kGoldens = PLOT_GOLDEN_DIR;

TEST_F(PlotGfxTest, PictureOfThreeBeds) {
  Run();
  ExpectPicture(pc, kGoldens + "/three_beds.png");
}

TEST_F(PlotGfxTest, PictureAfterAModify) {
  typist.Keys("M").Line("BEANS").Keys("66").Keys("2").Keys("/");
  typist.Key(kKeyRight, 3).Keys("22").Key(kKeyDown, 5).Keys("/").Keys("\r").Line("X");
  Run();
  ExpectPicture(pc, kGoldens + "/after_modify.png");
}

TEST_F(PlotGfxTest, PictureAfterAnAdd) {
  typist.Keys("A").Line("LETTUCE").Keys("/").Keys("2").Key(kKeyDown, 2).Keys("6").Keys("/").Keys("\r").Line("X");
  Run();
  ExpectPicture(pc, kGoldens + "/after_add.png");
}

TEST_F(PlotGfxTest, PictureAfterAScaleChange) {
  typist.Keys("S").Keys("S").Keys("6666").Keys("22").Keys("/").Line("10").Line("5").Keys("\r");
  Run();
  ExpectPicture(pc, kGoldens + "/after_scale.png");
}

TEST_F(PlotGfxTest, PictureOfTheNamesLegend) {
  pc.WriteFile("HOME.HOW",
               "BEANS, 0 , 2 , 0 , 4 , 1 \r\n"
               "CARROTS, 3 , 5 , 0 , 4 , 1 \r\n"
               "TOMATOES, 6 , 8 , 0 , 4 , 1 \r\n"
               "LETTUCE, 9 , 11 , 0 , 4 , 1 \r\n"
               "BEANS, 12 , 14 , 6 , 10 , 1 \r\n"
               "CARROTS, 15 , 17 , 6 , 10 , 1 \r\n"
               "TOMATOES, 30 , 48 , 16 , 17.5 , 1 \r\n"
               "LETTUCE, 25 , 45 , 2 , 12 , 1 \r\n");
  typist.Keys("N").Keys("S");
  Run();
  ExpectPicture(pc, kGoldens + "/names_legend.png");
}

}  // namespace
}  // namespace plot
