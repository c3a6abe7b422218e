// BENCHMOD.GT: the module program the graphics benchmarks run under the real
// host. It shows a line of text and waits for keys: "g" draws a busy
// graphics screen, "f" draws the whole screen anew (each time another
// picture), "p" changes one pixel, "q" stops the system.
#include "bench/programs/busy_picture.h"
#include "platform/host/run.h"

namespace {

void BenchModule(plot::Pc& pc) {
  plot::Console& con = pc.console;
  con.PrintAt(1, 1, "bench ready");
  int pictures = 0;
  bool pixelOn = false;
  for (;;) {
    const std::string key = pc.keyboard.Wait();
    if (key == "q") pc.program.Stop();
    if (key == "g" || key == "f") {
      if (!con.InGraphics()) con.GraphicsMode(true);
      plot::bench::BusyPicture(con, pictures++ % 8);
    } else if (key == "p") {
      pixelOn = !pixelOn;
      plot::bench::TogglePixel(con, pixelOn);
    }
  }
}

}  // namespace

int main(int argc, char** argv) { return plot::RunProgram("BENCHMOD", &BenchModule, argc, argv); }
