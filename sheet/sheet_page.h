#pragma once

#include <cairo.h>

#include <string>

#include "sheet/sheet_content.h"

// The plan sheet drawn on one page with cairo: the title, the plan to scale
// with its foot scales and north, the beds with their rows, plant marks and
// numbers, the warnings, and the table of beds with their planting data and
// dates. The page is laid out in points (1/72 inch).
namespace plot {

enum class Paper { Letter, A4 };

struct PageSize {
  double width = 0;   // points
  double height = 0;  // points
};
PageSize PaperSize(Paper paper);

struct SheetOptions {
  Paper paper = Paper::Letter;
  std::string printedOn;  // "5 Mar 2026"
};

// Draws the whole sheet on a page of the paper's size (the context's user
// space in points, its surface blank).
void DrawSheet(cairo_t* cr, const SheetContent& content, const SheetOptions& options);

// The north on the plan, in degrees clockwise from the page's up, as the
// garden's orientation picture says: pictures 1 and 3 have sides running
// north-south, the first side of the picture (the length in 1 and 2, the
// width in 3 and 4) pointing north, or north-east in the pictures turned by
// 45 degrees (2 and 4). That side's direction on the plan is taken as the
// page's up where it runs down the plan, and the page's right where it runs
// across. False when the orientation is not one of the four pictures.
bool NorthOnPlan(const GardenDescription& description, double* degrees);

// The step between labelled ticks of a foot scale: the least of 1, 2, 5,
// 10, 20, 50, 100, ... feet that puts labels at least minGap points apart.
double ScaleStep(double pointsPerFoot, double minGap);

}  // namespace plot
