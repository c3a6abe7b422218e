#pragma once

#include "platform/pc.h"

// The screens the window's tests show: each is drawn the same from any
// screen before it, so that the window's picture of it can be compared with
// the headless machine's picture of the same screen.
namespace plot::testing {

// 80 columns in colour: boxes, the last cell, the 16 colours on the 8 backgrounds, a
// cursor of its own shape (lines 2 to 5).
void ColourTextScreen(Pc& pc);
// 40 columns in colour, the usual cursor.
void FortyColumnScreen(Pc& pc);
// The 320x200 mode: background 1, palette 0, lines, boxes and text.
void GraphicsScreen(Pc& pc);
// The monochrome display: normal, intense, underlined, reverse and hidden
// text, the monochrome cursor (lines 12 and 13).
void MonoScreen(Pc& pc);

}  // namespace plot::testing
