/*
 * Writes one-line garden descriptions to a simulated disk and checks the feet loaded from them,
 * including the 40 by 40 used when the line is absent or unusable.
 */
#include "plottext/plot_files.h"

#include <gtest/gtest.h>

#include "platform/host/headless.h"

namespace plot {
namespace {

TEST(GardenExtent, AlongAndAcrossTheRows) {
  const struct {
    const char* what;
    const char* description;  // "" = no file
    // The line's third number sets the order: with 40 , 20 a 1 gives X 40, Y 20 and a 2 gives X
    // 20, Y 40.
    float gardenX, gardenY;
    bool assumed;
  } cases[] = {
      {"rows along the length", " 40 , 20 ,1, 1 , 3 , 4 \r\n", 40, 20, false},
      {"rows along the width", " 40 , 20 ,2, 1 , 3 , 4 \r\n", 20, 40, false},
      {"no description", "", 40, 40, true},
      {"a line that ends early", " 40 , 20 \r\n", 40, 40, true},
      {"no width", " 40 , 0 ,1, 1 , 3 , 4 \r\n", 40, 40, true},
  };
  for (const auto& c : cases) {
    // A new machine for each case, so the one without a description doesn't find an earlier case's
    // G1.WHR.
    HeadlessPc pc;
    if (*c.description) pc.WriteFile("G1.WHR", c.description);
    const GardenExtent extent = LoadGardenExtent(pc.pc().disk, "G1");
    EXPECT_FLOAT_EQ(extent.gardenX, c.gardenX) << c.what;
    EXPECT_FLOAT_EQ(extent.gardenY, c.gardenY) << c.what;
    EXPECT_EQ(extent.assumed, c.assumed) << c.what;
  }
}

}  // namespace
}  // namespace plot
