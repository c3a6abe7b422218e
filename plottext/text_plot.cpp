#include "plottext/text_plot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/basic_text.h"
#include "platform/error_codes.h"
#include "shared/layout_file.h"
#include "shared/row_text.h"

namespace plot {
namespace {

constexpr int kLargestCount = std::numeric_limits<int16_t>::max();
constexpr int kLabelEvery = 5;

// "Rounded": halves away from zero.
int Rounded(float value) { return static_cast<int>(std::lround(value)); }

// The number text without its sign position and trailing blank.
std::string Digits(float value) { return NumberString(value).substr(1); }

std::string RightAligned(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

bool Deleted(const PlotBed& bed) { return LeftEdgeMarksDeleted(bed.x1); }

// The row text of a bed w columns wide: its number, then a "+" for each
// plant position, cut to the bed's rounded width when longer than it and
// padded while shorter, then made exactly `cells` characters long.
std::string RowText(int number, float w, float plantColumns, int cells) {
  std::string text = NumberString(static_cast<float>(number));
  if (w >= 3) {
    if (plantColumns < 2) {
      for (float j = 1; j <= w - 2; ++j) text += '+';
    } else {
      const std::string gap(static_cast<std::size_t>(std::max(0, Rounded(plantColumns - 1))), ' ');
      for (float position = 1; position <= w - 2; position += plantColumns) text += gap + "+";
    }
  }
  if (static_cast<float>(text.size()) > w) text.resize(static_cast<std::size_t>(std::max(0, Rounded(w))));
  while (static_cast<float>(text.size()) < w) text += ' ';
  text.resize(static_cast<std::size_t>(std::max(0, cells)), ' ');
  return text;
}

}  // namespace

float TrimForDisplay(float value) {
  std::string text = NumberString(value);
  if (text.size() < 3) return value;
  const std::size_t point = text.find('.');
  if (point != std::string::npos && point + 2 < text.size()) text.resize(point + 2);
  if (text.size() > 4) text.resize(4);
  return TextToNumber(text);
}

PlotBed CornersTrimmedForDisplay(PlotBed bed) {
  for (float* corner : {&bed.x1, &bed.x2, &bed.y1, &bed.y2}) *corner = TrimForDisplay(*corner);
  return bed;
}

bool OutputWidthAllowed(float width) {
  if (width < kNarrowestOutput || width > kWidestOutput) return false;
  return std::fmod(width, 5.0f) == 0;
}

bool SpreadOver(float extentFeet, float typedFeet, int unit, int* total) {
  if (typedFeet == 0) return false;
  const double k = std::floor(static_cast<double>(extentFeet) / static_cast<double>(typedFeet) + 0.9);
  if (!(k > 0) || k * unit > kLargestCount) return false;
  *total = unit * static_cast<int>(k);
  return true;
}

int ComputeScale(std::span<const PlotBed> beds, float gardenX, float gardenY, int outputWidth, int totalColumns,
                 int totalLines, PlotScale* scale) {
  PlotScale s;
  s.outputWidth = outputWidth;
  s.plotColumns = outputWidth - kMarginColumns;
  if (gardenX == 0 || gardenY == 0 || s.plotColumns <= 0) return kErrDivisionByZero;

  float smallestWidth = std::numeric_limits<float>::max();
  float smallestDepth = std::numeric_limits<float>::max();
  for (const PlotBed& bed : beds) {
    if (Deleted(bed)) continue;
    smallestWidth = std::min(smallestWidth, bed.x2 - bed.x1);
    smallestDepth = std::min(smallestDepth, bed.y2 - bed.y1);
  }
  if (!(smallestWidth > 0)) smallestWidth = 1;
  if (!(smallestDepth > 0)) smallestDepth = 0.5f;

  float linesPerFoot = static_cast<float>(totalLines) / gardenY;
  while (smallestDepth * linesPerFoot < 1) {
    totalLines += kPageLines;
    if (totalLines > kLargestCount) return kErrOverflow;
    linesPerFoot = static_cast<float>(totalLines) / gardenY;
  }
  float colsPerFoot = static_cast<float>(totalColumns) / gardenX;
  while (smallestWidth * colsPerFoot < 2) {
    totalColumns += s.plotColumns;
    if (totalColumns > kLargestCount) return kErrOverflow;
    colsPerFoot = static_cast<float>(totalColumns) / gardenX;
  }
  s.totalColumns = totalColumns;
  s.totalLines = totalLines;
  s.colsPerFoot = TrimForDisplay(colsPerFoot);
  s.linesPerFoot = TrimForDisplay(linesPerFoot);
  if (s.colsPerFoot == 0 || s.linesPerFoot == 0) return kErrDivisionByZero;

  s.feetPerTickAcross = TrimForDisplay(5 / s.colsPerFoot);
  s.feetPerTickDown = TrimForDisplay(5 / s.linesPerFoot);
  s.feetPerSection = static_cast<float>(s.plotColumns) / s.colsPerFoot;
  s.gardenLines = gardenY * s.linesPerFoot;
  s.sectionCount =
      static_cast<int>(std::floor(static_cast<float>(s.totalColumns) / static_cast<float>(s.plotColumns) + 0.9f));
  s.pageCount = static_cast<int>(std::floor(s.gardenLines / kPageLines + 0.8f));
  for (int i = 0; i < s.plotColumns / kLabelEvery; ++i) s.ruler += "+----";
  *scale = s;
  return kOk;
}

float SectionFeet(const PlotScale& scale, int section) {
  float feet = 0;
  for (int s = 1; s < section; ++s) feet += scale.feetPerSection;
  return feet;
}

std::array<std::string, 2> SectionHeader(const PlotScale& scale, float sectionFeet) {
  // A label is its starting value plus whole ticks, not a running sum,
  // whose rounding would show 45.09999 (cut to 45) for 11 ticks of 4.1.
  std::string labels = " ";
  float from = sectionFeet;
  int ticks = 0;
  for (int j = 0; j < scale.plotColumns / kLabelEvery; ++j, ++ticks) {
    std::string text = Digits(from + static_cast<float>(ticks) * scale.feetPerTickAcross);
    if (text.size() > 4) {
      // The label and the ones after it go on from the value of its first
      // four characters.
      from = TextToNumber(text.substr(0, 4));
      ticks = 0;
      text = Digits(from);
    }
    labels += RightAligned(text, kLabelEvery);
  }
  return {labels, NumberString(0) + "  " + scale.ruler};
}

PageLines BlankPage(const PlotScale& scale, float* labelFeet) {
  PageLines lines;
  const std::string plot(static_cast<std::size_t>(scale.plotColumns), ' ');
  for (int line = 1; line <= kPageLines; ++line) {
    std::string margin = "    I";
    if (line % kLabelEvery == 0) {
      *labelFeet += scale.feetPerTickDown;
      margin = RightAligned(Digits(*labelFeet).substr(0, 4), 4) + "+";
    }
    lines[static_cast<std::size_t>(line - 1)] = margin + plot;
  }
  return lines;
}

void DrawBed(const PlotBed& bed, int number, const PlotScale& scale, float sectionFeet, int page, PageLines* lines) {
  const float top = static_cast<float>((page - 1) * kPageLines + 1);
  const float left = sectionFeet * scale.colsPerFoot;
  const float plotColumns = static_cast<float>(scale.plotColumns);

  float c1 = bed.x1 * scale.colsPerFoot + 1;
  float c2 = bed.x2 * scale.colsPerFoot + 1;
  float l1 = bed.y1 * scale.linesPerFoot + 1;
  float l2 = bed.y2 * scale.linesPerFoot + 1;
  if (c2 < left || c1 > left + plotColumns || l2 < top || l1 > top + kPageLines) return;

  l1 = std::max(std::max(l1, top) - top + 1, 1.0f);
  l2 = std::min(l2, top + kPageLines) - top + 1;
  if (l2 > kPageLines - 1) l2 = kPageLines;

  // Foot f of the section lies on plot column f x colsPerFoot + 1, and a bed
  // covers one column per foot of its width: from the column after its left
  // edge's to its right edge's. The first plot column always stays blank.
  c1 = std::max(std::max(c1, left) - left + 1, 2.0f);
  c2 = std::min(std::min(c2, left + plotColumns) - left, plotColumns);
  if (c2 < c1) c2 = c1;
  const float w = c2 - c1 + 1;

  // The row text fills the cells from the rounded first column to the
  // rounded last one, so a page line keeps its width at any scale.
  const int firstCell = Rounded(c1 - 1);      // cells kept before the row text
  const int afterCell = Rounded(c2 + 1) - 1;  // cells before the ones kept after it
  const std::string text =
      RowText(number, w, bed.plantSpacing * kFeetPerInch * scale.colsPerFoot, afterCell - firstCell);

  float rowStep = bed.rowSpacing * kFeetPerInch * scale.linesPerFoot;
  if (rowStep < 2) rowStep = 1;
  int count = 1;
  for (float k = l1 + rowStep / 2; k <= l2 && count <= bed.rows; k += rowStep, ++count) {
    const int line = static_cast<int>(std::floor(k + 0.5f));  // halves upward
    PlaceText(&(*lines)[static_cast<std::size_t>(line - 1)], kMarginColumns + firstCell + 1, text);
  }
}

bool DrawBeds(std::span<const PlotBed> beds, const PlotScale& scale, float sectionFeet, int page, PageLines* lines,
              const std::function<bool()>& keyPressed) {
  for (std::size_t i = 0; i < beds.size(); ++i) {
    DrawBed(beds[i], static_cast<int>(i + 1), scale, sectionFeet, page, lines);
    if (keyPressed()) return false;
  }
  return true;
}

PageLines PlotPage(std::span<const PlotBed> beds, const PlotScale& scale, float sectionFeet, int page,
                   float* labelFeet) {
  PageLines lines = BlankPage(scale, labelFeet);
  DrawBeds(beds, scale, sectionFeet, page, &lines, [] { return false; });
  return lines;
}

std::vector<std::string> WholeTextPlot(std::span<const PlotBed> beds, const PlotScale& scale) {
  std::vector<std::string> out;
  float sectionFeet = 0;
  for (int section = 1; section <= scale.sectionCount; ++section) {
    for (const std::string& line : SectionHeader(scale, sectionFeet)) out.push_back(line);
    float labelFeet = 0;
    for (int page = 1; page <= scale.pageCount; ++page)
      for (const std::string& line : PlotPage(beds, scale, sectionFeet, page, &labelFeet)) out.push_back(line);
    sectionFeet += scale.feetPerSection;
  }
  return out;
}

}  // namespace plot
