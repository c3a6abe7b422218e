// The layout of a garden drawn with characters and edited on its page, with
// the real programs and the real host in a pseudo-terminal: PLOTMENU's "3"
// to PLOTTEXT, its "M" to PLOTEDIT, whose saved layout PLOTSYNC takes back
// into the chosen vegetables on the way to MAIN.
#include "tests/e2e/system_walk.h"

namespace plot {
namespace {

using namespace e2e;

TEST(PlotTextWalk, ALayoutPlottedOnTheScreenThenEditedAndTakenBack) {
  HostInPty host;
  const termios before = FreshPtyModes();
  StartAtMainMenu(host);
  if (HasFatalFailure()) return;
  // The garden, the choices and the layout of the layout walk: ASPARAGS
  // from 0 to 18 feet across, BEANS and BEETS from 0 to 24 and 15.
  LayOutPlot2(host);
  if (HasFatalFailure()) return;
  const fs::path layoutFile = host.Root() / "disk" / "Plot2.HOW";
  const std::string laidOut = ReadText(layoutFile);

  // PLOTMENU "3": PLOTTEXT's plot on the screen at width 45, the defaults
  // of scale: 1.3 columns and 1 line a foot.
  host.Type("\r");
  ASSERT_TRUE(host.WaitForText("    HOW Menu")) << host.Screen().Text();
  host.Type("3");
  ASSERT_TRUE(host.WaitForText("Press a  P  to show data on printer")) << host.Screen().Text();
  host.Type("S");
  ASSERT_TRUE(host.WaitForText("Press a  Y  to print planting data")) << host.Screen().Text();
  host.Type("N");
  ASSERT_TRUE(host.WaitForText("Press a  Y  to produce a layout")) << host.Screen().Text();
  host.Type("Y");
  ASSERT_TRUE(host.WaitForText("ENTER YOUR SCREEN WIDTH (COLS):")) << host.Screen().Text();
  host.Type("45\r");
  ASSERT_TRUE(host.WaitForText("Enter Feet per SCREEN width")) << host.Screen().Text();
  host.Type("\r");
  ASSERT_TRUE(host.WaitForText("Enter feet per  20  lines")) << host.Screen().Text();
  host.Type("\r");
  ASSERT_TRUE(host.WaitForText("PRESS RETURN TO CONTINUE?")) << host.Screen().Text();
  EXPECT_TRUE(host.Screen().Contains("     0  3.8  7.6 11.4 15.2   19 22.8 26.6")) << host.Screen().Text();
  EXPECT_TRUE(host.Screen().Contains(" 0  +----+----+----+----+----+----+----+----")) << host.Screen().Text();

  // Back at the main question, "M": PLOTEDIT on the same page; BEETS (bed
  // 3, its corner at column 7 and row value 12) two columns right and a
  // line down, and 10 more feet of BEETS added where an added block starts.
  host.Type("\r");
  ASSERT_TRUE(host.WaitForText("Press a  P  to show data on printer")) << host.Screen().Text();
  host.Type("M");
  ASSERT_TRUE(host.WaitForText("F  to return to HOW MENU?")) << host.Screen().Text();
  host.Type("M\r");
  ASSERT_TRUE(host.WaitForText("Enter your screen width (Columns)?")) << host.Screen().Text();
  host.Type("45\r");
  ASSERT_TRUE(host.WaitForText("Enter feet per screen width")) << host.Screen().Text();
  host.Type("\r");
  ASSERT_TRUE(host.WaitForText("Enter feet per  20  lines")) << host.Screen().Text();
  host.Type("\r");
  ASSERT_TRUE(host.WaitForText("Enter Y to edit, N to continue:?")) << host.Screen().Text();
  auto editMenu = [&] { return host.Screen().Contains("D to Delete   F  if Finished"); };
  host.Type("Y\r");
  ASSERT_TRUE(host.WaitUntil(editMenu)) << host.Screen().Text();
  host.Type("M\r");
  ASSERT_TRUE(host.WaitForText("Enter Veg # to move:?")) << host.Screen().Text();
  host.Type("3\r");
  ASSERT_TRUE(host.WaitForText("Use  /  when moved")) << host.Screen().Text();
  host.Type("\x1b[C\x1b[C\x1b[B/");
  ASSERT_TRUE(host.WaitUntil(editMenu)) << host.Screen().Text();
  host.Type("A\r");
  ASSERT_TRUE(host.WaitForText("Enter Veg name to add:?")) << host.Screen().Text();
  host.Type("BEETS\r");
  ASSERT_TRUE(host.WaitForText("Use  /  when moved")) << host.Screen().Text();
  host.Type("/");
  ASSERT_TRUE(host.WaitForText("Length of rows in feet:?")) << host.Screen().Text();
  host.Type("10\r");
  ASSERT_TRUE(host.WaitForText("Number of rows:?")) << host.Screen().Text();
  host.Type("1\r");
  ASSERT_TRUE(host.WaitUntil(editMenu)) << host.Screen().Text();
  EXPECT_EQ(ReadText(layoutFile), laidOut) << "nothing is saved before the first menu's F";

  // "F" twice: the layout saved, PLOTSYNC and the main menu.
  host.Type("F\r");
  ASSERT_TRUE(host.WaitForText("F  to return to HOW MENU?")) << host.Screen().Text();
  host.Type("F\r");
  ASSERT_TRUE(host.WaitForText("1 - Describe WHERE you live")) << host.Screen().Text();
  // The beds not moved keep their lines; BEETS, its corners shown trimmed
  // (8.4968 as 8.4, 10.9958 as 10), 2 columns of 1.3 a foot further east
  // and a line and the 0.6 further south; the new BEETS 3 columns into the
  // page and 7.6 lines down, one row 15 inches deep.
  const std::string saved = ReadText(layoutFile);
  EXPECT_EQ(saved,
            "ASPARAGS, 0 , 18 , 0 , 7.9968 , 2 \r\n"
            "BEANS, 0 , 24 , 11.4958 , 16.7437 , 3 \r\n"
            "BEETS, 1.538462 , 16.53846 , 10 , 11.6 , 2 \r\n"
            "BEETS, 2.307692 , 12.30769 , 7.6 , 8.85 , 1 \r\n")
      << saved;
  // PLOTSYNC's chosen vegetables follow the saved beds: the moved BEETS
  // with its 2 rows of 15 feet, and the added one.
  const std::string chosen = ReadText(host.Root() / "disk" / "Plot2.WHT");
  const std::size_t moved = chosen.find("\r\nBEETS, ");
  ASSERT_NE(moved, std::string::npos) << chosen;
  EXPECT_NE(chosen.find(" , 30 ,", moved), std::string::npos) << chosen;
  EXPECT_NE(chosen.find("\r\nBEETS, ", moved + 1), std::string::npos) << chosen;

  QuitFromMainMenu(host, before);
}

}  // namespace
}  // namespace plot
