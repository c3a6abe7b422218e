/*
 * Resolves the two-bit pixels of display memory to PC colour numbers, and turns those into RGB
 * bytes or a PNG through libpng. GraphicsPcColour settles one pixel value, GraphicsPcColours
 * applies it to the screen, and GraphicsRgb and WriteGraphicsPng start from that result. The same
 * colour table serves the RGB lookups and the PNG colour map, so both show the same shades.
 */
#include "platform/host/png.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace plot {
namespace {

constexpr std::array<std::array<uint8_t, 3>, 16> kPcRgb{{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// Colours 1-3 of the two palettes of the four-colour mode.
constexpr int kPalette[2][3] = {{2, 4, 6}, {3, 5, 7}};

}  // namespace

std::array<uint8_t, 3> PcColourRgb(int colour) { return kPcRgb[static_cast<std::size_t>(colour & 15)]; }

int GraphicsPcColour(const MachineState& machine, int colour) {
  colour &= 3;
  // Colour 0 takes the background, so the palette rows start at colour 1: palette 1, colour 2
  // gives 5.
  if (colour == 0) return machine.graphicsBackground % 16;
  return kPalette[machine.graphicsPalette & 1][colour - 1];
}

std::vector<uint8_t> GraphicsPcColours(const MachineState& machine) {
  // The four pixels of each display memory byte, the leftmost in its high bits.
  uint8_t pixelsOf[256][4];
  // Each byte value is resolved once, leaving a four-byte copy per display byte. The shift keeps
  // higher pixels in the value; GraphicsPcColour masks them off: 0x1B >> 2 is 6, which becomes
  // colour 2.
  for (int byte = 0; byte < 256; ++byte)
    for (int i = 0; i < 4; ++i) pixelsOf[byte][i] = static_cast<uint8_t>(GraphicsPcColour(machine, byte >> (6 - 2 * i)));
  std::vector<uint8_t> pixels(static_cast<std::size_t>(kGraphicsWidth) * kGraphicsHeight);
  for (int y = 0; y < kGraphicsHeight; ++y) {
    const uint8_t* line = machine.colourMemory + GraphicsLineOffset(y);
    uint8_t* out = pixels.data() + static_cast<std::size_t>(y) * kGraphicsWidth;
    for (int i = 0; i < kGraphicsBytesPerLine; ++i) std::memcpy(out + 4 * i, pixelsOf[line[i]], 4);
  }
  return pixels;
}

std::vector<uint8_t> GraphicsRgb(const MachineState& machine) {
  std::vector<uint8_t> colours = GraphicsPcColours(machine);
  std::vector<uint8_t> rgb(colours.size() * 3);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const auto& c = kPcRgb[colours[i]];
    rgb[3 * i] = c[0];
    rgb[3 * i + 1] = c[1];
    rgb[3 * i + 2] = c[2];
  }
  return rgb;
}

std::string EncodePcColourPng(int width, int height, const std::vector<uint8_t>& colours) {
  // The copy below reads width * height entries, so a shorter vector is refused; extra entries are
  // ignored.
  if (width <= 0 || height <= 0 || colours.size() < static_cast<std::size_t>(width) * height) return {};
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  // Sixteen entries: libpng writes four bits a pixel.
  image.colormap_entries = 16;
  std::vector<uint8_t> indices(colours.begin(), colours.begin() + static_cast<std::ptrdiff_t>(width) * height);
  for (uint8_t& index : indices) index &= 15;
  png_alloc_size_t size = 0;
  // With a null buffer libpng only reports the size needed; the second call writes the picture and
  // sets the size used.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, indices.data(), width, kPcRgb.data())) return {};
  std::string png(size, '\0');
  if (!png_image_write_to_memory(&image, png.data(), &size, 0, indices.data(), width, kPcRgb.data())) return {};
  png.resize(size);
  return png;
}

bool WriteGraphicsPng(const MachineState& machine, const std::string& path) {
  std::string png = EncodePcColourPng(kGraphicsWidth, kGraphicsHeight, GraphicsPcColours(machine));
  if (png.empty()) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  // fclose comes first so that it runs even after a short write; it can also report buffered data
  // that failed to reach the file.
  ok = (std::fclose(file) == 0) && ok;
  if (!ok) std::remove(path.c_str());
  return ok;
}

}  // namespace plot
