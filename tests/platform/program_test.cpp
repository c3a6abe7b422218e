#include <gtest/gtest.h>

#include "platform/error_codes.h"
#include "platform/host/headless.h"

namespace plot {
namespace {

struct SeasonBlock {
  int16_t region;
  char names[3][9];
};

void ChainToMain(Pc& pc) {
  if (pc.program.Chain("A:MAIN.GT") == kErrFileNotFound) pc.console.Print("missing");
}

TEST(Program, ChainsByFileNameAndReportsAMissingModule) {
  HeadlessPc pc;
  RunResult result = pc.Run(&ChainToMain);
  EXPECT_TRUE(result.handedOver);
  EXPECT_EQ(result.target, "MAIN");

  pc.RemoveModule("MAIN");
  result = pc.Run(&ChainToMain);
  EXPECT_TRUE(result.returned);
  EXPECT_EQ(pc.Row(1).substr(0, 7), "missing");
  EXPECT_EQ(pc.pc().program.Chain("../MAIN.GT"), kErrBadFileName);
  EXPECT_EQ(pc.pc().program.Chain("MAIN"), kErrBadFileName);
}

TEST(Program, TheBlockReachesOnlyTheStartedProgram) {
  HeadlessPc pc;
  SeasonBlock block{3, {"BEANS", "CORN", "PEAS"}};
  try {
    pc.pc().program.ChainWith("A:SEASON2.GT", block);
    FAIL() << "the hand-over should end the module";
  } catch (const ModuleEnded& end) {
    EXPECT_EQ(end.target, "SEASON2");
  }
  // The hand-over failed here only in the sense that the test caught it; in a
  // real run the block is still in the machine for the started program.
  SeasonBlock taken{};
  pc.machine().handoverLength = sizeof block;
  std::memcpy(pc.machine().handoverTarget, "SEASON2", 8);
  std::memcpy(pc.machine().handoverBlock, &block, sizeof block);
  EXPECT_FALSE(pc.pc().program.TakeHandover("MAIN", &taken));
  EXPECT_EQ(pc.machine().handoverLength, 0) << "another program clears it";
  pc.machine().handoverLength = sizeof block;
  std::memcpy(pc.machine().handoverTarget, "SEASON2", 8);
  ASSERT_TRUE(pc.pc().program.TakeHandover("SEASON2", &taken));
  EXPECT_EQ(taken.region, 3);
  EXPECT_STREQ(taken.names[1], "CORN");
}

TEST(Program, PausesCountInSteps) {
  HeadlessPc pc;
  pc.pc().program.Pause(2500);
  EXPECT_EQ(pc.link().pauses, 1);
  EXPECT_EQ(pc.link().pausedMicros, 0) << "tests run with 0 microseconds a step";
}

}  // namespace
}  // namespace plot
