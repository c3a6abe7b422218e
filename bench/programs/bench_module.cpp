// BENCHMOD.GT: the module program the graphics benchmarks run under the real
// host. It shows a line of text and waits for keys: "g" draws a busy
// graphics screen, "f" draws the whole screen anew (each time another
// picture), "p" changes one pixel, "q" stops the system.
#include <cmath>

#include "platform/host/run.h"

namespace {

// Boxes, lines, an ellipse and a row of text; `shift` moves it all.
void BusyPicture(plot::Console& con, int shift) {
  con.GraphicsColours(shift % 2, 1);
  con.Clear();
  for (int b = 0; b < 12; ++b)
    con.BoxFill(10 + b * 20 + shift, 20 + b * 12, 60 + b * 20 + shift, 28 + b * 12, 1 + (b + shift) % 3);
  con.Line(0, shift, 319, 199 - shift, 3);
  con.Line(0, 199 - shift, 319, shift, 2);
  for (int a = 0; a < 720; ++a) {
    const double t = a * 3.14159265 / 360;
    con.Pset(160 + shift + static_cast<int>(70 * std::cos(t)), 100 + static_cast<int>(60 * std::sin(t)), 3);
  }
  con.PrintAt(2, 3, "GARDEN LAYOUT");
  // Three pixels beside the one "p" changes: a quarter of its half block
  // with it, so that the change shows at every scale.
  con.Pset(248, 168, 3);
  con.Pset(249, 168, 3);
  con.Pset(248, 169, 3);
}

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
      BusyPicture(con, pictures++ % 8);
    } else if (key == "p") {
      pixelOn = !pixelOn;
      con.Pset(251, 168, pixelOn ? 3 : 0);
    }
  }
}

}  // namespace

int main(int argc, char** argv) { return plot::RunProgram("BENCHMOD", &BenchModule, argc, argv); }
