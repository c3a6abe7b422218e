/*
 * Works out where a bed's first plant and first row go, exact for one caller and rounded to tenths
 * for another, from the same sums.
 */
#include "shared/planting_places.h"

#include <cmath>

namespace plot {

// An 18-inch spacing from 0 gives 18 x 0.0833 x 0.5 = 0.7497, hence 0.7; a factor of 1/12 would
// give 0.75 and 0.8.
float NearestTenthFoot(float feet) { return std::round(feet * 10.0f) / 10.0f; }

PlantingStart PlantingStartOf(float x1, float y1, float rowSpacingInches, float plantSpacingInches) {
  return {.firstPlantAcross = x1 + plantSpacingInches * kFeetPerInch * 0.5f,
          .firstRowDown = y1 + rowSpacingInches * kFeetPerInch * 0.5f};
}

PlantingPlaces PlantingPlacesOf(float x1, float x2, float y1, float rowSpacingInches, float plantSpacingInches) {
  const PlantingStart start = PlantingStartOf(x1, y1, rowSpacingInches, plantSpacingInches);
  return {.rowLength = NearestTenthFoot(x2 - x1),
          .firstPlantAcross = NearestTenthFoot(start.firstPlantAcross),
          .firstRowDown = NearestTenthFoot(start.firstRowDown)};
}

}  // namespace plot
