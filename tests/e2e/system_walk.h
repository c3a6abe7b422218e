#pragma once

// What the walks through the real system share: the built programs, the
// files they leave, and the way from START to the main menu.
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

}  // namespace plot::e2e
