// WINSHOW.GT: the module program of the window's tests. It shows the
// colour text screen and then, for "t", "w", "g" and "m", the colour text,
// 40-column, graphics and monochrome screens; "b" beeps, "q" stops the
// system. Every other key value it reads goes to its standard output (the
// modules' log) as "KEY n: codes", the codes of its bytes.
#include <cstdio>
#include <string>

#include "platform/host/run.h"
#include "tests/window/programs/window_screens.h"

namespace {

void WindowShow(plot::Pc& pc) {
  plot::testing::ColourTextScreen(pc);
  int count = 0;
  for (;;) {
    const std::string key = pc.keyboard.Wait();
    if (key == "t") plot::testing::ColourTextScreen(pc);
    else if (key == "w") plot::testing::FortyColumnScreen(pc);
    else if (key == "g") plot::testing::GraphicsScreen(pc);
    else if (key == "m") plot::testing::MonoScreen(pc);
    else if (key == "b") pc.console.Beep();
    else if (key == "q") pc.program.Stop();
    else {
      std::string codes;
      for (char c : key) codes += (codes.empty() ? "" : " ") + std::to_string(static_cast<uint8_t>(c));
      std::printf("KEY %d: %s\n", ++count, codes.c_str());
      std::fflush(stdout);
    }
  }
}

}  // namespace

int main(int argc, char** argv) { return plot::RunProgram("WINSHOW", &WindowShow, argc, argv); }
