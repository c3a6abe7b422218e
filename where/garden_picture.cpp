#include "where/garden_picture.h"

#include <cmath>
#include <utility>

namespace plot {
namespace {

constexpr double kShortestSide = 35;
constexpr double kLongestSide = 40;
constexpr double kScaleStep = 1.14;

PointF Add(PointF p, PointF q) { return {p.x + q.x, p.y + q.y}; }
PointF Sub(PointF p, PointF q) { return {p.x - q.x, p.y - q.y}; }
PointF Times(PointF p, double f) { return {p.x * f, p.y * f}; }
Pixel Round(PointF p) { return {RoundHalfAway(p.x), RoundHalfAway(p.y)}; }
PixelLine LineOf(PointF from, PointF to) { return {Round(from), Round(to)}; }

}  // namespace

int RoundHalfAway(double value) { return static_cast<int>(std::lround(value)); }

ProportionPair ProportionPairFor(float length, float width) {
  const float r = length / width;
  if (r < 0.8f) return {50, 100};
  if (r > 1.2f) return {100, 50};
  return {40, 40};
}

ProportionPair Swapped(ProportionPair pair) { return {pair.q, pair.p}; }

bool ShowsWidthPictures(float length, float width) {
  const float r = length / width;
  return r < 0.9f || r > 1.2f;
}

GardenPicture LayOutGardenPicture(PointF origin, char label, double angle, ProportionPair pair) {
  const double side1 = 34 * pair.p / pair.q;
  const double side2 = 40;
  // A turn keeps a vector's length, so the lengths of u and v are the sides
  // times the scale. The scale is kept as a count of 1.14 steps so that six
  // steps up and six down come back to exactly the sides it started from.
  int steps = 0;
  auto scale = [&] { return std::pow(kScaleStep, steps); };
  while (side1 * scale() < kShortestSide || side2 * scale() < kShortestSide) ++steps;
  while (side1 * scale() > kLongestSide || side2 * scale() > kLongestSide) --steps;

  GardenPicture g;
  g.scaleSteps = steps;
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  g.u = {c * side1 * scale(), -s * side1 * scale()};
  g.v = {s * side2 * scale(), c * side2 * scale()};
  g.a = origin;
  g.b = Add(g.a, g.u);
  g.c = Add(g.b, g.v);
  g.d = Sub(g.c, g.u);
  g.sides = {LineOf(g.a, g.b), LineOf(g.b, g.c), LineOf(g.c, g.d), LineOf(g.d, g.a)};
  g.label = label;
  g.labelRow = RoundHalfAway(origin.y * 0.125 + 1);
  g.labelColumn = RoundHalfAway(origin.x * 0.125 + 1);
  return g;
}

std::vector<GardenPicture> OrientationPictures(float length, float width) {
  ProportionPair pair = ProportionPairFor(length, width);
  std::vector<GardenPicture> pictures;
  pictures.push_back(LayOutGardenPicture({0, 90}, '1', kUprightAngle, pair));
  pictures.push_back(LayOutGardenPicture({60, 75}, '2', kTurnedAngle, pair));
  if (ShowsWidthPictures(length, width)) {
    pair = Swapped(pair);
    pictures.push_back(LayOutGardenPicture({0, 150}, '3', kUprightAngle, pair));
    pictures.push_back(LayOutGardenPicture({100, 130}, '4', kTurnedAngle, pair));
  }
  return pictures;
}

namespace {

// Four row lines parallel to the side u (a-b), a quarter of v apart.
std::array<PixelLine, 4> RowsAlongU(const GardenPicture& g) {
  std::array<PixelLine, 4> rows;
  for (int k = 1; k <= 4; ++k) {
    const PointF shift = Times(g.v, k / 4.0);
    rows[k - 1] = LineOf(Add(g.a, shift), Add(g.b, shift));
  }
  return rows;
}

// Four row lines parallel to the side v (b-c), a quarter of u apart.
std::array<PixelLine, 4> RowsAlongV(const GardenPicture& g) {
  std::array<PixelLine, 4> rows;
  for (int k = 1; k <= 4; ++k) {
    const PointF shift = Times(g.u, k / 4.0);
    rows[k - 1] = LineOf(Add(g.a, shift), Add(Add(g.a, g.v), shift));
  }
  return rows;
}

}  // namespace

std::array<RowDirectionPicture, 2> RowDirectionPictures(float length, float width, float orientation) {
  ProportionPair pair = ProportionPairFor(length, width);
  const double angle = (orientation == 1 || orientation == 3) ? kUprightAngle : kTurnedAngle;
  // In pictures 3 and 4 the side u is the width and v the length.
  const bool widthAlongU = orientation == 3 || orientation == 4;
  if (widthAlongU) pair = Swapped(pair);

  std::array<RowDirectionPicture, 2> pictures;
  RowDirectionPicture& along = pictures[0];
  along.garden = LayOutGardenPicture({0, 90}, '1', angle, pair);
  along.rows = widthAlongU ? RowsAlongV(along.garden) : RowsAlongU(along.garden);
  RowDirectionPicture& across = pictures[1];
  across.garden = LayOutGardenPicture({60, 90}, '2', angle, pair);
  across.rows = widthAlongU ? RowsAlongU(across.garden) : RowsAlongV(across.garden);
  return pictures;
}

}  // namespace plot
