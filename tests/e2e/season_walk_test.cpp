// The planting calendar walked from the main menu through SEASON1 and
// SEASON2 with the real programs and the real host in a pseudo-terminal: the
// season hand-over block crosses a real hand-over.
#include "tests/e2e/system_walk.h"

namespace plot {
namespace {

using namespace e2e;

TEST(SeasonWalk, PlantingAndHarvestDatesOfAGarden) {
  HostInPty host;
  StartAtMainMenu(host);
  if (HasFatalFailure()) return;
  // A garden in region 3 with two vegetables, as WHERE and WHAT write it.
  const fs::path disk = host.Root() / "disk";
  std::ofstream(disk / "GNAME.GT", std::ios::binary) << "Plot1\r\n";
  std::ofstream(disk / "Plot1.WHR", std::ios::binary) << " 50 , 40 ,1, 1 , 3 , 4 \r\n";
  std::ofstream(disk / "Plot1.WHT", std::ios::binary) << "BEANS, 4 , 1 , 40 ,Y\r\nCARROTS, 4 , .5 , 30 ,Y\r\n";

  // SEASON1 confirms the garden and hands it to SEASON2.
  host.Type("4");
  ASSERT_TRUE(host.WaitForText("CURRENTLY WORKING ON GARDEN Plot1")) << host.Screen().Text();
  host.Type("\r");
  ASSERT_TRUE(host.WaitForText("Enter an -S- if you are doing a spring")) << host.Screen().Text();
  host.Type("s");
  ASSERT_TRUE(host.WaitForText("1 - Choose plant/harvest dates")) << host.Screen().Text();
  host.Type("1");
  ASSERT_TRUE(host.WaitForText("Region  3   Season S")) << host.Screen().Text();
  host.Type("415\r");
  ASSERT_TRUE(host.WaitForText("0415")) << host.Screen().Text();
  host.Type("/");
  ASSERT_TRUE(host.WaitForText("2 - Print dates")) << host.Screen().Text();
  host.Type("2x");
  ASSERT_TRUE(host.WaitForText("Press ENTER to start print?")) << host.Screen().Text();
  host.Type("\r");
  ASSERT_TRUE(host.WaitForText("Press the number of your choice")) << host.Screen().Text();
  host.Type("\x1b");
  ASSERT_TRUE(host.WaitForText("Type   MORE  and press ENTER")) << host.Screen().Text();
  host.Type("\r");
  ASSERT_TRUE(host.WaitForText("1 - Describe WHERE you live")) << host.Screen().Text();

  const std::string dates = ReadText(disk / "Plot1.WHN");
  EXPECT_EQ(dates.rfind("BEANS,0415,", 0), 0u) << dates;
  EXPECT_NE(dates.find("\r\nCARROTS,0,0\r\n"), std::string::npos) << dates;
  const std::string printed = ReadText(disk / "LPT1.TXT");
  EXPECT_EQ(printed.rfind("Working on garden:Plot1\r\nRegion  3   Season S\r\n", 0), 0u) << printed;
  EXPECT_NE(printed.find("\r\nBEANS "), std::string::npos) << printed;

  host.Type("6");
  int status = 0;
  ASSERT_TRUE(host.WaitExit(&status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace plot
