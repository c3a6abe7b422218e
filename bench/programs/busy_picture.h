#pragma once

#include <cmath>

#include "platform/console.h"

// The graphics screens of the graphics benchmarks, drawn by BENCHMOD.GT
// under the real host and by the benchmark itself for the presenter alone.
namespace plot::bench {

// Boxes, lines, an ellipse and a row of text; `shift` moves it all.
inline void BusyPicture(Console& con, int shift) {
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
}

// A pixel alone in a part of the picture where nothing else is drawn, so
// that its change shows in every kind of cell art as on a pixel protocol.
inline void TogglePixel(Console& con, bool on) { con.Pset(251, 168, on ? 3 : 0); }

}  // namespace plot::bench
