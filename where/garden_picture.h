#pragma once

#include <array>
#include <vector>

// The little drawings of the garden on the orientation and row-direction
// screens (320x200 pixels, x to the right, y downwards; text cells of the
// 40-column screen are 8x8 pixels, rows and columns 1-based). Plain
// geometry, no screen: the module draws what these functions lay out.
namespace plot {

struct PointF {
  double x = 0;
  double y = 0;
};

struct Pixel {
  int x = 0;
  int y = 0;
  bool operator==(const Pixel&) const = default;
};

struct PixelLine {
  Pixel from, to;
  bool operator==(const PixelLine&) const = default;
};

// The proportion pair (p, q): the side drawn along the first vector is
// 34 * p / q pixels before scaling, the other 40.
struct ProportionPair {
  double p = 40;
  double q = 40;
  bool operator==(const ProportionPair&) const = default;
};

// (40, 40) for a nearly square garden, (50, 100) when length / width is
// below 0.8, (100, 50) when it is above 1.2. The ratio is taken in single
// precision, as the old machine did.
ProportionPair ProportionPairFor(float length, float width);
ProportionPair Swapped(ProportionPair pair);

// Pictures 3 and 4 (the garden drawn with its width north-south) are shown
// unless length / width lies in 0.9 to 1.2. From 0.8 to 0.9 they are drawn
// with the square pair and look like 1 and 2, kept as the original behaves.
bool ShowsWidthPictures(float length, float width);

inline constexpr double kUprightAngle = 1.57;  // radians: sides north-south and east-west
inline constexpr double kTurnedAngle = 0.785;  // the same turned by 45 degrees

// Rounds halves away from zero, as the old machine's drawing and text
// positions did.
int RoundHalfAway(double value);

// One garden picture laid out at its origin.
struct GardenPicture {
  PointF a, b, c, d;               // corners: a = origin, b = a + u, c = b + v, d = c - u
  PointF u, v;                     // the two side vectors after scaling
  int scaleSteps = 0;              // how many times the vectors were multiplied by 1.14 (negative: divided)
  std::array<PixelLine, 4> sides;  // a-b, b-c, c-d, d-a, rounded
  int labelRow = 0;                // text cell of the label
  int labelColumn = 0;
  char label = ' ';
};

// Lays out a picture: sides s1 = 34 * p / q and s2 = 40, vectors
// u = (cos a * s1, -sin a * s1) and v = (sin a * s2, cos a * s2), grown by
// 1.14 while either is shorter than 35, then shrunk by 1.14 while either is
// longer than 40; the label at text row y0 / 8 + 1 and column x0 / 8 + 1.
GardenPicture LayOutGardenPicture(PointF origin, char label, double angle, ProportionPair pair);

// The pictures of the orientation screen: 1 and 2, and 3 and 4 (with the
// pair swapped) unless the garden is nearly square.
std::vector<GardenPicture> OrientationPictures(float length, float width);

// The two pictures of the row-direction screen for the chosen orientation,
// with four row lines each: picture 1 shows rows along the garden's length
// and picture 2 rows along its width. The length is the side u in
// orientations 1 and 2 and the side v in 3 and 4.
struct RowDirectionPicture {
  GardenPicture garden;
  std::array<PixelLine, 4> rows;
};
std::array<RowDirectionPicture, 2> RowDirectionPictures(float length, float width, float orientation);

}  // namespace plot
