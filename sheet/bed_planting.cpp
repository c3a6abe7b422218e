#include "sheet/bed_planting.h"

namespace plot {
namespace {

// Inches to feet, as the layout and the planting data convert them.
constexpr float kFeetPerInch = 0.0833f;

}  // namespace

BedPlanting PlantingOf(const BedExtent& bed, int rows, float rowSpacingInches, float plantSpacingInches) {
  BedPlanting p;
  p.rowSpacingFeet = rowSpacingInches * kFeetPerInch;
  p.plantSpacingFeet = plantSpacingInches * kFeetPerInch;
  p.rowLength = bed.right - bed.left;
  p.firstPlantAcross = bed.left + p.plantSpacingFeet * 0.5f;
  p.firstRowDown = bed.top + p.rowSpacingFeet * 0.5f;
  if (!(p.rowSpacingFeet > 0) || !(p.plantSpacingFeet > 0)) return p;
  for (int k = 0; k < rows && k < kMostPositions; ++k) {
    const float y = p.firstRowDown + static_cast<float>(k) * p.rowSpacingFeet;
    if (y > bed.bottom) break;
    p.rowsDown.push_back(y);
  }
  for (int j = 0; j < kMostPositions; ++j) {
    const float x = p.firstPlantAcross + static_cast<float>(j) * p.plantSpacingFeet;
    if (x > bed.right) break;
    p.plantsAcross.push_back(x);
  }
  return p;
}

}  // namespace plot
