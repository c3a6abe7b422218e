// A garden walked from START through WHERE and WHAT to the automatic
// layout, with the real programs and the real host in a pseudo-terminal.
#include "tests/e2e/system_walk.h"

namespace plot {
namespace {

using namespace e2e;

TEST(LayoutWalk, DescribeChooseAndLayOutAGarden) {
  HostInPty host;
  const termios before = FreshPtyModes();
  StartAtMainMenu(host);
  if (HasFatalFailure()) return;

  // WHERE: a garden of 30 by 20 feet, rows along the length.
  DescribeGarden(host, {"Plot2", "30", "20", "1", "1", "3", "4"});
  if (HasFatalFailure()) return;
  ASSERT_EQ(ReadText(host.Root() / "disk" / "Plot2.WHR"), " 30 , 20 ,1, 1 , 3 , 4 \r\n");

  // WHAT: people for the first three vegetables of the chart.
  ChooseVegetables(host, "2\x1b[B4\x1b[B3\x1b[B/");
  if (HasFatalFailure()) return;
  const std::string chosen = ReadText(host.Root() / "disk" / "Plot2.WHT");
  ASSERT_EQ(chosen.rfind("ASPARAGS, 2 ,", 0), 0u) << chosen;

  // MAIN 3, then 1: HOW asks about the perennial, lays out the beds and
  // goes back.
  LayOutWithHow(host, "Plot2");
  if (HasFatalFailure()) return;
  // 36 feet of ASPARAGS (north, group 1) in 2 rows 48 inches apart at the
  // corner; 30 feet of BEETS (group 3) in 2 rows of 15 half a foot below
  // it; 72 feet of BEANS (group 5) in 3 rows of 24 half a foot below those.
  EXPECT_EQ(ReadText(host.Root() / "disk" / "Plot2.HOW"),
            "ASPARAGS, 0 , 18 , 0 , 7.9968 , 2 \r\n"
            "BEANS, 0 , 24 , 11.4958 , 16.7437 , 3 \r\n"
            "BEETS, 0 , 15 , 8.4968 , 10.9958 , 2 \r\n");

  QuitAfterHow(host, before);
}

}  // namespace
}  // namespace plot
