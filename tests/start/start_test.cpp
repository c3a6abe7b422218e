#include "start/start.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "start/first_run.h"
#include "tests/support/module_test.h"

namespace plot {
namespace {

void PrepareDisk(HeadlessPc& pc) {
  pc.CopyDataFile("LOGO.BAS", "A:LOGO.BAS");
  pc.CopyDataFile("HELP.GT", "A:HELP.GT");
}

TEST(Start, ShowsThePictureThenTheTitleScreen) {
  HeadlessPc pc;
  PrepareDisk(pc);
  bool sawPicture = false;
  pc.link().onFlush = [&] {
    if (pc.pc().console.InGraphics() && pc.GraphicsRow(25).substr(0, 23) == "Press ENTER to continue") sawPicture = true;
  };
  pc.Line("");   // the picture prompt
  pc.Keys("!");  // stop at the title screen
  RunResult r = pc.Run("START", &StartModule);
  EXPECT_TRUE(r.stopped);
  EXPECT_TRUE(sawPicture);
  EXPECT_EQ(pc.machine().graphicsBackground, 1) << "background 17 shows as blue";
  const struct {
    int row, column;
    const char* text;
  } lines[] = {
      {2, 28, "The Plot Planner"},
      {3, 33, "Garden Planning"},
      {5, 17, "Plans what, how much, where and when to plant your garden"},
      {8, 32, "Useful Features"},
      {9, 25, "        You may press:            "},
      {11, 23, "   ?    - Anytime you have a question"},
      {13, 23, "ESC Key - To SAVE what you are doing"},
      {14, 23, "          and return to MAIN MENU"},
      {16, 23, "   !    - To STOP what you are doing"},
      {17, 23, "          and return to MAIN MENU"},
      {23, 30, "Press ENTER to continue"},
  };
  for (const auto& l : lines) EXPECT_TRUE(TextAt(pc, l.row, l.column, l.text));
  EXPECT_EQ(pc.Attr(8, 32), 0x71) << "highlight: 1 on 7";
  EXPECT_EQ(pc.Attr(9, 25), 0x17);
  for (int row : {4, 6, 7, 10, 12, 15}) EXPECT_TRUE(TextAt(pc, row, 4, std::string(70, ' ')));
}

TEST(Start, MonochromeMachineShowsNoPicture) {
  HeadlessPc pc(DisplayConfig::Mono);
  bool graphics = false;
  pc.link().onFlush = [&] { graphics = graphics || pc.pc().console.InGraphics(); };
  pc.Keys("\r");
  RunResult r = pc.Run("START", &StartModule);
  EXPECT_TRUE(r.handedOver);
  EXPECT_EQ(r.target, "MAIN");
  EXPECT_FALSE(graphics);
}

TEST(Start, HelpRedrawsTheTitleAndEscStops) {
  HeadlessPc pc(DisplayConfig::Mono);
  PrepareDisk(pc);
  pc.Keys("?");
  pc.Line("");  // the help's closing prompt
  pc.Keys("?");
  pc.Line("");
  pc.Keys("\x1b");
  int titles = 0;
  bool shown = false;
  pc.link().onFlush = [&] {
    const bool now = pc.Row(2).find("The Plot Planner") != std::string::npos;
    if (now && !shown) ++titles;
    shown = now;
  };
  RunResult r = pc.Run("START", &StartModule);
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(titles, 3) << "the title screen, and again after each help";
}

TEST(Start, MissingMainShowsTheSideOneScreen) {
  for (const char* answer : {"!", "\x1b"}) {
    HeadlessPc pc(DisplayConfig::Mono);
    pc.RemoveModule("MAIN");
    pc.Keys("\r");
    pc.Keys(answer);
    RunResult r = pc.Run("START", &StartModule);
    EXPECT_TRUE(r.stopped);
    EXPECT_TRUE(TextAt(pc, 22, 30, "Insert SIDE 1 Disk, and"));
    EXPECT_TRUE(TextAt(pc, 23, 30, "Press ENTER to continue"));
  }
  HeadlessPc pc(DisplayConfig::Mono);
  pc.RemoveModule("MAIN");
  pc.Keys("\r");
  pc.link().onFlush = [&] {
    if (pc.Row(22).find("Insert SIDE 1 Disk") != std::string::npos && pc.keys().Empty()) {
      pc.InstallModule("MAIN");
      pc.Keys("\r");
    }
  };
  RunResult r = pc.Run("START", &StartModule);
  EXPECT_TRUE(r.handedOver);
}

TEST(Start, MissingPictureStopsWithAPlainReport) {
  HeadlessPc pc;
  pc.WriteFile("A:NOTES.GT", "x");  // not a new diskette: nothing is copied
  RunResult r = pc.Run("START", &StartModule);
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(pc.GraphicsRow(1).substr(0, 14), "File not found");
}

TEST(FirstRun, FillsOnlyANewDiskette) {
  namespace fs = std::filesystem;
  HeadlessPc pc;
  const std::string data = DeliveredDataDir("/nonexistent/plotplanner");
  ASSERT_FALSE(data.empty());
  const std::string disk = pc.config().diskDir;
  const std::string driveA = pc.config().driveADir;
  EXPECT_EQ(FillNewDiskette(data, disk, driveA), static_cast<int>(DeliveredFiles().size()));
  EXPECT_TRUE(pc.FileExists("VGDIMTAB.GT"));
  EXPECT_TRUE(pc.FileExists("A:HELP.GT"));
  EXPECT_TRUE(pc.FileExists("A:VEGWHEN7.GT"));
  // A later run changes nothing, and a user's edited chart is never overwritten.
  pc.WriteFile("VGDIMTAB.GT", "MINE, 1 , 1 ,OZ, 1 , 1 , 1 \r\n");
  fs::remove(disk + "/MAP.BAS");
  EXPECT_EQ(FillNewDiskette(data, disk, driveA), 0);
  EXPECT_EQ(pc.ReadFile("VGDIMTAB.GT"), "MINE, 1 , 1 ,OZ, 1 , 1 , 1 \r\n");
}

}  // namespace
}  // namespace plot
