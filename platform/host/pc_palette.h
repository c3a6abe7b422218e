#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/machine.h"

// The PC's colours: the red, green and blue of its 16 colours, and the
// 320x200 graphics screen as PC colour numbers and as RGB. Shared by the
// pictures (PNG), the terminal's presenters and the window.
namespace plot {

// Red, green and blue of the 16 PC colours (0 black ... 15 white).
inline constexpr std::array<std::array<uint8_t, 3>, 16> kPcRgb{{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// The red, green and blue of a PC colour (its low four bits).
inline std::array<uint8_t, 3> PcColourRgb(int colour) { return kPcRgb[static_cast<std::size_t>(colour & 15)]; }

// The PC colour (0-15) that graphics colour 0-3 shows with the machine's
// background and palette.
int GraphicsPcColour(const MachineState& machine, int colour);

// One PC colour number per pixel, row by row, 320x200.
std::vector<uint8_t> GraphicsPcColours(const MachineState& machine);

// Three bytes (red, green, blue) per pixel, row by row, 320x200.
std::vector<uint8_t> GraphicsRgb(const MachineState& machine);

}  // namespace plot
