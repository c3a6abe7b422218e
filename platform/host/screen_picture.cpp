/*
 * Renders the machine's video state as a 640x400 picture holding one PC colour number per byte,
 * then enlarges that picture or saves it as a PNG. ComposeScreenPicture picks the text or the
 * graphics painter from the active display and mode, and ScreenPicture and WriteScreenPng both
 * build on it. ScalePicture is separate and turns colour numbers into 32-bit values through a
 * palette, so a window and the PNG path can share it. Nothing is kept between calls; callers own
 * the buffers and must size them beforehand.
 */
#include "platform/host/screen_picture.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/disk.h"
#include "platform/error_codes.h"
#include "platform/font8x8.h"
#include "platform/host/pc_palette.h"
#include "platform/host/png.h"

namespace plot {
namespace {

constexpr int kCellPixels = 8;
constexpr int kMonoColumns = 80;
// The monochrome adapter counts its cursor lines in a cell of 14.
constexpr int kMonoCursorLines = 14;
// The monochrome display's shades as PC colours.
constexpr uint8_t kMonoDark = 0;
constexpr uint8_t kMonoNormal = 7;
constexpr uint8_t kMonoBright = 15;
// Room left around a window on the desktop for its frame and a panel.
constexpr int kFrameMarginPx = 64;

// Attributes are decoded to this form first, so one painter serves both the colour and the
// monochrome text screens.
struct CellColours {
  uint8_t foreground;
  uint8_t background;
  bool underline;
};

// The low four bits give the foreground and the next three the background; bit 7 is dropped.
// Attribute 0x1E becomes foreground 14 on background 1.
CellColours ColourCell(uint8_t attribute) {
  return {static_cast<uint8_t>(attribute & 15), static_cast<uint8_t>((attribute >> 4) & 7), false};
}

// The monochrome display knows normal, bright, underlined, reverse and
// invisible text.
CellColours MonoCell(uint8_t attribute) {
  const int foreground = attribute & 7;
  const int background = (attribute >> 4) & 7;
  // Reverse must be tested before the general foreground 0 case, or 0x70 would come out invisible.
  // Any other background with foreground 0 is drawn dark on dark.
  if (foreground == 0 && background == 7) return {kMonoDark, kMonoNormal, false};
  if (foreground == 0) return {kMonoDark, kMonoDark, false};
  // Foreground 1 means underline here, not blue: 0x01 is normal underlined text and 0x09 the
  // bright form. Other backgrounds are ignored.
  return {(attribute & 8) ? kMonoBright : kMonoNormal, kMonoDark, foreground == 1};
}

// The lines of a cell the cursor covers: the machine's start to end line
// (counted in the monochrome adapter's 14 on that display); a start below
// the end wraps round, as on the PC. None when the cursor is hidden.
std::array<bool, kCellPixels> CursorLines(const MachineState& machine, bool mono) {
  std::array<bool, kCellPixels> lines{};
  if (!machine.cursorVisible) return lines;
  auto line = [&](int scanLine) { return mono ? scanLine * kCellPixels / kMonoCursorLines : scanLine; };
  const int start = line(machine.cursorStartLine);
  const int end = line(machine.cursorEndLine);
  // With start 6 and end 1 the second form covers rows 6, 7, 0 and 1.
  for (int y = 0; y < kCellPixels; ++y)
    lines[static_cast<std::size_t>(y)] = start <= end ? (y >= start && y <= end) : (y >= start || y <= end);
  return lines;
}

void DrawTextScreen(const MachineState& machine, const uint8_t* memory, int columns, bool mono, uint8_t* picture) {
  const int across = kPictureWidth / (columns * kCellPixels);  // 2 for 40 columns, 1 for 80
  const int down = kPictureHeight / (kTextRows * kCellPixels);
  const std::array<bool, kCellPixels> cursorLines = CursorLines(machine, mono);
  for (int row = 0; row < kTextRows; ++row) {
    for (int col = 0; col < columns; ++col) {
      // A cell is two bytes, the character and then its attribute, stored row by row.
      const uint8_t* cell = memory + (row * columns + col) * 2;
      const CellColours c = mono ? MonoCell(cell[1]) : ColourCell(cell[1]);
      const uint8_t* glyph = Glyph8x8(cell[0]);
      const bool cursor = machine.cursorRow == row && machine.cursorColumn == col;
      for (int y = 0; y < kCellPixels; ++y) {
        // The underline replaces the glyph's bottom row with a solid line, whatever the glyph has
        // there.
        uint8_t bits = (c.underline && y == kCellPixels - 1) ? 0xFF : glyph[y];
        // The cursor takes the character's colour.
        if (cursor && cursorLines[static_cast<std::size_t>(y)]) bits = 0xFF;
        for (int x = 0; x < kCellPixels; ++x) {
          // Bit 7 is the leftmost pixel of a glyph row.
          const uint8_t colour = (bits & (0x80 >> x)) ? c.foreground : c.background;
          for (int dy = 0; dy < down; ++dy) {
            // Scaling is applied to the whole pixel position: at 40 columns, column 3 and x 2 is
            // pixel 26, which starts at 52 in the picture row.
            uint8_t* out = picture + static_cast<std::size_t>(((row * kCellPixels + y) * down + dy) * kPictureWidth +
                                                              (col * kCellPixels + x) * across);
            for (int dx = 0; dx < across; ++dx) out[dx] = colour;
          }
        }
      }
    }
  }
}

void DrawGraphicsScreen(const MachineState& machine, uint8_t* picture) {
  const std::vector<uint8_t> pixels = GraphicsPcColours(machine);
  for (int y = 0; y < kGraphicsHeight; ++y) {
    const uint8_t* in = pixels.data() + static_cast<std::size_t>(y) * kGraphicsWidth;
    uint8_t* out = picture + static_cast<std::size_t>(2 * y) * kPictureWidth;
    // Each pixel is doubled across, then the finished row is copied to the one below: source row 5
    // fills picture rows 10 and 11.
    for (int x = 0; x < kGraphicsWidth; ++x) out[2 * x] = out[2 * x + 1] = in[x];
    std::memcpy(out + kPictureWidth, out, kPictureWidth);
  }
}

}  // namespace

// The monochrome display is tested first because the mode is not consulted for it. A column count
// other than 40 is drawn as 80, which keeps the painter's division by the columns valid.
void ComposeScreenPicture(const MachineState& machine, uint8_t* picture) {
  if (machine.active == Display::Mono) {
    DrawTextScreen(machine, machine.monoMemory, kMonoColumns, true, picture);
  } else if (machine.mode == VideoMode::Graphics320) {
    DrawGraphicsScreen(machine, picture);
  } else {
    DrawTextScreen(machine, machine.colourMemory, machine.columns == 40 ? 40 : 80, false, picture);
  }
}

std::vector<uint8_t> ScreenPicture(const MachineState& machine) {
  std::vector<uint8_t> picture(kPicturePixels);
  ComposeScreenPicture(machine, picture.data());
  return picture;
}

// Both `picture` and `out` are addressed from row 0 of the whole picture, so a caller redrawing a
// band passes the same pointers as for a full draw. Colour numbers index `palette` unchecked, and
// `pitch` must be at least the scaled width.
void ScalePicture(const uint8_t* picture, int row0, int row1, int scale, const uint32_t* palette, uint32_t* out,
                  std::size_t pitch) {
  const std::size_t width = static_cast<std::size_t>(kPictureWidth) * scale;
  for (int y = row0; y < row1; ++y) {
    const uint8_t* in = picture + static_cast<std::size_t>(y) * kPictureWidth;
    uint32_t* first = out + static_cast<std::size_t>(y) * scale * pitch;
    uint32_t* pixel = first;
    for (int x = 0; x < kPictureWidth; ++x) {
      const uint32_t value = palette[in[x]];
      for (int k = 0; k < scale; ++k) *pixel++ = value;
    }
    // Only the first line of each scaled row is computed; the rest are copies. Pixels between the
    // scaled width and the pitch are left alone.
    for (int k = 1; k < scale; ++k) std::memcpy(first + k * pitch, first, width * sizeof(uint32_t));
  }
}

// An area of 1920x1080 gives 2: scale 2 needs 1344x864 with the margin, while scale 3 would need
// 1984 across.
int FittingScale(int areaWidth, int areaHeight) {
  int scale = 1;
  while (kPictureWidth * (scale + 1) + kFrameMarginPx <= areaWidth &&
         kPictureHeight * (scale + 1) + kFrameMarginPx <= areaHeight)
    ++scale;
  return scale;
}

int PictureScale(int windowWidth, int windowHeight) {
  // The tighter direction decides: 1000x900 allows 1 across and 2 down, giving 1. A window smaller
  // than the picture still gets 1, so the picture may overhang it.
  return std::max(1, std::min(windowWidth / kPictureWidth, windowHeight / kPictureHeight));
}

bool WriteScreenPng(const MachineState& machine, const std::string& path, int scale) {
  if (scale < 1) return false;
  std::vector<uint8_t> colours = ScreenPicture(machine);
  if (scale > 1) {
    // The colour numbers scaled as they stand.
    uint32_t numbers[16];
    // An identity palette makes ScalePicture enlarge the numbers without turning them into display
    // colours.
    for (uint32_t c = 0; c < 16; ++c) numbers[c] = c;
    std::vector<uint32_t> scaled(kPicturePixels * scale * scale);
    ScalePicture(colours.data(), 0, kPictureHeight, scale, numbers, scaled.data(),
                 static_cast<std::size_t>(kPictureWidth) * scale);
    // Narrowing back to bytes loses nothing, since the values come from the palette of 0 to 15
    // above.
    colours.assign(scaled.begin(), scaled.end());
  }
  const std::string png = EncodePcColourPng(kPictureWidth * scale, kPictureHeight * scale, colours);
  // An empty result counts as a failed encoding, and the file at path is then not touched.
  if (png.empty()) return false;
  return ReplaceFile(path, png) == kOk;
}

}  // namespace plot
