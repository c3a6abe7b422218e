#include "where/garden_picture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace plot {
namespace {

double Length(PointF p) { return std::hypot(p.x, p.y); }

TEST(GardenPicture, RoundsHalvesAwayFromZero) {
  const struct {
    double value;
    int rounded;
  } cases[] = {{2.5, 3}, {-2.5, -3}, {8.5, 9}, {12.25, 12}, {72.6, 73}, {-0.4, 0}, {0.0135, 0}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfAway(c.value), c.rounded) << c.value;
}

TEST(GardenPicture, ProportionPairAndWhichPicturesShow) {
  const struct {
    float length, width;
    ProportionPair pair;
    bool widthPictures;
  } cases[] = {
      {30, 30, {40, 40}, false},  {20, 40, {50, 100}, true},
      {50, 40, {100, 50}, true},  {4, 5, {40, 40}, true},  // r = 0.8: square pair, yet below 0.9
      {17, 20, {40, 40}, true},                            // r = 0.85
      {9, 10, {40, 40}, false},                            // r = 0.9
      {6, 5, {40, 40}, false},                             // r = 1.2
      {-20, 40, {50, 100}, true},                          // a negative length is drawn like any other
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProportionPairFor(c.length, c.width), c.pair) << c.length << "x" << c.width;
    EXPECT_EQ(ShowsWidthPictures(c.length, c.width), c.widthPictures) << c.length << "x" << c.width;
  }
}

TEST(GardenPicture, NarrowGardenPictureOneIsSeventeenByFortyUnscaled) {
  // 20 x 40: pair (50, 100), sides 17 and 40; the scaling grows the vectors
  // six times and shrinks them six times, which leaves them as they were.
  const GardenPicture g = LayOutGardenPicture({0, 90}, '1', kUprightAngle, ProportionPairFor(20, 40));
  EXPECT_EQ(g.scaleSteps, 0);
  EXPECT_NEAR(Length(g.u), 17, 1e-9);
  EXPECT_NEAR(Length(g.v), 40, 1e-9);
  EXPECT_EQ(g.sides[0], (PixelLine{{0, 90}, {0, 73}}));
  EXPECT_EQ(g.sides[1], (PixelLine{{0, 73}, {40, 73}}));
  EXPECT_EQ(g.sides[2], (PixelLine{{40, 73}, {40, 90}}));
  EXPECT_EQ(g.sides[3], (PixelLine{{40, 90}, {0, 90}}));
  EXPECT_EQ(g.labelRow, 12);
  EXPECT_EQ(g.labelColumn, 1);
}

TEST(GardenPicture, ScalingBringsBothSidesBetween35And40WhenItCan) {
  const struct {
    ProportionPair pair;
    int steps;
    double lengthU, lengthV;
  } cases[] = {
      {{40, 40}, 0, 34, 40},                                            // up once to 38.8 x 45.6, down once again
      {{50, 100}, 0, 17, 40},                                           // up six times, down six times
      {{100, 50}, -5, 68 / std::pow(1.14, 5), 40 / std::pow(1.14, 5)},  // 35.3 x 20.8
  };
  for (const auto& c : cases) {
    const GardenPicture g = LayOutGardenPicture({0, 90}, '1', kTurnedAngle, c.pair);
    EXPECT_EQ(g.scaleSteps, c.steps) << c.pair.p;
    EXPECT_NEAR(Length(g.u), c.lengthU, 1e-9) << c.pair.p;
    EXPECT_NEAR(Length(g.v), c.lengthV, 1e-9) << c.pair.p;
  }
}

TEST(GardenPicture, CornersFollowTheVectors) {
  const GardenPicture g = LayOutGardenPicture({60, 75}, '2', kTurnedAngle, {40, 40});
  // Turned by 45 degrees: u goes up and right, v down and right.
  EXPECT_GT(g.u.x, 0);
  EXPECT_LT(g.u.y, 0);
  EXPECT_GT(g.v.x, 0);
  EXPECT_GT(g.v.y, 0);
  EXPECT_EQ(g.sides[0].from, (Pixel{60, 75}));
  EXPECT_EQ(g.sides[0].to, (Pixel{84, 51}));   // b = (84.05, 50.97)
  EXPECT_EQ(g.sides[1].to, (Pixel{112, 79}));  // c = (112.32, 79.26)
  EXPECT_EQ(g.sides[2].to, (Pixel{88, 103}));  // d = (88.27, 103.30)
  EXPECT_EQ(g.sides[3].to, (Pixel{60, 75}));
}

