#pragma once

#include "shared/layout_file.h"  // kFeetPerInch

// Where a bed is planted: its first plant and its first row half a spacing
// in from its upper left corner, the others at their spacings along and
// across the rows (the rows run along X). The planting data prints these
// places and the plan sheet draws them, from this one arithmetic. No screen
// here.
namespace plot {

// A distance in feet to the nearest tenth, halves away from zero: the
// planting data's places are measured out in the garden, so they are
// rounded, never cut (11.9956 + half a foot is 12.5, not 12).
float NearestTenthFoot(float feet);

// The first plant across and the first row down, feet, as worked out:
// x1 + plantSpacing x 0.0833 / 2 and y1 + rowSpacing x 0.0833 / 2.
struct PlantingStart {
  float firstPlantAcross = 0;
  float firstRowDown = 0;
};
PlantingStart PlantingStartOf(float x1, float y1, float rowSpacingInches, float plantSpacingInches);

// Where a bed is planted, from its stored corners, each to the nearest
// tenth of a foot: the length of its rows (x2 - x1), and the first plant
// and the first row.
//   x 0 to 15, y 0 to 3, 18 inches between rows, 12 within: 15; .5, .7
//   y1 11.9956 with 12-inch rows: the first row at 12.5
struct PlantingPlaces {
  float rowLength = 0;
  float firstPlantAcross = 0;
  float firstRowDown = 0;
};
PlantingPlaces PlantingPlacesOf(float x1, float x2, float y1, float rowSpacingInches, float plantSpacingInches);

}  // namespace plot
