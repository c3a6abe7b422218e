#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/machine.h"

// A picture of what the machine's active display shows, as the PC's pixels:
// the 320x200 graphics screen as it stands, the text screens drawn cell by
// cell in the machine's own 8x8 font, with the cursor in the shape the
// module set (steady; the graphics mode has none). Every picture is
// 640x400: the graphics screen and the 40-column text screen have each
// pixel doubled both ways, the 80-column screens (colour and monochrome, 640
// pixels across) each pixel doubled downwards, as the PC's monitor showed
// them. The user's PNG pictures show it, and the window at a whole scale.
namespace plot {

inline constexpr int kPictureWidth = 640;
inline constexpr int kPictureHeight = 400;
inline constexpr std::size_t kPicturePixels = static_cast<std::size_t>(kPictureWidth) * kPictureHeight;

// One PC colour number (0-15) per pixel, row by row.
std::vector<uint8_t> ScreenPicture(const MachineState& machine);
// The same into `picture` (kPicturePixels bytes).
void ComposeScreenPicture(const MachineState& machine, uint8_t* picture);

// Writes rows [row0, row1) of a picture scaled by `scale` (each pixel scale
// by scale) into `out`, which holds the scaled picture's top left pixel and
// whose rows are `pitch` pixels apart; each colour number becomes its
// `palette` value.
void ScalePicture(const uint8_t* picture, int row0, int row1, int scale, const uint32_t* palette, uint32_t* out,
                  std::size_t pitch);

// The largest whole scale of the picture that fits an area of the desktop
// with room for a window's frame around it (at least 1).
int FittingScale(int areaWidth, int areaHeight);
// The largest whole scale of the picture inside a window (at least 1).
int PictureScale(int windowWidth, int windowHeight);

// Writes the picture at a whole scale as a PNG file at path, through the
// disk's one writer (ReplaceFile). Returns false when it cannot be written
// (nothing is left behind then).
bool WriteScreenPng(const MachineState& machine, const std::string& path, int scale = 1);

}  // namespace plot
