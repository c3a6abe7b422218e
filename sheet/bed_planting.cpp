#include "sheet/bed_planting.h"

#include "shared/planting_places.h"

namespace plot {

BedPlanting PlantingOf(const BedExtent& bed, int rows, float rowSpacingInches, float plantSpacingInches) {
  BedPlanting p;
  p.rowSpacingFeet = rowSpacingInches * kFeetPerInch;
  p.plantSpacingFeet = plantSpacingInches * kFeetPerInch;
  // The places the planting data prints, to a tenth of a foot...
  const PlantingPlaces places = PlantingPlacesOf(bed.left, bed.right, bed.top, rowSpacingInches, plantSpacingInches);
  p.rowLength = places.rowLength;
  p.firstPlantAcross = places.firstPlantAcross;
  p.firstRowDown = places.firstRowDown;
  // ...and the rows and plants drawn from where they really start.
  const PlantingStart start = PlantingStartOf(bed.left, bed.top, rowSpacingInches, plantSpacingInches);
  if (!(p.rowSpacingFeet > 0) || !(p.plantSpacingFeet > 0)) return p;
  for (int k = 0; k < rows && k < kMostPositions; ++k) {
    const float y = start.firstRowDown + static_cast<float>(k) * p.rowSpacingFeet;
    if (y > bed.bottom) break;
    p.rowsDown.push_back(y);
  }
  for (int j = 0; j < kMostPositions; ++j) {
    const float x = start.firstPlantAcross + static_cast<float>(j) * p.plantSpacingFeet;
    if (x > bed.right) break;
    p.plantsAcross.push_back(x);
  }
  return p;
}

}  // namespace plot
