/*
 * Decodes the machine's colour memory in two steps: packed two-bit pixels become PC colour numbers
 * under the current background and palette, and those numbers then pick RGB triples.
 */
#include "platform/host/pc_palette.h"

#include <cstring>

namespace plot {
namespace {

// Colours 1-3 of the two palettes of the four-colour mode.
constexpr int kPalette[2][3] = {{2, 4, 6}, {3, 5, 7}};

}  // namespace

int GraphicsPcColour(const MachineState& machine, int colour) {
  colour &= 3;
  if (colour == 0) return machine.graphicsBackground % 16;
  // Colour 0 has no entry, hence the - 1: palette 1, colour 2 gives 5.
  return kPalette[machine.graphicsPalette & 1][colour - 1];
}

std::vector<uint8_t> GraphicsPcColours(const MachineState& machine) {
  // The four pixels of each display memory byte, the leftmost in its high bits.
  uint8_t pixelsOf[256][4];
  // Byte 0x1B gives colours 0, 1, 2, 3; GraphicsPcColour masks off the higher bits each shift
  // leaves.
  for (int byte = 0; byte < 256; ++byte)
    for (int i = 0; i < 4; ++i)
      pixelsOf[byte][i] = static_cast<uint8_t>(GraphicsPcColour(machine, byte >> (6 - 2 * i)));
  std::vector<uint8_t> pixels(static_cast<std::size_t>(kGraphicsWidth) * kGraphicsHeight);
  for (int y = 0; y < kGraphicsHeight; ++y) {
    const uint8_t* line = machine.colourMemory + GraphicsLineOffset(y);
    uint8_t* out = pixels.data() + static_cast<std::size_t>(y) * kGraphicsWidth;
    // Fills the row exactly only while kGraphicsWidth is four times kGraphicsBytesPerLine.
    for (int i = 0; i < kGraphicsBytesPerLine; ++i) std::memcpy(out + 4 * i, pixelsOf[line[i]], 4);
  }
  return pixels;
}

std::vector<uint8_t> GraphicsRgb(const MachineState& machine) {
  std::vector<uint8_t> colours = GraphicsPcColours(machine);
  std::vector<uint8_t> rgb(colours.size() * 3);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    // Indexed without a mask, so colour numbers must stay within 0-15.
    const auto& c = kPcRgb[colours[i]];
    rgb[3 * i] = c[0];
    rgb[3 * i + 1] = c[1];
    rgb[3 * i + 2] = c[2];
  }
  return rgb;
}

}  // namespace plot
