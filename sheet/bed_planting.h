#pragma once

#include <vector>

#include "shared/layout_file.h"

// Where a bed's rows and plants go: the first row half a row spacing in
// from the bed's top edge and the first plant half a plant spacing in from
// its left edge, the others at their spacings, as the planting data says
// them. The rows run along X.
namespace plot {

struct BedPlanting {
  float rowLength = 0;         // feet
  float firstPlantAcross = 0;  // feet from the garden's left edge
  float firstRowDown = 0;      // feet from the garden's top edge
  float rowSpacingFeet = 0;
  float plantSpacingFeet = 0;
  std::vector<float> rowsDown;      // each row that lies in the bed, feet
  std::vector<float> plantsAcross;  // each plant of a row, feet
};

// At most this many rows or plants a row are listed: far more than a page
// can show apart.
inline constexpr int kMostPositions = 4096;

BedPlanting PlantingOf(const BedExtent& bed, int rows, float rowSpacingInches, float plantSpacingInches);

}  // namespace plot
