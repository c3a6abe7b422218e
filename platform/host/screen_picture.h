#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/machine.h"

// A picture of what the machine's active display shows, as the PC's pixels:
// the 320x200 graphics screen as it stands, the text screens drawn cell by
// cell in the machine's own 8x8 font. Every picture is 640x400: the graphics
// screen and the 40-column text screen have each pixel doubled both ways,
// the 80-column screens (colour and monochrome, 640 pixels across) each
// pixel doubled downwards.
namespace plot {

inline constexpr int kPictureWidth = 640;
inline constexpr int kPictureHeight = 400;

// One PC colour number (0-15) per pixel, row by row.
std::vector<uint8_t> ScreenPicture(const MachineState& machine);

// Writes the picture as a PNG file at path, through a temporary file beside
// it that is renamed over it. Returns false when it cannot be written
// (nothing is left behind then).
bool WriteScreenPng(const MachineState& machine, const std::string& path);

}  // namespace plot
