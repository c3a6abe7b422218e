#include "plotgfx/plotgfx.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/host/headless.h"
#include "platform/keyboard.h"

namespace plot {
namespace {

const std::string kEsc = kEscapeText;

// Keys the user types one at a time, each only once the module shows its
// screen (waits for a key, beeps or pauses), never while it plots: a key
// typed during the plotting would ask whether to suspend it. The screen at
// every flush point is kept, so a test can look at one that was cleared
// later.
class Typist {
 public:
  explicit Typist(HeadlessPc& pc) : pc_(pc) {
    pc.link().onFlush = [this] {
      screens.push_back(pc_.Screen());
      if (pc_.keys().Empty() && !queue_.empty()) {
        pc_.keys().Add(queue_.front());
        queue_.pop_front();
      }
    };
  }
  // Each character is one key.
  Typist& Keys(const std::string& keys) {
    for (char ch : keys) queue_.emplace_back(1, ch);
    return *this;
  }
  // A key value of two characters (the cursor keys), n times.
  Typist& Key(const std::string& key, int times = 1) {
    for (int i = 0; i < times; ++i) queue_.push_back(key);
    return *this;
  }
  Typist& Line(const std::string& text) { return Keys(text + "\r"); }
  bool Seen(const std::string& text) const {
    for (const std::string& screen : screens)
      if (screen.find(text) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> screens;

 private:
  HeadlessPc& pc_;
  std::deque<std::string> queue_;
};

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A chart of four vegetables: BEANS rows 24 inches apart, plants 6 inches;
// CARROTS 12 and 2; TOMATOES 36 and 36; LETTUCE 12 and 12.
const char* const kChart =
    "BEANS, 18 , 1 ,LB, 1 , 24 , 6 \r\n"
    "CARROTS, 10 , 1 ,OZ, .5 , 12 , 2 \r\n"
    "TOMATOES, 3 , 66 ,PLANTS, 0 , 36 , 36 \r\n"
    "LETTUCE, 5 , 1 ,OZ, .5 , 12 , 12 \r\n";

// A garden 30 feet long and 20 wide with three beds.
const char* const kThreeBeds =
    "BEANS, 0 , 15 , 0 , 4 , 2 \r\n"
    "CARROTS, 0 , 15 , 6 , 10 , 4 \r\n"
    "TOMATOES, 17 , 29 , 2 , 17 , 5 \r\n";

class PlotGfxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc.WriteFile("GNAME.GT", "HOME\r\n");
    pc.WriteFile("HOME.WHR", " 30 , 20 ,1, 1 , 3 , 4 \r\n");
    pc.WriteFile("HOME.HOW", kThreeBeds);
    pc.WriteFile("VGDIMTAB.GT", kChart);
    pc.CopyDataFile("HELP.GT", "A:HELP.GT");
  }
  RunResult Run() { return pc.Run(PlotGfxModule); }
  std::string Row(int row) { return Trimmed(pc.Row(row)); }

  HeadlessPc pc;
  Typist typist{pc};
};

TEST_F(PlotGfxTest, FirstView) {
  typist.Keys("!");
  const RunResult result = Run();
  EXPECT_TRUE(result.handedOver);
  EXPECT_EQ(result.target, "MAIN");
}

}  // namespace
}  // namespace plot
