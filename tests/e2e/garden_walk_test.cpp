// A garden walked from START through MAIN, WHERE and WHAT with the real
// programs and the real host in a pseudo-terminal.
#include "tests/e2e/system_walk.h"

namespace plot {
namespace {

using namespace e2e;

TEST(GardenWalk, DescribeAGardenChooseVegetablesAndQuit) {
  HostInPty host;
  const termios before = FreshPtyModes();
  // START on a monochrome display: no picture, the title screen at once.
  StartAtMainMenu(host);
  if (HasFatalFailure()) return;

  // WHERE: name, length, width, orientation, row direction, region, family.
  host.Type("1");
  ASSERT_TRUE(host.WaitForText("Enter desired garden name:")) << host.Screen().Text();
  host.Type("Plot1\r");
  ASSERT_TRUE(host.WaitForText("Please enter the Length of the")) << host.Screen().Text();
  host.Type("50\r");
  ASSERT_TRUE(host.WaitForText("Please enter the Width of the")) << host.Screen().Text();
  host.Type("40\r");
  ASSERT_TRUE(host.WaitForText("Enter a 1 if garden Length")) << host.Screen().Text();
  host.Type("1\r");
  ASSERT_TRUE(host.WaitForText("Enter a 1 if rows should run")) << host.Screen().Text();
  host.Type("1\r");
  ASSERT_TRUE(host.WaitForText("3 - North Centrel Band")) << host.Screen().Text();
  host.Type("3\r");
  ASSERT_TRUE(host.WaitForText("Please enter your Family size:")) << host.Screen().Text();
  host.Type("4\r");
  ASSERT_TRUE(host.WaitForText("7 - All Done")) << host.Screen().Text();
  host.Type("7");
  ASSERT_TRUE(host.WaitForText("Type   MORE   and press ENTER")) << host.Screen().Text();
  host.Type("\r");
  ASSERT_TRUE(host.WaitForText("1 - Describe WHERE you live")) << host.Screen().Text();
  EXPECT_EQ(ReadText(host.Root() / "disk" / "Plot1.WHR"), " 50 , 40 ,1, 1 , 3 , 4 \r\n");
  EXPECT_EQ(ReadText(host.Root() / "disk" / "GNAME.GT"), "Plot1\r\n");

  // WHAT: keep the name, open the table, two people for the first vegetable.
  host.Type("2");
  ASSERT_TRUE(host.WaitForText("Currently working on garden Plot1")) << host.Screen().Text();
  host.Type("\r");
  ASSERT_TRUE(host.WaitForText("1 - Choose Vegetables")) << host.Screen().Text();
  host.Type("1");
  ASSERT_TRUE(host.WaitForText("Approximate % of Garden Left")) << host.Screen().Text();
  host.Type("2");
  host.Type("\x1b[B");  // cursor down commits the entry
  host.Type("/");
  ASSERT_TRUE(host.WaitForText("1 - Choose Vegetables")) << host.Screen().Text();
  host.Type("\x1b");
  ASSERT_TRUE(host.WaitForText("Type   MORE  and press ENTER")) << host.Screen().Text();
  host.Type("\r");
  ASSERT_TRUE(host.WaitForText("1 - Describe WHERE you live")) << host.Screen().Text();
  // Two people's asparagus: 23 crowns, 36 row-feet.
  EXPECT_EQ(ReadText(host.Root() / "disk" / "Plot1.WHT"), "ASPARAGS, 2 , 23 , 36 , \r\n");

  QuitFromMainMenu(host, before);
}

// The first frame the host draws is the title picture: no blank screen
// comes before it.
TEST(GardenWalk, NothingIsDrawnBeforeTheTitlePicture) {
  HostInPty host;
  host.Start(kPlanner, 80, 25, {{"PLOT_MODULES", kProgramsDir}, {"PLOT_GRAPHICS", "kitty"}});
  ASSERT_TRUE(host.WaitUntil([&] { return host.Output().find("\x1b_Ga=T") != std::string::npos; }))
      << host.Screen().Text();
  ASSERT_TRUE(host.WaitForText("P r e s s   E N T E R")) << host.Screen().Text();
  const std::string before = host.Output().substr(0, host.Output().find("\x1b_Ga=T"));
  // The terminal set up, then the picture's frame: a clear of the screen
  // and the picture's place, and nothing shown in between.
  const std::string setUp = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[0m\x1b[H\x1b[2J";
  ASSERT_EQ(before.rfind(setUp, 0), 0u) << before;
  const std::string frame = before.substr(setUp.size());
  EXPECT_EQ(frame.find("\x1b[?25h"), std::string::npos) << frame;
  std::size_t clears = 0;
  for (std::size_t at = 0; (at = frame.find("\x1b[2J", at)) != std::string::npos; at += 4) ++clears;
  EXPECT_LE(clears, 1u) << frame;
  // Control sequences only: no character is drawn.
  for (std::size_t i = 0; i < frame.size(); ++i) {
    ASSERT_EQ(frame.compare(i, 2, "\x1b["), 0) << "drawn before the picture: " << frame.substr(i);
    i += 2;
    while (i < frame.size() && (frame[i] < 0x40 || frame[i] > 0x7E)) ++i;
  }
  host.Type("\x03");
  int status = 0;
  ASSERT_TRUE(host.WaitExit(&status));
}

}  // namespace
}  // namespace plot
