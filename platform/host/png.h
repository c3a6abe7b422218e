#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/machine.h"

// The 320x200 graphics screen as pixels: PC colour numbers, RGB, and a PNG
// picture of it. Shared by the headless machine (saved pictures) and the
// terminal's pixel protocols.
namespace plot {

// Red, green and blue of the 16 PC colours (0 black ... 15 white).
std::array<uint8_t, 3> PcColourRgb(int colour);

// The PC colour (0-15) that graphics colour 0-3 shows with the machine's
// background and palette.
int GraphicsPcColour(const MachineState& machine, int colour);

// One PC colour number per pixel, row by row, 320x200.
std::vector<uint8_t> GraphicsPcColours(const MachineState& machine);

// Three bytes (red, green, blue) per pixel, row by row, 320x200.
std::vector<uint8_t> GraphicsRgb(const MachineState& machine);

// How hard a PNG picture is compressed: Small for files, Fast for pictures
// sent to a terminal as they are made.
enum class PngEffort : uint8_t { Small = 0, Fast = 1 };

// A PNG file of a picture in PC colours (one colour 0-15 per pixel, row by
// row): four bits a pixel with the PC palette, compressed. Empty when the
// picture cannot be encoded.
std::string EncodePcColourPng(int width, int height, const std::vector<uint8_t>& colours,
                              PngEffort effort = PngEffort::Small);

// Writes the graphics screen as a PNG file. Returns false when the file
// cannot be written (nothing is left behind then).
bool WriteGraphicsPng(const MachineState& machine, const std::string& path);

}  // namespace plot
