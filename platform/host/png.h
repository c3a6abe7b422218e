#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/machine.h"

// PNG pictures in PC colours (pc_palette.h), and of the graphics screen.
// Shared by the headless machine (saved pictures) and the terminal's pixel
// protocols.
namespace plot {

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
