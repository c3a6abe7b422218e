// A garden laid out by HOW, drawn by PLOTGFX on the colour display, a bed
// moved with the cross cursor and saved, and the chosen vegetables revised
// by PLOTSYNC: the real programs and the real host in a pseudo-terminal.
#include "tests/e2e/system_walk.h"

namespace plot {
namespace {

using namespace e2e;

// Text of the 40-column graphics screen as the terminal shows it: each
// text cell two terminal columns.
std::string Wide(const std::string& text) {
  std::string wide;
  for (char ch : text) {
    wide += ch;
    wide += ' ';
  }
  wide.pop_back();
  return wide;
}

TEST(PlotGfxWalk, ABedMovedWithTheCursorIsSavedAndTheChoicesRevised) {
  HostInPty host;
  const termios before = FreshPtyModes();
  const fs::path disk = host.Root() / "disk";
  std::ofstream(disk / "GNAME.GT", std::ios::binary) << "HOME\r\n";
  std::ofstream(disk / "HOME.WHR", std::ios::binary) << " 50 , 25.4 ,1, 1 , 3 , 4 \r\n";
  std::ofstream(disk / "HOME.WHT", std::ios::binary)
      << "BEANS, 4 , 1 , 40 ,Y\r\nCARROTS, 4 , .5 , 30 ,Y\r\nTOMATOES, 4 , 6 , 20 ,Y\r\n";
  host.Start(kPlanner, 80, 25,
             {{"PLOT_MODULES", kProgramsDir}, {"PLOT_DISPLAY", "colour"}, {"PLOT_GRAPHICS", "braille"}});
  ASSERT_TRUE(host.WaitForText(Wide("Press ENTER to continue"))) << host.Screen().Text();
  host.Type("\r");
  ASSERT_TRUE(host.WaitForText("Useful Features")) << host.Screen().Text();
  host.Type("\r");
  ASSERT_TRUE(host.WaitForText("1 - Describe WHERE you live")) << host.Screen().Text();

  // MAIN 3, HOW through the HOW menu's 1, and back at the garden's
  // confirmation.
  host.Type("3");
  ASSERT_TRUE(host.WaitForText("Currently working on garden HOME")) << host.Screen().Text();
  host.Type("\r");
  ASSERT_TRUE(host.WaitForText("1 - Have the computer layout the vegetables picked in WHAT")) << host.Screen().Text();
  host.Type("1");
  ASSERT_TRUE(host.WaitForText("Currently working on garden HOME")) << host.Screen().Text();
  ASSERT_EQ(ReadText(disk / "HOME.HOW"),
            "BEANS, 0 , 40 , 5.2495 , 6.9988 , 1 \r\n"
            "CARROTS, 0 , 30 , 3.5 , 4.7495 , 1 \r\n"
            "TOMATOES, 0 , 20 , 0 , 3.4986 , 1 \r\n");

  // The HOW menu's 2: the garden on the graphics screen.
  host.Type("\r");
  ASSERT_TRUE(host.WaitForText("    HOW Menu")) << host.Screen().Text();
  host.Type("2");
  ASSERT_TRUE(host.WaitForText(Wide("Do an option (Press  O  to see options)"))) << host.Screen().Text();
  EXPECT_TRUE(host.Screen().Contains(Wide("Working on garden:HOME")));
  EXPECT_TRUE(host.Screen().Contains(Wide("Xsize: 50  Ysize: 25.4")));

  // BEANS 21 pixels south (two Shift+Down and a Down) with its lower right
  // corner, then that corner 2 pixels west.
  host.Type("M");
  ASSERT_TRUE(host.WaitForText(Wide("Enter Veg name (or X to exit):?"))) << host.Screen().Text();
  host.Type("BEANS\r");
  ASSERT_TRUE(host.WaitForText(Wide("Move ULC with Cursor Keys"))) << host.Screen().Text();
  host.Type("\x1b[1;2B\x1b[1;2B\x1b[B/");
  ASSERT_TRUE(host.WaitForText(Wide("Move LRC with Cursor Keys"))) << host.Screen().Text();
  host.Type("\x1b[D\x1b[D/");
  ASSERT_TRUE(host.WaitForText(Wide("Press a Y to revise, ENTER if OK"))) << host.Screen().Text();
  host.Type("\r");
  ASSERT_TRUE(host.WaitForText(Wide("Enter Veg name (or X to exit):?"))) << host.Screen().Text();
  host.Type("X\r");
  ASSERT_TRUE(host.WaitUntil([&] { return !host.Screen().Contains(Wide("Enter Veg name")); }));

  // F: saved, PLOTSYNC revises the choices from the beds and goes on to MAIN.
  host.Type("F");
  ASSERT_TRUE(host.WaitForText("1 - Describe WHERE you live")) << host.Screen().Text();
  // The moved edges of BEANS are worked out from the corners as shown, cut
  // to 5 characters (5.2495 is 5.24, 4.2 feet further south is 9.44); its
  // west edge and the beds not touched keep their lines.
  EXPECT_EQ(ReadText(disk / "HOME.HOW"),
            "BEANS, 0 , 39.6 , 9.44 , 11.1 , 1 \r\n"
            "CARROTS, 0 , 30 , 3.5 , 4.7495 , 1 \r\n"
            "TOMATOES, 0 , 20 , 0 , 3.4986 , 1 \r\n");
  EXPECT_EQ(ReadText(disk / "HOME.WHT"),
            "BEANS, 3 , .3 , 39.6 ,N\r\n"
            "CARROTS, 4 , .1 , 30 ,N\r\n"
            "TOMATOES, 3 , 10 , 20 ,N\r\n");

  QuitFromMainMenu(host, before);
}

}  // namespace
}  // namespace plot
