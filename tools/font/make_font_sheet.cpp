// make_font_sheet: draws the whole 8x8 character set and some sample text,
// three times the size, into a PNG picture, for looking at the design.
//
//   make_font_sheet [png]
//
// Default: font8x8_sheet.png in the current folder.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/basic_text.h"
#include "platform/font8x8.h"
#include "platform/host/png.h"

namespace plot {
namespace {

constexpr uint8_t kBlack = 0, kGrey = 8, kWhite = 15;  // PC colours
constexpr int kScale = 3;
constexpr int kSampleColumns = 40;

bool Lit(uint8_t code, int row, int col) { return (Glyph8x8(code)[row] >> (7 - col)) & 1; }

std::vector<std::string> SampleLines() {
  std::string pictures;  // the pictures of the control codes, and the house
  for (int code = 1; code < 32; ++code) pictures += static_cast<char>(code);
  pictures += '\x7F';
  // clang-format off
  return {
      "The Plot Planner - 12 rows, 3' apart.",
      "Beans, peas; lettuce & kale (early)!",
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789",
      "abcdefghijklmnopqrstuvwxyz @#$%^*+=?",
      "jumpy quilt: gyp [x] {y} <z> ~`|\\/\"_",
      // Boxes of every kind, with text inside, to see the joins (one line).
      // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
      "\xC9\xCD\xCD\xCD\xCB\xCD\xCD\xCD\xBB \xDA\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xBF "
      "\xD5\xCD\xCD\xD1\xCD\xCD\xB8 \xD6\xC4\xC4\xD2\xC4\xC4\xB7",
      "\xBA" "abc" "\xBA" "def" "\xBA \xB3" "abc" "\xB3" "def" "\xB3 \xB3" "ab" "\xB3" "cd"
      "\xB3 \xBA" "ab" "\xBA" "cd" "\xBA",
      "\xCC\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xB9 \xC3\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xB4 "
      "\xC6\xCD\xCD\xD8\xCD\xCD\xB5 \xC7\xC4\xC4\xD7\xC4\xC4\xB6",
      "\xBA" "ghi" "\xBA" "jkl" "\xBA \xB3" "ghi" "\xB3" "jkl" "\xB3 \xB3" "ef" "\xB3" "gh"
      "\xB3 \xBA" "ef" "\xBA" "gh" "\xBA",
      "\xC8\xCD\xCD\xCD\xCA\xCD\xCD\xCD\xBC \xC0\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xD9 "
      "\xD4\xCD\xCD\xCF\xCD\xCD\xBE \xD3\xC4\xC4\xD0\xC4\xC4\xBD",
      "\xB0\xB0\xB0\xB1\xB1\xB1\xB2\xB2\xB2\xDB\xDB\xDB\xDC\xDC\xDF\xDF\xDD\xDE "
      "\x18\x19\x1A\x1B\x1E\x1F 20\xF8 a\xFA" "b\xF9" "c\xFE",
      // Letters of other languages, signs and Greek, as names and notes hold them.
      Utf8ToCp437("Gärten, Çà, ñandú. ¿Qué? ¡Sí! «Über»"),
      Utf8ToCp437("façade naïve rôle smörgåsbord Æble ÑÉÿ"),
      Utf8ToCp437("£5 ¥9 ₧3 ƒ2 50¢ 1ª 2º ½ ¼ ⌐x ¬y ±3 x²ⁿ"),
      // The halves of the integral, one above the other, join.
      Utf8ToCp437("αßΓπΣσµτΦΘΩδ∞φε∩ ≡ ≥ ≤ ÷ ≈ √2        ⌠"),
      Utf8ToCp437("Ein Maß für Äpfel, Öl und Übermut.   ⌡"),
      pictures,
  };
  // clang-format on
}

// The code chart (16x16 cells with a one-pixel grey rule between them)
// above the sample lines, as a PNG at three times the size.
std::string FontSheetPng() {
  const std::vector<std::string> sample = SampleLines();
  const int chartWidth = 16 * 9 + 1, chartHeight = 16 * 9 + 1;
  const int width = std::max(chartWidth, kSampleColumns * 8);
  const int height = chartHeight + 8 + static_cast<int>(sample.size()) * 8;
  std::vector<uint8_t> px(static_cast<std::size_t>(width) * height, kBlack);
  auto put = [&](int x, int y, uint8_t colour) { px[static_cast<std::size_t>(y) * width + x] = colour; };
  auto draw = [&](uint8_t code, int x0, int y0) {
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col) put(x0 + col, y0 + row, Lit(code, row, col) ? kWhite : kBlack);
  };
  for (int y = 0; y < chartHeight; ++y)
    for (int x = 0; x < chartWidth; ++x)
      if (y % 9 == 0 || x % 9 == 0) put(x, y, kGrey);
  for (int code = 0; code < 256; ++code) draw(static_cast<uint8_t>(code), 1 + (code % 16) * 9, 1 + (code / 16) * 9);
  for (std::size_t line = 0; line < sample.size(); ++line)
    for (std::size_t i = 0; i < sample[line].size() && i < kSampleColumns; ++i)
      draw(static_cast<uint8_t>(sample[line][i]), static_cast<int>(i) * 8,
           chartHeight + 8 + static_cast<int>(line) * 8);

  std::vector<uint8_t> big(static_cast<std::size_t>(width) * kScale * height * kScale);
  for (int y = 0; y < height * kScale; ++y)
    for (int x = 0; x < width * kScale; ++x)
      big[static_cast<std::size_t>(y) * width * kScale + x] =
          px[static_cast<std::size_t>(y / kScale) * width + x / kScale];
  return EncodePcColourPng(width * kScale, height * kScale, big);
}

}  // namespace
}  // namespace plot

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "font8x8_sheet.png";
  const std::string png = plot::FontSheetPng();
  if (png.empty()) {
    std::fprintf(stderr, "make_font_sheet: the picture could not be encoded\n");
    return 1;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(png.data(), static_cast<std::streamsize>(png.size()));
  if (!out.flush()) {
    std::fprintf(stderr, "make_font_sheet: cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("make_font_sheet: %s (%zu bytes)\n", path.c_str(), png.size());
  return 0;
}
