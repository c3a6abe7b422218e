#pragma once

#include <string>
#include <vector>

#include "plottext/text_plot.h"

// The planting data: bed by bed, how many rows of what length, where the
// first row and the first plant go, the spacings, the depth and how many
// units to buy. The bed numbers are those of the text plot. Nothing here
// touches the screen or the printer.
namespace plot {

// A bed of the layout with what the chosen-vegetable file and the
// planting-dimensions chart say of its vegetable.
struct PlantingBed {
  std::string name;
  PlotBed plot;             // corners as the layout file holds them
  float unitsToPlant = 0;   // 0 when the vegetable is not chosen
  float plantingDepth = 0;  // inches; 0 when the vegetable is not in the chart
  std::string units;
};

enum class PlantingOutput { Printer, Screen };

// A distance in feet to the nearest tenth, halves away from zero: the
// planting data's places are measured out in the garden, so they are
// rounded, never cut (11.9956 + half a foot is 12.5, not 12).
float NearestTenthFoot(float feet);

// Where a bed is planted, from its stored corners, each to the nearest
// tenth of a foot: the length of its rows (x2 - x1), and the first plant
// and the first row, half a spacing in from the upper left corner.
//   x 0 to 15, y 0 to 3, 18 inches between rows, 12 within: 15; .5, .7
//   y1 11.9956 with 12-inch rows: the first row at 12.5
struct PlantingPlaces {
  float rowLength = 0;
  float firstPlantAcross = 0;
  float firstRowDown = 0;
};
PlantingPlaces PlantingPlacesOf(const PlotBed& bed);

// The lines of one bed as they are printed, without the empty line that
// follows them on the screen. Every line but the first starts at column 4;
// the first is the bed's number, and for a number of 10 or more (whose text
// reaches past column 4) the name goes on at column 4 of the next line:
//    1 BEANS:  2  rows,  15  feet long
//      First row at foot  .5 ,  .7
//      18  INCH btwn rows,  12  btwn plants
//      Plant at depth of  1  inches
//      2 LB are needed for planting
std::vector<std::string> PlantingDataLines(const PlantingBed& bed, int number, PlantingOutput output);

}  // namespace plot
