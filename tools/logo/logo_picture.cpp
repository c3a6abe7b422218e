#include "tools/logo/logo_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

#include "platform/console.h"
#include "platform/font8x8.h"
#include "platform/host/headless.h"
#include "platform/picture.h"

namespace plot::logo {
namespace {

// Palette 0 as START shows it.
constexpr int kSky = 0;  // the background, blue
constexpr int kGreen = 1;
constexpr int kRed = 2;
constexpr int kBrown = 3;

constexpr int kWidth = kGraphicsWidth;

int Round(double v) { return static_cast<int>(std::lround(v)); }

// --- drawing helpers ------------------------------------------------------------

void Span(Console& c, int y, int x1, int x2, int colour) {
  if (y < 0 || y >= kPromptTopPixel) return;
  x1 = std::max(x1, 0);
  x2 = std::min(x2, kWidth - 1);
  if (x1 <= x2) c.Line(x1, y, x2, y, colour);
}

void FillEllipse(Console& c, double cx, double cy, double rx, double ry, int colour) {
  if (rx < 0.5 || ry < 0.5) {
    c.Pset(Round(cx), Round(cy), colour);
    return;
  }
  for (int y = Round(cy - ry); y <= Round(cy + ry); ++y) {
    const double t = (y - cy) / ry;
    if (t * t > 1) continue;
    const double half = rx * std::sqrt(1 - t * t);
    Span(c, y, Round(cx - half), Round(cx + half), colour);
  }
}

// A line of the given thickness (pixels across, drawn as parallel lines).
void ThickLine(Console& c, double x1, double y1, double x2, double y2, int thickness, int colour) {
  const bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
  for (int i = 0; i < thickness; ++i) {
    const double d = i - (thickness - 1) / 2.0;
    if (steep) c.Line(Round(x1 + d), Round(y1), Round(x2 + d), Round(y2), colour);
    else c.Line(Round(x1), Round(y1 + d), Round(x2), Round(y2 + d), colour);
  }
}

// Text in the machine's 8x8 characters, each pixel drawn as a sx by sy block.
void BigText(Console& c, std::string_view text, int x, int y, int sx, int sy, int colour) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const uint8_t* glyph = Glyph8x8(static_cast<uint8_t>(text[i]));
    for (int row = 0; row < 8; ++row)
      for (int column = 0; column < 8; ++column)
        if (glyph[row] & (0x80 >> column)) {
          const int px = x + (static_cast<int>(i) * 8 + column) * sx, py = y + row * sy;
          c.BoxFill(px, py, px + sx - 1, py + sy - 1, colour);
        }
  }
}

// --- the scene ----------------------------------------------------------------------

constexpr double kPi = std::numbers::pi;

// The sun rises behind the hills on the right.
constexpr double kSunX = 250, kSunY = 80, kSunRadius = 19;

void DrawSun(Console& c) {
  constexpr int kRays = 20;
  for (int i = 0; i < kRays; ++i) {
    const double a = 2 * kPi * (i + 0.5) / kRays;
    const double inner = kSunRadius + 5, outer = kSunRadius + (i % 2 ? 12 : 21);
    ThickLine(c, kSunX + inner * std::cos(a), kSunY - inner * std::sin(a), kSunX + outer * std::cos(a),
              kSunY - outer * std::sin(a), i % 2 ? 1 : 2, kBrown);
  }
  FillEllipse(c, kSunX, kSunY, kSunRadius, kSunRadius, kBrown);
}

// A few birds, each two short wing strokes.
void DrawBirds(Console& c) {
  constexpr int kBirds[][3] = {{70, 52, 4}, {86, 46, 3}, {98, 56, 3}, {170, 50, 2}};
  for (const auto& b : kBirds) {
    const int x = b[0], y = b[1], w = b[2];
    c.Line(x - w, y - w / 2, x, y, kBrown);
    c.Line(x, y, x + w, y - w / 2, kBrown);
  }
}

void DrawTitle(Console& c) {
  constexpr std::string_view kTitle = "The Plot Planner";
  constexpr int kScaleX = 2, kScaleY = 3;
  // The glyphs are lit in columns 1-5 of their cells; centre what is lit.
  const int width = static_cast<int>(kTitle.size()) * 8 * kScaleX;
  const int x = (kWidth - width) / 2 + kScaleX;
  constexpr int y = 12;
  // Bold: each layer drawn twice a pixel apart; a red shadow below right.
  for (int dx : {2, 3}) BigText(c, kTitle, x + dx - 1, y + 2, kScaleX, kScaleY, kRed);
  for (int dx : {0, 1}) BigText(c, kTitle, x + dx - 1, y, kScaleX, kScaleY, kBrown);
}

