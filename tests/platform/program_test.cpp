/*
 * Runs small modules on a headless machine and checks how control leaves them: a successful chain
 * ends the run with a target, a failed one lets the module return. The tests also follow a data
 * block through a hand-over and add up the time of pauses.
 */
#include <gtest/gtest.h>

#include "platform/error_codes.h"
#include "platform/host/headless.h"

namespace plot {
namespace {

struct SeasonBlock {
  int16_t region;
  // Eight characters at most, plus the terminating zero.
  char names[3][9];
};

void ChainToMain(Pc& pc) {
  if (pc.program.Chain("A:MAIN.GT") == kErrFileNotFound) pc.console.Print("missing");
}

TEST(Program, ChainsByFileNameAndReportsAMissingModule) {
  HeadlessPc pc;
  RunResult result = pc.Run(&ChainToMain);
  EXPECT_TRUE(result.handedOver);
  // The drive and extension are dropped: "A:MAIN.GT" gives "MAIN".
  EXPECT_EQ(result.target, "MAIN");

  pc.RemoveModule("MAIN");
  result = pc.Run(&ChainToMain);
  EXPECT_TRUE(result.returned);
  EXPECT_EQ(pc.Row(1).substr(0, 7), "missing");
  // MAIN is still removed here, so this error rather than kErrFileNotFound shows that the name's
  // form is judged first.
  EXPECT_EQ(pc.pc().program.Chain("../MAIN.GT"), kErrBadFileName);
  EXPECT_EQ(pc.pc().program.Chain("MAIN"), kErrBadFileName);
}

TEST(Program, TheBlockReachesOnlyTheStartedProgram) {
  const SeasonBlock block{3, {"BEANS", "CORN", "PEAS"}};
  // The result is ignored, so after a failed hand-over the module simply returns.
  auto chainWithBlock = [&](Pc& p) { p.program.ChainWith("A:SEASON2.GT", block); };
  {
    // The hand-over leaves the block in the machine for the started program.
    HeadlessPc pc;
    const RunResult r = pc.Run(chainWithBlock);
    ASSERT_TRUE(r.handedOver);
    EXPECT_EQ(r.target, "SEASON2");
    SeasonBlock taken{};
    ASSERT_TRUE(pc.pc().program.TakeHandover("SEASON2", &taken));
    EXPECT_EQ(taken.region, 3);
    EXPECT_STREQ(taken.names[1], "CORN");
    EXPECT_FALSE(pc.pc().program.TakeHandover("SEASON2", &taken)) << "taken once";
  }
  {
    // Another program finds none, and clears it.
    HeadlessPc pc;
    pc.Run(chainWithBlock);
    SeasonBlock taken{};
    EXPECT_FALSE(pc.pc().program.TakeHandover("MAIN", &taken));
    EXPECT_FALSE(pc.pc().program.TakeHandover("SEASON2", &taken));
  }
  {
    // A hand-over that fails leaves no block behind.
    HeadlessPc pc;
    pc.RemoveModule("SEASON2");
    EXPECT_TRUE(pc.Run(chainWithBlock).returned);
    SeasonBlock taken{};
    EXPECT_FALSE(pc.pc().program.TakeHandover("SEASON2", &taken));
  }
}

TEST(Program, PausesCountInSteps) {
  HeadlessPc pc(DisplayConfig::Colour, 3);  // three microseconds a step
  pc.pc().program.Pause(2500);
  EXPECT_EQ(pc.link().pauses, 1);
  // 2500 steps of 3 microseconds make 7500.
  EXPECT_EQ(pc.link().pausedMicros, 7500);
  pc.pc().program.Pause(0);
  EXPECT_EQ(pc.link().pausedMicros, 7500) << "a pause of no steps takes no time";
  // Two calls, so the pause of no steps must flush too.
  EXPECT_GE(pc.link().flushes, 2) << "the screen is shown before every pause";
}

}  // namespace
}  // namespace plot
