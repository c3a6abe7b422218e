#pragma once

#include <string>

// The title picture (LOGO.BAS): a garden at sunrise under the program's name,
// drawn with the machine's graphics calls in the 320x200 four-colour mode.
// START shows it with palette 0 (1 green, 2 red, 3 brown) on a blue
// background and writes its prompt over text row 25, so the bottom eight
// pixel rows stay empty.
namespace plot {

class Console;

namespace logo {

inline constexpr int kPromptTopPixel = 192;

// Draws the picture on a console already in the graphics mode.
void DrawLogo(Console& console);

// Draws the picture on a fresh headless machine and returns the picture file;
// also writes a PNG of the screen when pngPath is not empty.
std::string MakeLogoPicture(const std::string& pngPath = {});

}  // namespace logo
}  // namespace plot