double FarHillTop(int x) { return 76 + 5 * std::sin(x * 0.031 + 0.5) + 4 * std::sin(x * 0.077 + 2.0); }
double NearHillTop(int x) { return 93 + 6 * std::sin(x * 0.024 + 3.6) + 3 * std::sin(x * 0.083); }

constexpr int kGrassTop = 113;  // the strip of grass along the fence
constexpr int kFieldTop = 120;
constexpr int kFieldBottom = 190;

void DrawHills(Console& c) {
  // Far hills in a half tone of green and sky, near ones solid green.
  for (int x = 0; x < kWidth; ++x) {
    for (int y = Round(FarHillTop(x)); y < kGrassTop; ++y) c.Pset(x, y, ((x + y) & 1) ? kGreen : kSky);
    c.Line(x, Round(NearHillTop(x)), x, kFieldTop - 1, kGreen);
  }
}

void DrawBarn(Console& c) {
  constexpr int left = 22, right = 58;
  const int base = Round(NearHillTop(40)) + 8;
  const int eaves = base - 18;
  // Walls, then a gambrel roof as two slopes on each side.
  c.BoxFill(left, eaves, right, base, kRed);
  const int mid = (left + right) / 2;
  for (int y = eaves - 14; y < eaves; ++y) {
    const int depth = y - (eaves - 14);  // 0 at the ridge
    const int half = depth < 6 ? 6 + depth * 2 : 18 + (depth - 6) / 2 + 1;
    Span(c, y, mid - half, mid + half, kRed);
  }
  // Trim: roof edge, door with its cross brace, hayloft door.
  c.Line(left - 1, eaves, right + 1, eaves, kBrown);
  c.BoxOutline(mid - 6, base - 12, mid + 6, base, kBrown);
  c.Line(mid - 6, base - 12, mid + 6, base, kBrown);
  c.Line(mid + 6, base - 12, mid - 6, base, kBrown);
  c.BoxOutline(mid - 3, eaves - 9, mid + 3, eaves - 4, kBrown);
  // Silo with a domed top.
  constexpr int siloLeft = 61, siloRight = 69;
  c.BoxFill(siloLeft, eaves - 12, siloRight, base, kRed);
  FillEllipse(c, (siloLeft + siloRight) / 2.0, eaves - 12, 4.5, 4, kBrown);
  for (int y = eaves - 6; y < base; y += 5) c.Line(siloLeft, y, siloRight, y, kBrown);
}

void DrawFence(Console& c) {
  for (int y = kGrassTop; y < kFieldTop; ++y) Span(c, y, 0, kWidth - 1, kGreen);
  constexpr int postTop = 99, postBottom = 117;
  for (int x = 6; x < kWidth; x += 22) {
    c.BoxFill(x, postTop, x + 2, postBottom, kBrown);
    c.Pset(x + 1, postTop - 1, kBrown);
  }
  for (int y : {102, 103, 109, 110}) Span(c, y, 0, kWidth - 1, kBrown);
}

// --- the garden in perspective -----------------------------------------------------
//
// Rows run away from the viewer towards a vanishing point above the fence.
// A point at ground depth z (1 at the bottom of the field) is drawn at
// y = kVanishY + (kFieldBottom - kVanishY) / z, and lengths across shrink as 1/z.
constexpr double kVanishX = 160, kVanishY = 92;
constexpr double kRowSpacing = 50;  // pixels between rows at the bottom

double DepthScale(double y) { return (y - kVanishY) / (kFieldBottom - kVanishY); }

void DrawField(Console& c) {
  for (int y = kFieldTop; y <= kFieldBottom; ++y) {
    Span(c, y, 0, kWidth - 1, kBrown);
    // Furrows between the rows, wider nearer the viewer.
    const double s = DepthScale(y);
    const int half = std::max(0, Round(2.5 * s) - 1);
    for (int k = -8; k <= 8; ++k) {
      const int x = Round(kVanishX + k * kRowSpacing * s);
      Span(c, y, x - half, x + half, kRed);
    }
  }
}

