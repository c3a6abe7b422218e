// PLOTGFX's garden view in a terminal without a pixel protocol, in half
// blocks at 80x25: each terminal cell shows a 4x8 block of pixels as two
// 4x4 halves of one colour each. Thin line art (the beds' one-pixel
// outlines, the axes' ticks, the plants' five-pixel crosses split over
// halves) must never vanish in that reduction.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/host/compose.h"
#include "platform/host/pc_palette.h"
#include "platform/host/presenter.h"
#include "plotgfx/plotgfx.h"
#include "tests/support/module_test.h"

namespace plot {
namespace {

// Plants 6 to 36 inches apart in rows 7 to 36 inches apart: at 5 pixels a
// foot the crosses fall on many alignments to the 4x4 halves.
const char* const kChart =
    "BEANS, 18 , 1 ,LB, 1 , 24 , 6 \r\n"
    "CARROTS, 10 , 1 ,OZ, .5 , 12 , 2 \r\n"
    "TOMATOES, 3 , 66 ,PLANTS, 0 , 36 , 36 \r\n"
    "LETTUCE, 5 , 1 ,OZ, .5 , 7 , 9 \r\n";
const char* const kDescription = " 50 , 25.4 ,1, 1 , 3 , 4 \r\n";
const char* const kBeds =
    "BEANS, 0 , 15 , 0 , 4 , 2 \r\n"
    "CARROTS, 0 , 15 , 6 , 10 , 4 \r\n"
    "TOMATOES, 20 , 32 , 2 , 17 , 5 \r\n"
    "LETTUCE, 35 , 49 , 3 , 24 , 9 \r\n";

// The machine as PLOTGFX leaves it when it first asks for an option.
std::unique_ptr<MachineState> GardenView() {
  HeadlessPc pc;
  pc.WriteFile("GNAME.GT", "HOME\r\n");
  pc.WriteFile("HOME.WHR", kDescription);
  pc.WriteFile("HOME.HOW", kBeds);
  pc.WriteFile("VGDIMTAB.GT", kChart);
  auto view = std::make_unique<MachineState>();
  bool taken = false;
  pc.link().onFlush = [&] {
    if (!taken && pc.Row(6).find("Do an option") != std::string::npos) {
      std::memcpy(view.get(), &pc.machine(), sizeof(MachineState));
      taken = true;
    }
  };
  pc.KeysWhenAsked("!");
  pc.Run("PLOTGFX", PlotGfxModule);
  EXPECT_TRUE(taken) << "PLOTGFX never asked for an option";
  return view;
}

TEST(HalfBlockView, EveryLitPixelOfTheGardenViewShowsAt80x25) {
  const std::unique_ptr<MachineState> view = GardenView();
  ASSERT_FALSE(HasFailure());
  TerminalCaps caps;
  caps.graphics = GraphicsStyle::HalfBlock;
  TerminalPresenter presenter(caps, 80, 25);
  std::string out;
  presenter.Render(*view, out);
  const CellGrid& shown = presenter.Shown();

  const std::vector<uint8_t> pixels = GraphicsPcColours(*view);
  const int background = GraphicsPcColour(*view, 0);
  int lit = 0;
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) {
      if (GraphicsTextShown(*view, row, col / 2)) continue;  // a character, not art
      const TermCell& cell = shown.At(row, col);
      const int halves[2] = {cell.ch == U'\u2580' ? cell.fg : cell.bg, cell.bg};
      for (int half = 0; half < 2; ++half) {
        int litHere = 0;
        for (int y = row * 8 + half * 4; y < row * 8 + half * 4 + 4; ++y)
          for (int x = col * 4; x < col * 4 + 4; ++x)
            litHere += pixels[static_cast<std::size_t>(y) * 320 + x] != background;
        if (litHere == 0) continue;
        ++lit;
        EXPECT_NE(halves[half], background)
            << litHere << " lit pixels of block x " << col * 4 << ", y " << row * 8 + half * 4 << " vanished";
      }
    }
  }
  // The view holds the beds, their crosses and the axes.
  EXPECT_GT(lit, 300);
}

}  // namespace
}  // namespace plot