TEST(GardenPicture, OrientationScreenPicturesAndLabelCells) {
  const std::vector<GardenPicture> square = OrientationPictures(30, 30);
  ASSERT_EQ(square.size(), 2u);
  const std::vector<GardenPicture> narrow = OrientationPictures(20, 40);
  ASSERT_EQ(narrow.size(), 4u);
  const struct {
    char label;
    int row, column;
    Pixel origin;
  } expected[] = {{'1', 12, 1, {0, 90}}, {'2', 10, 9, {60, 75}}, {'3', 20, 1, {0, 150}}, {'4', 17, 14, {100, 130}}};
  for (std::size_t i = 0; i < narrow.size(); ++i) {
    EXPECT_EQ(narrow[i].label, expected[i].label);
    EXPECT_EQ(narrow[i].labelRow, expected[i].row) << expected[i].label;
    EXPECT_EQ(narrow[i].labelColumn, expected[i].column) << expected[i].label;
    EXPECT_EQ(narrow[i].sides[0].from, expected[i].origin) << expected[i].label;
  }
  // Pictures 3 and 4 use the swapped pair: for 20 x 40 the side along u is
  // the long one.
  EXPECT_NEAR(Length(narrow[0].u), 17, 1e-9);
  EXPECT_NEAR(Length(narrow[2].u), 68 / std::pow(1.14, 5), 1e-9);
  EXPECT_NEAR(Length(narrow[2].v), 40 / std::pow(1.14, 5), 1e-9);
  EXPECT_EQ(narrow[2].sides[1], (PixelLine{{0, 115}, {21, 115}}));
}

TEST(GardenPicture, RowDirectionPicturesAndTheirRowLines) {
  // Orientation 1 of a square garden: u points up (34), v right (40).
  const auto upright = RowDirectionPictures(30, 30, 1);
  const RowDirectionPicture& along = upright[0];
  EXPECT_EQ(along.garden.label, '1');
  EXPECT_EQ(along.garden.labelRow, 12);
  EXPECT_EQ(along.garden.labelColumn, 1);
  // Lines parallel to u at a quarter, a half, three quarters and all of v.
  for (int k = 0; k < 4; ++k) {
    const int x = 10 * (k + 1);
    EXPECT_EQ(along.rows[k].from, (Pixel{x, 90})) << k;
    EXPECT_EQ(along.rows[k].to, (Pixel{x, 56})) << k;
  }
  // The last one lies on the side c-d.
  EXPECT_EQ(along.rows[3].from, along.garden.sides[2].to);
  EXPECT_EQ(along.rows[3].to, along.garden.sides[2].from);

  const RowDirectionPicture& across = upright[1];
  EXPECT_EQ(across.garden.label, '2');
  EXPECT_EQ(across.garden.labelRow, 12);
  EXPECT_EQ(across.garden.labelColumn, 9);
  // Lines parallel to v, stepping a quarter of u (8.5 pixels) up each time.
  const int ys[] = {82, 73, 65, 56};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(across.rows[k].from, (Pixel{60, ys[k]})) << k;
    EXPECT_EQ(across.rows[k].to, (Pixel{100, ys[k]})) << k;
  }
  // The last one lies on the side b-c.
  EXPECT_EQ(across.rows[3], across.garden.sides[1]);

  // Orientations 3 and 4 swap the pair; 2 and 4 are turned.
  const auto swapped = RowDirectionPictures(20, 40, 3);
  EXPECT_NEAR(Length(swapped[0].garden.u), 68 / std::pow(1.14, 5), 1e-9);
  EXPECT_NEAR(swapped[0].garden.u.x, 0, 0.1);
  const auto turned = RowDirectionPictures(20, 40, 2);
  EXPECT_NEAR(Length(turned[0].garden.u), 17, 1e-9);
  EXPECT_NEAR(turned[0].garden.u.x, -turned[0].garden.u.y, 0.05);
}

// The drawings are to proportion, so rows along the garden's shorter side
// are drawn shorter than rows along its longer side. Picture 1 shows rows
// along the length ("1" is stored as that), picture 2 along the width,
// whichever side each orientation draws north-south.
TEST(GardenPicture, PictureOneDrawsRowsAlongTheLengthInEveryOrientation) {
  const struct { float length, width; } gardens[] = {{20, 40}, {50, 20}};
  auto rowLength = [](const RowDirectionPicture& p) {
    const PixelLine& row = p.rows[1];
    return std::hypot(row.to.x - row.from.x, row.to.y - row.from.y);
  };
  for (const auto& garden : gardens) {
    for (int orientation = 1; orientation <= 4; ++orientation) {
      const auto pictures = RowDirectionPictures(garden.length, garden.width, static_cast<float>(orientation));
      const double alongLength = rowLength(pictures[0]);
      const double alongWidth = rowLength(pictures[1]);
      if (garden.length < garden.width) {
        EXPECT_LT(alongLength, alongWidth) << garden.length << "x" << garden.width << " orientation " << orientation;
      } else {
        EXPECT_GT(alongLength, alongWidth) << garden.length << "x" << garden.width << " orientation " << orientation;
      }
    }
  }
}

}  // namespace
}  // namespace plot
