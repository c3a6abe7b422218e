#include "plottext/planting_data.h"

#include "platform/basic_text.h"
#include "shared/layout_file.h"

namespace plot {
namespace {

constexpr int kTextColumn = 4;

// Lines written as a printer writes them, with a tab that starts a new line
// when the head is already past its column.
class Lines {
 public:
  Lines& Tab(int column) {
    // " 1 " ends before column 4, so the name follows it; " 10 " ends past it, so a new line
    // starts. The resize below therefore only pads and never cuts text.
    if (Column() > column) lines_.emplace_back();
    Current().resize(static_cast<std::size_t>(column - 1), ' ');
    return *this;
  }
  Lines& Put(const std::string& text) {
    Current() += text;
    return *this;
  }
  void End() { lines_.emplace_back(); }
  std::vector<std::string> Take() {
    // The last End leaves an empty line open, which is dropped here.
    if (!lines_.empty() && lines_.back().empty()) lines_.pop_back();
    return std::move(lines_);
  }

 private:
  std::string& Current() {
    if (lines_.empty()) lines_.emplace_back();
    return lines_.back();
  }
  int Column() { return static_cast<int>(Current().size()) + 1; }
  std::vector<std::string> lines_;
};

}  // namespace

// A hand-placed bed keeps its corners as typed, so its extent is taken left
// to right and top to bottom whatever their order.
PlantingPlaces PlantingPlacesOf(const PlotBed& bed) {
  const BedExtent extent = ExtentOf(bed.x1, bed.x2, bed.y1, bed.y2);
  return PlantingPlacesOf(extent.left, extent.right, extent.top, bed.rowSpacing, bed.plantSpacing);
}

std::vector<std::string> PlantingDataLines(const PlantingBed& bed, int number, PlantingOutput output) {
  const bool screen = output == PlantingOutput::Screen;
  const PlotBed& p = bed.plot;
  const PlantingPlaces places = PlantingPlacesOf(p);

  Lines out;
  out.Put(NumberText(static_cast<float>(number))).Tab(kTextColumn).Put(bed.name + ": ");
  out.Put(NumberText(p.rows) + " rows, " + NumberText(places.rowLength) + (screen ? " feet long" : "feet long")).End();
  out.Tab(kTextColumn)
      .Put("First row at foot " + NumberText(places.firstPlantAcross) + ", " + NumberText(places.firstRowDown))
      .End();
  out.Tab(kTextColumn).Put(NumberText(p.rowSpacing) + (screen ? " INCH btwn rows, " : " inch btwn rows, "));
  out.Put(NumberText(p.plantSpacing) + " btwn plants").End();
  out.Tab(kTextColumn).Put("Plant at depth of " + NumberText(bed.plantingDepth) + " inches").End();
  out.Tab(kTextColumn).Put(NumberText(bed.unitsToPlant) + " " + bed.units + " are needed for planting").End();
  return out.Take();
}

}  // namespace plot
