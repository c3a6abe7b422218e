// The window's benchmarks: the window presenter on an X server of its own
// (Xvfb, 1920x1080, where the window opens at twice 640x400: 1280x800), the
// graphics benchmarks' screens drawn into it. A frame is timed from the
// machine handed to the presenter until the X server has the window's new
// pixels (the presenter waits for its answer). Printed last as
// "name: value unit":
//   window_frame_ms        a whole new graphics screen (median)
//   window_pixel_frame_ms  one pixel changed on it (median)
//   window_scale           the scale the window opened at
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/programs/busy_picture.h"
#include "platform/host/headless.h"
#include "platform/host/window.h"
#include "tests/window/virtual_display.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? -1 : values[values.size() / 2];
}

}  // namespace

int main() {
  plot::testing::VirtualDisplay x(1920, 1080);
  if (!x.Started()) {
    std::fprintf(stderr, "window_bench: %s\n", x.Problem().c_str());
    return 1;
  }
  ::setenv("DISPLAY", x.Name().c_str(), 1);
  ::unsetenv("WAYLAND_DISPLAY");
  plot::WindowPresenter window;
  std::string error;
  if (!window.Open(&error)) {
    std::fprintf(stderr, "window_bench: %s\n", error.c_str());
    return 1;
  }
  plot::HeadlessPc pc;
  plot::Console& con = pc.pc().console;
  con.GraphicsMode(true);
  plot::bench::BusyPicture(con, 0);
  window.Render(pc.machine());
  plot::WindowInput input;
  window.WaitAndTake(100, &input);  // the window mapped and shown

  auto frame = [&] {
    const auto start = Clock::now();
    window.Render(pc.machine());
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  std::vector<double> full, pixel;
  for (int i = 1; i <= 101; ++i) {
    plot::bench::BusyPicture(con, i % 8);
    full.push_back(frame());
    window.WaitAndTake(0, &input);
  }
  for (int i = 0; i < 1001; ++i) {
    plot::bench::TogglePixel(con, i % 2 == 0);
    pixel.push_back(frame());
    window.WaitAndTake(0, &input);
  }
  std::printf("window_frame_ms: %.3f ms\n", Median(full));
  std::printf("window_pixel_frame_ms: %.3f ms\n", Median(pixel));
  std::printf("window_scale: %d x\n", window.Scale());
  return 0;
}
