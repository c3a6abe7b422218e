// The line the host leaves on the restored terminal when the graphics screens
// were shown at half scale and the window could have shown them pixel for
// pixel: only then.
#include <algorithm>

#include "tests/e2e/system_walk.h"

namespace plot {
namespace {

using namespace e2e;

// Whether a row shows the text, however widely its characters stand apart.
bool ShowsSpreadOut(const testing::VtScreen& screen, const std::string& text) {
  for (int r = 0; r < screen.Rows(); ++r) {
    std::string row = screen.Row(r);
    // Dropping the blanks lets one search text match whatever the spacing, so "P r e s s   E N T E
    // R" becomes "PressENTER". The text passed in must itself hold no blanks and lie within one
    // row.
    row.erase(std::remove(row.begin(), row.end(), ' '), row.end());
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

const std::string kTip = "Tip: plotplanner --window shows the graphics screens pixel for pixel.";

struct TipCase {
  const char* name;
  int cols, rows;
  std::map<std::string, std::string> env;
  bool tip;
};

TEST(WindowTip, SaidAsTheSystemEndsOnlyAfterGraphicsAtHalfScaleWithADesktop) {
  const std::map<std::string, std::string> desktop = {{"DISPLAY", ":9"}, {"WAYLAND_DISPLAY", ""}};
  // insert leaves a key that is already there alone, so a case's own setting would win over the
  // desktop's.
  auto with = [&](std::map<std::string, std::string> env) {
    env.insert(desktop.begin(), desktop.end());
    return env;
  };
  // A braille character holds 2 by 4 dots: 160 by 50 characters give 320 by 200 dots, while 80 by
  // 25 give 160 by 100, half of that each way.
  const TipCase cases[] = {
      {"braille at 80x25", 80, 25, with({{"PLOT_GRAPHICS", "braille"}}), true},
      {"half blocks at 80x25", 80, 25, with({{"PLOT_GRAPHICS", "halfblock"}}), true},
      {"a Wayland desktop",
       80,
       25,
       {{"PLOT_GRAPHICS", "braille"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", "wayland-0"}},
       true},
      {"braille at full scale", 160, 50, with({{"PLOT_GRAPHICS", "braille"}}), false},
      {"no desktop", 80, 25, {{"PLOT_GRAPHICS", "braille"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, false},
      {"a pixel protocol", 80, 25, with({{"PLOT_GRAPHICS", "kitty"}}), false},
      {"no graphics screen shown", 80, 25, with({{"PLOT_GRAPHICS", "braille"}, {"PLOT_DISPLAY", "mono"}}), false},
  };
  for (const TipCase& c : cases) {
    SCOPED_TRACE(c.name);
    HostInPty host;
    std::map<std::string, std::string> env = c.env;
    env["PLOT_MODULES"] = kProgramsDir;
    host.Start(kPlanner, c.cols, c.rows, env);
    // The monochrome case goes straight to the title screen, so waiting for the picture there
    // would fail.
    if (!env.count("PLOT_DISPLAY")) {
      // The title picture, then the title screen.
      ASSERT_TRUE(host.WaitUntil([&] { return ShowsSpreadOut(host.Screen(), "PressENTERtocontinue"); }))
          << host.Screen().Text();
      host.Type("\r");
    }
    ASSERT_TRUE(host.WaitForText("Useful Features")) << host.Screen().Text();
    host.Type("!");
    int status = 0;
    ASSERT_TRUE(host.WaitExit(&status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string& out = host.Output();
    // This sequence leaves the alternate screen. The search runs from the end because only what
    // follows the last one stays on the user's restored terminal.
    const std::size_t left = out.rfind("\x1b[?1049l");
    ASSERT_NE(left, std::string::npos);
    const std::string after = out.substr(left);
    // Compared both ways, so a tip in a case that expects none fails too.
    EXPECT_EQ(after.find(kTip) != std::string::npos, c.tip) << after;
    if (c.tip) {
      EXPECT_TRUE(host.Screen().Contains(kTip)) << host.Screen().Text();
    }
  }
}

}  // namespace
}  // namespace plot
