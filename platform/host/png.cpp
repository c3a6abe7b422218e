#include "platform/host/png.h"

#include <algorithm>
#include <cstdio>

#include "platform/host/deflate.h"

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

uint32_t Crc32(const uint8_t* bytes, std::size_t count, uint32_t crc = 0) {
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < count; ++i) crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void PutU32(std::string& out, uint32_t value) {
  out.push_back(static_cast<char>(value >> 24));
  out.push_back(static_cast<char>(value >> 16));
  out.push_back(static_cast<char>(value >> 8));
  out.push_back(static_cast<char>(value));
}

void PutChunk(std::string& out, const char type[4], const std::string& data) {
  PutU32(out, static_cast<uint32_t>(data.size()));
  std::string body(type, 4);
  body += data;
  out += body;
  PutU32(out, Crc32(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
}

}  // namespace

std::array<uint8_t, 3> PcColourRgb(int colour) { return kPcRgb[static_cast<std::size_t>(colour & 15)]; }

int GraphicsPcColour(const MachineState& machine, int colour) {
  colour &= 3;
  if (colour == 0) return machine.graphicsBackground % 16;
  return kPalette[machine.graphicsPalette & 1][colour - 1];
}

std::vector<uint8_t> GraphicsPcColours(const MachineState& machine) {
  int pc[4];
  for (int c = 0; c < 4; ++c) pc[c] = GraphicsPcColour(machine, c);
  std::vector<uint8_t> pixels(static_cast<std::size_t>(kGraphicsWidth) * kGraphicsHeight);
  for (int y = 0; y < kGraphicsHeight; ++y) {
    const uint8_t* line = machine.colourMemory + GraphicsLineOffset(y);
    uint8_t* out = pixels.data() + static_cast<std::size_t>(y) * kGraphicsWidth;
    for (int x = 0; x < kGraphicsWidth; ++x) {
      // Four pixels a byte, the leftmost in the high bits.
      int value = (line[x >> 2] >> (6 - 2 * (x & 3))) & 3;
      out[x] = static_cast<uint8_t>(pc[value]);
    }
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

std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgb) {
  std::string png("\x89PNG\r\n\x1a\n", 8);

  std::string header;
  PutU32(header, static_cast<uint32_t>(width));
  PutU32(header, static_cast<uint32_t>(height));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, no interlace
  PutChunk(png, "IHDR", header);

  // The image data: each row is a filter byte (0, none) and its pixels.
  std::string raw;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  raw.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    raw.push_back('\0');
    raw.append(reinterpret_cast<const char*>(rgb.data()) + static_cast<std::size_t>(y) * rowBytes, rowBytes);
  }

  // A zlib stream of stored (uncompressed) deflate blocks, at most 65535 bytes each.
  std::string zlib("\x78\x01", 2);
  std::size_t pos = 0;
  do {
    std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
    bool last = pos + n == raw.size();
    zlib.push_back(last ? '\x01' : '\x00');
    zlib.push_back(static_cast<char>(n & 0xFF));
    zlib.push_back(static_cast<char>(n >> 8));
    zlib.push_back(static_cast<char>(~n & 0xFF));
    zlib.push_back(static_cast<char>((~n >> 8) & 0xFF));
    zlib.append(raw, pos, n);
    pos += n;
  } while (pos < raw.size());
  uint32_t a = 1, b = 0;  // Adler-32 of the uncompressed bytes
  for (unsigned char byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutU32(zlib, (b << 16) | a);
  PutChunk(png, "IDAT", zlib);
  PutChunk(png, "IEND", "");
  return png;
}

std::string EncodePcColourPng(int width, int height, const std::vector<uint8_t>& colours) {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  PutU32(header, static_cast<uint32_t>(width));
  PutU32(header, static_cast<uint32_t>(height));
  header += std::string("\x04\x03\x00\x00\x00", 5);  // 4 bits, palette, no interlace
  PutChunk(png, "IHDR", header);
  std::string palette;
  for (const auto& rgb : kPcRgb) palette.append(reinterpret_cast<const char*>(rgb.data()), 3);
  PutChunk(png, "PLTE", palette);

  const std::size_t rowBytes = (static_cast<std::size_t>(width) + 1) / 2;
  std::vector<uint8_t> raw((rowBytes + 1) * static_cast<std::size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = raw.data() + static_cast<std::size_t>(y) * (rowBytes + 1);
    const uint8_t* in = colours.data() + static_cast<std::size_t>(y) * width;
    // row[0] is the filter byte (0, none); the leftmost pixel is in the high bits.
    for (int x = 0; x < width; ++x) row[1 + x / 2] |= static_cast<uint8_t>((in[x] & 15) << (x & 1 ? 0 : 4));
  }
  PutChunk(png, "IDAT", ZlibCompress(raw.data(), raw.size()));
  PutChunk(png, "IEND", "");
  return png;
}

bool WriteGraphicsPng(const MachineState& machine, const std::string& path) {
  std::string png = EncodePng(kGraphicsWidth, kGraphicsHeight, GraphicsRgb(machine));
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  ok = (std::fclose(file) == 0) && ok;
  if (!ok) std::remove(path.c_str());
  return ok;
}

}  // namespace plot
