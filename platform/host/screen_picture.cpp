#include "platform/host/screen_picture.h"

#include <unistd.h>

#include <cstdio>

#include "platform/font8x8.h"
#include "platform/host/png.h"

namespace plot {
namespace {

constexpr int kCellPixels = 8;
constexpr int kMonoColumns = 80;
// The monochrome display's shades as PC colours.
constexpr uint8_t kMonoDark = 0;
constexpr uint8_t kMonoNormal = 7;
constexpr uint8_t kMonoBright = 15;

struct CellColours {
  uint8_t foreground;
  uint8_t background;
  bool underline;
};

CellColours ColourCell(uint8_t attribute) {
  return {static_cast<uint8_t>(attribute & 15), static_cast<uint8_t>((attribute >> 4) & 7), false};
}

// The monochrome display knows normal, bright, underlined, reverse and
// invisible text.
CellColours MonoCell(uint8_t attribute) {
  const int foreground = attribute & 7;
  const int background = (attribute >> 4) & 7;
  if (foreground == 0 && background == 7) return {kMonoDark, kMonoNormal, false};
  if (foreground == 0) return {kMonoDark, kMonoDark, false};
  return {(attribute & 8) ? kMonoBright : kMonoNormal, kMonoDark, foreground == 1};
}

void DrawTextScreen(const uint8_t* memory, int columns, bool mono, std::vector<uint8_t>& picture) {
  const int across = kPictureWidth / (columns * kCellPixels);  // 2 for 40 columns, 1 for 80
  const int down = kPictureHeight / (kTextRows * kCellPixels);
  for (int row = 0; row < kTextRows; ++row) {
    for (int col = 0; col < columns; ++col) {
      const uint8_t* cell = memory + (row * columns + col) * 2;
      const CellColours c = mono ? MonoCell(cell[1]) : ColourCell(cell[1]);
      const uint8_t* glyph = Glyph8x8(cell[0]);
      for (int y = 0; y < kCellPixels; ++y) {
        const uint8_t bits = (c.underline && y == kCellPixels - 1) ? 0xFF : glyph[y];
        for (int x = 0; x < kCellPixels; ++x) {
          const uint8_t colour = (bits & (0x80 >> x)) ? c.foreground : c.background;
          for (int dy = 0; dy < down; ++dy) {
            uint8_t* out = picture.data() + static_cast<std::size_t>(((row * kCellPixels + y) * down + dy) * kPictureWidth +
                                                                    (col * kCellPixels + x) * across);
            for (int dx = 0; dx < across; ++dx) out[dx] = colour;
          }
        }
      }
    }
  }
}

}  // namespace

std::vector<uint8_t> ScreenPicture(const MachineState& machine) {
  std::vector<uint8_t> picture(static_cast<std::size_t>(kPictureWidth) * kPictureHeight);
  if (machine.active == Display::Mono) {
    DrawTextScreen(machine.monoMemory, kMonoColumns, true, picture);
  } else if (machine.mode == VideoMode::Graphics320) {
    const std::vector<uint8_t> pixels = GraphicsPcColours(machine);
    for (int y = 0; y < kPictureHeight; ++y)
      for (int x = 0; x < kPictureWidth; ++x)
        picture[static_cast<std::size_t>(y * kPictureWidth + x)] =
            pixels[static_cast<std::size_t>((y / 2) * kGraphicsWidth + x / 2)];
  } else {
    DrawTextScreen(machine.colourMemory, machine.columns == 40 ? 40 : 80, false, picture);
  }
  return picture;
}

bool WriteScreenPng(const MachineState& machine, const std::string& path) {
  const std::string png = EncodePcColourPng(kPictureWidth, kPictureHeight, ScreenPicture(machine));
  if (png.empty()) return false;
  const std::string temp = path + ".part";
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  ok = std::fflush(file) == 0 && ok;
  ok = ::fsync(::fileno(file)) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

}  // namespace plot
