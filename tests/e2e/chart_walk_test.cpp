// A chart changed through chart maintenance and read back by the module that
// uses it, with the real programs and the real host in a pseudo-terminal.
#include "tests/e2e/system_walk.h"

namespace plot {
namespace {

using namespace e2e;

TEST(ChartWalk, ARowfeetFigureChangedInDimtabIsWhatWhatOffers) {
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
  // BEANS is the second vegetable: down, right to its row-feet, 25.
  host.Type("\x1b[B");
  host.Type("\x1b[C");
  host.Type("25\r");
  ASSERT_TRUE(host.WaitForText("BEANS           25 ")) << host.Screen().Text();
  host.Type("/");
  ASSERT_TRUE(host.WaitForText("4 - Return to MAIN MENU")) << host.Screen().Text();
  host.Type("4");
  ASSERT_TRUE(host.WaitForText("finished with this chart")) << host.Screen().Text();
  host.Type("\r");
  ASSERT_TRUE(host.WaitForText("1 - Describe WHERE you live")) << host.Screen().Text();
  const std::string chart = ReadText(host.Root() / "disk" / "VGDIMTAB.GT");
  EXPECT_NE(chart.find("\r\nBEANS, 25 ,"), std::string::npos) << chart;

  // WHAT reads the changed chart: BEANS suggests 25 row-feet per person.
  host.Type("2");
  ASSERT_TRUE(host.WaitForText("Enter desired garden name?")) << host.Screen().Text();
  host.Type("Plot1\r");
  ASSERT_TRUE(host.WaitForText("Press ENTER to continue:?")) << host.Screen().Text();
  host.Type("\r");
  ASSERT_TRUE(host.WaitForText("1 - Choose Vegetables")) << host.Screen().Text();
  host.Type("1");
  ASSERT_TRUE(host.WaitForText("BEANS      25")) << host.Screen().Text();
  host.Type("!");
  ASSERT_TRUE(host.WaitForText("1 - Describe WHERE you live")) << host.Screen().Text();

  host.Type("6");
  int status = 0;
  ASSERT_TRUE(host.WaitExit(&status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ExpectRestored(host, before);
}

}  // namespace
}  // namespace plot
