// A chart changed through chart maintenance and read back by the module that
// uses it, with the real programs and the real host in a pseudo-terminal.
#include "tests/e2e/system_walk.h"

namespace plot {
namespace {

using namespace e2e;

TEST(ChartWalk, ARowSpacingChangedInDimtabIsTheOneHowLaysOut) {
  HostInPty host;
  const termios before = FreshPtyModes();
  StartAtMainMenu(host);
  if (HasFatalFailure()) return;

  // MAIN "5": CHART's introduction, its menu, DIMTAB's menu, the grid.
  host.Type("5");
  ASSERT_TRUE(host.WaitForText("You do not need to use this option")) << host.Screen().Text();
  host.Type("\r");
  ASSERT_TRUE(host.WaitForText("1 - Plant dimension table")) << host.Screen().Text();
  host.Type("1");
  ASSERT_TRUE(host.WaitForText("Planting Dimensions Chart")) << host.Screen().Text();
  host.Type("1");
  ASSERT_TRUE(host.WaitForText("Use Cursor Keys and make entries")) << host.Screen().Text();
  // BEETS is the third vegetable: its rows 30 inches apart instead of 15.
  host.Type("\x1b[B\x1b[B\x1b[C\x1b[C\x1b[C\x1b[C\x1b[C30\r/");
  ASSERT_TRUE(host.WaitForText("4 - Return to MAIN MENU")) << host.Screen().Text();
  host.Type("4");
  ASSERT_TRUE(host.WaitForText("finished with this chart")) << host.Screen().Text();
  host.Type("\r");
  ASSERT_TRUE(host.WaitForText("1 - Describe WHERE you live")) << host.Screen().Text();
  const std::string chart = ReadText(host.Root() / "disk" / "VGDIMTAB.GT");
  EXPECT_NE(chart.find("\r\nBEETS, 10 , 1 ,OZ, .5 , 30 , 3 \r\n"), std::string::npos) << chart;

  // The garden and the choices of the layout walk, and HOW through PLOTMENU.
  LayOutPlot2(host);
  if (HasFatalFailure()) return;
  // The 2 rows of BEETS are now 2 x 30 x .0833 = 4.998 feet deep instead of
  // 2.499 (the layout walk's figures with the delivered chart), and BEANS,
  // as deep as there, come 2.499 feet lower, half a foot below BEETS.
  EXPECT_EQ(ReadText(host.Root() / "disk" / "Plot2.HOW"),
            "ASPARAGS, 0 , 18 , 0 , 7.9968 , 2 \r\n"
            "BEANS, 0 , 24 , 13.9948 , 19.2427 , 3 \r\n"
            "BEETS, 0 , 15 , 8.4968 , 13.4948 , 2 \r\n");

  QuitAfterHow(host, before);
}

}  // namespace
}  // namespace plot
