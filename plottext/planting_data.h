#pragma once

#include <string>
#include <vector>

#include "plottext/text_plot.h"
#include "shared/planting_places.h"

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

// Where a bed of the plot is planted (shared/planting_places.h), from its
// stored corners and spacings.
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
