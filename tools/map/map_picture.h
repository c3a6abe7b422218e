#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/machine.h"

// The region map picture (MAP.BAS): the contiguous United States drawn from
// the state outline extract, each planting region filled with its own
// pattern of the four colours and labelled with its digit.
namespace plot {

class Console;

namespace map {

inline constexpr int kRegionCount = 7;
// Pixel rows from here down are left empty for the region prompt (text row 25).
inline constexpr int kPromptTopPixel = 192;

// One state of the extract: its rings, corners in degrees (longitude, latitude).
struct StateOutline {
  std::string code;  // two-digit census code
  std::string name;
  std::vector<std::vector<std::array<double, 2>>> rings;
};

// Reads tools/map/states.txt. Returns false (and says why in *error) when
// the file is missing or malformed.
bool ReadOutlines(const std::string& path, std::vector<StateOutline>* states, std::string* error);

// The planting region (1 to 7) of a place in the named state, or 0 when the
// state has no entry in the assignment table.
int RegionOf(const std::string& state, double longitude, double latitude);

// The colour (0 to 3) of region r's fill pattern at pixel (x, y).
int PatternColour(int region, int x, int y);

// Which region each pixel belongs to (0 for sea, lakes and abroad), with the
// projection fitted to the outlines.
struct RegionRaster {
  std::array<std::array<uint8_t, kGraphicsWidth>, kGraphicsHeight> region{};
  std::array<std::array<int16_t, kGraphicsWidth>, kGraphicsHeight> state{};  // -1 outside
};
RegionRaster RasteriseRegions(const std::vector<StateOutline>& states);

// Draws the whole map on a console already in the graphics mode.
void DrawMap(Console& console, const std::vector<StateOutline>& states);

// Draws the map on a fresh headless machine and returns the picture file.
std::string MakeMapPicture(const std::vector<StateOutline>& states, const std::string& pngPath = {});

}  // namespace map
}  // namespace plot
