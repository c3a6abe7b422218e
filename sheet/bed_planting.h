#pragma once

#include <vector>

#include "shared/layout_file.h"

// Where a bed's rows and plants go on the plan, from the planting data's
// own places (shared/planting_places.h): the first row and the first plant
// half a spacing in from the bed's upper left corner, the others at their
// spacings. The rows run along X.
namespace plot {

struct BedPlanting {
  // As the planting data prints them, to the nearest tenth of a foot.
  float rowLength = 0;
  float firstPlantAcross = 0;  // from the garden's left edge
  float firstRowDown = 0;      // from the garden's top edge
  float rowSpacingFeet = 0;
  float plantSpacingFeet = 0;
  // Each row that lies in the bed, and each plant of a row, feet as worked
  // out (not rounded).
  std::vector<float> rowsDown;
  std::vector<float> plantsAcross;
};

// At most this many rows or plants a row are listed: far more than a page
// can show apart.
inline constexpr int kMostPositions = 4096;

BedPlanting PlantingOf(const BedExtent& bed, int rows, float rowSpacingInches, float plantSpacingInches);

}  // namespace plot