enum class Crop : int { Corn = 0, Tomato = 1, Lettuce = 2, Carrot = 3, Beet = 4 };
constexpr Crop kCropOrder[] = {Crop::Lettuce, Crop::Corn, Crop::Beet, Crop::Tomato, Crop::Carrot};

void DrawPlant(Console& c, Crop crop, double x, double y, double s) {
  switch (crop) {
    case Crop::Corn: {
      const double h = 24 * s;
      ThickLine(c, x, y, x, y - h, s > 0.6 ? 2 : 1, kGreen);
      for (int i = 1; i <= 3; ++i) {
        const double ly = y - h * i / 4.0, side = i % 2 ? 1 : -1;
        c.Line(Round(x), Round(ly), Round(x + side * 6 * s), Round(ly - 4 * s), kGreen);
        c.Line(Round(x + side * 6 * s), Round(ly - 4 * s), Round(x + side * 8 * s), Round(ly - 2 * s), kGreen);
      }
      c.Line(Round(x), Round(y - h), Round(x - 2 * s), Round(y - h - 3 * s), kBrown);  // tassel
      c.Line(Round(x), Round(y - h), Round(x + 2 * s), Round(y - h - 3 * s), kBrown);
      break;
    }
    case Crop::Tomato: {
      ThickLine(c, x, y, x, y - 17 * s, 1, kRed);  // the stake
      // The bush as three overlapping clumps of leaves.
      FillEllipse(c, x, y - 11 * s, 5 * s, 5 * s, kGreen);
      FillEllipse(c, x - 3 * s, y - 5 * s, 5 * s, 5 * s, kGreen);
      FillEllipse(c, x + 3 * s, y - 6 * s, 5 * s, 5.5 * s, kGreen);
      if (s > 0.4) {
        const double r = std::max(0.8, 1.6 * s);
        FillEllipse(c, x - 3 * s, y - 10 * s, r, r, kRed);
        FillEllipse(c, x + 3 * s, y - 6 * s, r, r, kRed);
        FillEllipse(c, x - 1 * s, y - 3 * s, r, r, kRed);
      }
      break;
    }
    case Crop::Lettuce: {
      FillEllipse(c, x, y - 4 * s, 8 * s, 4.5 * s, kGreen);
      if (s > 0.5) {  // the leaves' folds
        c.Line(Round(x - 4 * s), Round(y - 6 * s), Round(x), Round(y - 3 * s), kBrown);
        c.Line(Round(x + 4 * s), Round(y - 6 * s), Round(x), Round(y - 3 * s), kBrown);
      }
      break;
    }
    case Crop::Carrot: {
      for (int i = -2; i <= 2; ++i)
        c.Line(Round(x), Round(y), Round(x + i * 3 * s), Round(y - (9 - std::abs(i)) * s), kGreen);
      break;
    }
    case Crop::Beet: {
      FillEllipse(c, x, y - 1.5 * s, 3.5 * s, 2.5 * s, kRed);
      for (int i = -1; i <= 1; ++i) {
        c.Line(Round(x), Round(y - 3 * s), Round(x + i * 5 * s), Round(y - 10 * s), kRed);
        FillEllipse(c, x + i * 5 * s, y - 10 * s, 2.5 * s, 2 * s, kGreen);
      }
      break;
    }
  }
}

void DrawGarden(Console& c) {
  // Far plants first, so that nearer ones cover them.
  for (double z = 3.0; z >= 0.99; z -= 0.2) {
    const double s = 1 / z;
    const double y = kVanishY + (kFieldBottom - kVanishY) * s;
    for (int row = -7; row <= 6; ++row) {
      const double x = kVanishX + (row + 0.5) * kRowSpacing * s;
      if (x < -10 || x > kWidth + 10) continue;
      DrawPlant(c, kCropOrder[(row + 7) % 5], x, y - 1, s);
    }
  }
}

}  // namespace

void DrawLogo(Console& console) {
  console.Clear();
  DrawSun(console);
  DrawTitle(console);
  DrawBirds(console);
  DrawHills(console);
  DrawBarn(console);
  DrawFence(console);
  DrawField(console);
  DrawGarden(console);
}

std::string MakeLogoPicture(const std::string& pngPath) {
  HeadlessPc pc;
  Console& console = pc.pc().console;
  console.GraphicsMode(true);
  console.GraphicsColours(1, 0);
  DrawLogo(console);
  if (!pngPath.empty()) pc.SavePng(pngPath);
  return FramePicture(pc.machine().colourMemory);
}

}  // namespace plot::logo
