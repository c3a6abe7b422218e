#pragma once

// What the walks through the real system share: the built programs, the
// files they leave, and the way from START to the main menu.
#include <initializer_list>

#include "tests/e2e/host_in_pty.h"

namespace plot::e2e {

inline const std::string kProgramsDir = PLOT_SYSTEM_MODULES_DIR;
inline const std::string kPlanner = PLOT_PLANNER_PROGRAM;

inline std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Starts the planner on a monochrome display (no picture: the title screen
// at once) and goes on to the main menu.
inline void StartAtMainMenu(HostInPty& host) {
  host.Start(kPlanner, 80, 25, {{"PLOT_MODULES", kProgramsDir}, {"PLOT_DISPLAY", "mono"}});
  ASSERT_TRUE(host.WaitForText("Useful Features")) << host.Screen().Text();
  EXPECT_TRUE(fs::exists(host.Root() / "disk" / "VGDIMTAB.GT")) << "the new diskette got the delivered files";
  host.Type("\r");
  ASSERT_TRUE(host.WaitForText("1 - Describe WHERE you live")) << host.Screen().Text();
}

// From the main menu, WHERE with the given answers (garden name, length,
// width, orientation, row direction, region, family size), "7 - All Done"
// and ENTER at the closing screen: back at the main menu.
inline void DescribeGarden(HostInPty& host, std::initializer_list<const char*> answers) {
  host.Type("1");
  ASSERT_TRUE(host.WaitForText("Enter desired garden name:")) << host.Screen().Text();
  for (const char* answer : answers) {
    const std::string asked = host.Screen().Text();
    host.Type(std::string(answer) + "\r");
    ASSERT_TRUE(host.WaitUntil([&] { return host.Screen().Text() != asked; })) << answer;
  }
  ASSERT_TRUE(host.WaitForText("7 - All Done")) << host.Screen().Text();
  host.Type("7");
  ASSERT_TRUE(host.WaitForText("Type   MORE   and press ENTER")) << host.Screen().Text();
  host.Type("\r");
  ASSERT_TRUE(host.WaitForText("1 - Describe WHERE you live")) << host.Screen().Text();
}

// From the main menu, WHAT for the current garden: the table, the keys typed
// into it (ending with "/"), then ESC and ENTER: saved, back at the main menu.
inline void ChooseVegetables(HostInPty& host, const std::string& tableKeys) {
  host.Type("2");
  ASSERT_TRUE(host.WaitForText("Currently working on garden")) << host.Screen().Text();
  host.Type("\r");
  ASSERT_TRUE(host.WaitForText("1 - Choose Vegetables")) << host.Screen().Text();
  host.Type("1");
  ASSERT_TRUE(host.WaitForText("Approximate % of Garden Left")) << host.Screen().Text();
  host.Type(tableKeys);
  ASSERT_TRUE(host.WaitForText("1 - Choose Vegetables")) << host.Screen().Text();
  host.Type("\x1b");
  ASSERT_TRUE(host.WaitForText("Type   MORE  and press ENTER")) << host.Screen().Text();
  host.Type("\r");
  ASSERT_TRUE(host.WaitForText("1 - Describe WHERE you live")) << host.Screen().Text();
}

// From the main menu, PLOTMENU for the garden and its choice "1": HOW lays
// out the beds, asks about the perennial ASPARAGS ("N": no place of its own)
// and comes back to the garden's confirmation.
inline void LayOutWithHow(HostInPty& host, const std::string& garden) {
  host.Type("3");
  ASSERT_TRUE(host.WaitForText("Currently working on garden " + garden)) << host.Screen().Text();
  host.Type("\r");
  ASSERT_TRUE(host.WaitForText("1 - Have the computer layout the vegetables picked in WHAT")) << host.Screen().Text();
  host.Type("1");
  ASSERT_TRUE(host.WaitForText("Veg ASPARAGS is a perennial")) << host.Screen().Text();
  host.Type("N");
  ASSERT_TRUE(host.WaitForText("Currently working on garden " + garden)) << host.Screen().Text();
}

// The garden of the layout walk, chosen and laid out again: WHERE's Plot2
// of 30 by 20 feet, WHAT's people for the first three vegetables, and HOW
// through PLOTMENU; back at the garden's confirmation.
inline void LayOutPlot2(HostInPty& host) {
  DescribeGarden(host, {"Plot2", "30", "20", "1", "1", "3", "4"});
  if (::testing::Test::HasFatalFailure()) return;
  ChooseVegetables(host, "2\x1b[B4\x1b[B3\x1b[B/");
  if (::testing::Test::HasFatalFailure()) return;
  LayOutWithHow(host, "Plot2");
}

// At the main menu, its "6": the system ends well and gives the terminal
// back as it was.
inline void QuitFromMainMenu(HostInPty& host, const termios& before) {
  host.Type("6");
  int status = 0;
  ASSERT_TRUE(host.WaitExit(&status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ExpectRestored(host, before);
}

// From the garden's confirmation after HOW: the HOW menu, its "4", then the
// main menu's "6".
inline void QuitAfterHow(HostInPty& host, const termios& before) {
  host.Type("\r");
  ASSERT_TRUE(host.WaitForText("    HOW Menu")) << host.Screen().Text();
  host.Type("4");
  ASSERT_TRUE(host.WaitForText("1 - Describe WHERE you live")) << host.Screen().Text();
  QuitFromMainMenu(host, before);
}

}  // namespace plot::e2e
