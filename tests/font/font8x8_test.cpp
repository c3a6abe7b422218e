#include "platform/font8x8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <queue>
#include <string>
#include <vector>

namespace plot {
namespace {

using Glyph = std::array<uint8_t, 8>;

Glyph GlyphOf(uint8_t code) {
  const uint8_t* bytes = Glyph8x8(code);
  Glyph g{};
  for (int row = 0; row < 8; ++row) g[row] = bytes[row];
  return g;
}

bool Lit(const Glyph& g, int row, int col) { return (g[row] >> (7 - col)) & 1; }

int LitCount(const Glyph& g) {
  int n = 0;
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col) n += Lit(g, row, col);
  return n;
}

bool Blank(const Glyph& g) { return LitCount(g) == 0; }

// The lit pixels of one column as a byte, top row in bit 7.
uint8_t ColumnBits(const Glyph& g, int col) {
  uint8_t bits = 0;
  for (int row = 0; row < 8; ++row) bits = static_cast<uint8_t>((bits << 1) | Lit(g, row, col));
  return bits;
}

std::string Show(uint8_t code) {
  Glyph g = GlyphOf(code);
  std::string s = "\n";
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 8; ++col) s += Lit(g, row, col) ? '#' : '.';
    s += '\n';
  }
  return s;
}

// Expects every code in the list to be drawn and no two to look the same.
void ExpectDrawnAndDistinct(const std::vector<int>& codes) {
  std::map<Glyph, int> seen;
  for (int code : codes) {
    Glyph g = GlyphOf(static_cast<uint8_t>(code));
    EXPECT_FALSE(Blank(g)) << "code " << code << " is blank";
    auto [it, fresh] = seen.emplace(g, code);
    EXPECT_TRUE(fresh) << "code " << code << " looks like code " << it->second
                       << Show(static_cast<uint8_t>(code));
  }
}

std::vector<int> Range(int first, int last) {
  std::vector<int> v;
  for (int c = first; c <= last; ++c) v.push_back(c);
  return v;
}

TEST(Font8x8, PrintableAsciiIsDrawnAndDistinct) {
  EXPECT_TRUE(Blank(GlyphOf(' ')));
  ExpectDrawnAndDistinct(Range(33, 126));
}

TEST(Font8x8, BlockAndBoxCharactersAreDrawnAndDistinct) {
  ExpectDrawnAndDistinct(Range(0xB0, 0xDF));
  ExpectDrawnAndDistinct({0x18, 0x19, 0x1A, 0x1B, 0x1E, 0x1F, 0xF8, 0xF9, 0xFA, 0xFE});
}

TEST(Font8x8, CodesWithoutAGlyphAreBlank) {
  for (int code : {0x00, 0x01, 0x0D, 0x17, 0x1C, 0x1D, 0x02, 0x7F, 0x80, 0xAF, 0xE0,
                   0xF7, 0xFB, 0xFD, 0xFF}) {
    EXPECT_TRUE(Blank(GlyphOf(static_cast<uint8_t>(code)))) << "code " << code << Show(static_cast<uint8_t>(code));
  }
}

// Text glyphs keep the right-hand column dark so neighbours never touch, and
// only characters that hang below the line use the bottom row. The underscore
// spans the cell so a run of them makes one line.
TEST(Font8x8, TextLeavesTheRightColumnAndBottomRowDark) {
  const std::string hangs = "gjpqy,;_";
  for (int code = 33; code <= 126; ++code) {
    Glyph g = GlyphOf(static_cast<uint8_t>(code));
    if (code != '_') {
      EXPECT_EQ(ColumnBits(g, 7), 0) << "'" << char(code) << "'" << Show(static_cast<uint8_t>(code));
    }
    bool usesBottom = g[7] != 0;
    EXPECT_EQ(usesBottom, hangs.find(char(code)) != std::string::npos)
        << "'" << char(code) << "'" << Show(static_cast<uint8_t>(code));
  }
  EXPECT_EQ(GlyphOf('_')[7], 0xFF);
}

enum Line { kNone = 0, kSingle = 1, kDouble = 2 };

struct BoxCase {
  uint8_t code;
  Line up, down, left, right;
};

// Every box-drawing character with the lines it sends to each edge.
constexpr BoxCase kBoxCases[] = {
    {0xB3, kSingle, kSingle, kNone, kNone},     {0xB4, kSingle, kSingle, kSingle, kNone},
    {0xB5, kSingle, kSingle, kDouble, kNone},   {0xB6, kDouble, kDouble, kSingle, kNone},
    {0xB7, kNone, kDouble, kSingle, kNone},     {0xB8, kNone, kSingle, kDouble, kNone},
    {0xB9, kDouble, kDouble, kDouble, kNone},   {0xBA, kDouble, kDouble, kNone, kNone},
    {0xBB, kNone, kDouble, kDouble, kNone},     {0xBC, kDouble, kNone, kDouble, kNone},
    {0xBD, kDouble, kNone, kSingle, kNone},     {0xBE, kSingle, kNone, kDouble, kNone},
    {0xBF, kNone, kSingle, kSingle, kNone},     {0xC0, kSingle, kNone, kNone, kSingle},
    {0xC1, kSingle, kNone, kSingle, kSingle},   {0xC2, kNone, kSingle, kSingle, kSingle},
    {0xC3, kSingle, kSingle, kNone, kSingle},   {0xC4, kNone, kNone, kSingle, kSingle},
    {0xC5, kSingle, kSingle, kSingle, kSingle}, {0xC6, kSingle, kSingle, kNone, kDouble},
    {0xC7, kDouble, kDouble, kNone, kSingle},   {0xC8, kDouble, kNone, kNone, kDouble},
    {0xC9, kNone, kDouble, kNone, kDouble},     {0xCA, kDouble, kNone, kDouble, kDouble},
    {0xCB, kNone, kDouble, kDouble, kDouble},   {0xCC, kDouble, kDouble, kNone, kDouble},
    {0xCD, kNone, kNone, kDouble, kDouble},     {0xCE, kDouble, kDouble, kDouble, kDouble},
    {0xCF, kSingle, kNone, kDouble, kDouble},   {0xD0, kDouble, kNone, kSingle, kSingle},
    {0xD1, kNone, kSingle, kDouble, kDouble},   {0xD2, kNone, kDouble, kSingle, kSingle},
    {0xD3, kDouble, kNone, kNone, kSingle},     {0xD4, kSingle, kNone, kNone, kDouble},
    {0xD5, kNone, kSingle, kNone, kDouble},     {0xD6, kNone, kDouble, kNone, kSingle},
    {0xD7, kDouble, kDouble, kSingle, kSingle}, {0xD8, kSingle, kSingle, kDouble, kDouble},
    {0xD9, kSingle, kNone, kSingle, kNone},     {0xDA, kNone, kSingle, kNone, kSingle},
};

// What an edge of the cell shows for each kind of line: a single line is
// pixels 3-4, a double line pixels 2 and 5, counted from the top or left.
uint8_t EdgeBits(Line line) {
  switch (line) {
    case kSingle: return 0x18;
    case kDouble: return 0x24;
    default: return 0x00;
  }
}

TEST(Font8x8, BoxLinesMeetTheEdgesTheyConnectTo) {
  EXPECT_EQ(std::size(kBoxCases), 0xDA - 0xB3 + 1u);
  for (const BoxCase& c : kBoxCases) {
    Glyph g = GlyphOf(c.code);
    SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << int(c.code) << Show(c.code));
    EXPECT_EQ(g[0], EdgeBits(c.up));
    EXPECT_EQ(g[7], EdgeBits(c.down));
    EXPECT_EQ(ColumnBits(g, 0), EdgeBits(c.left));
    EXPECT_EQ(ColumnBits(g, 7), EdgeBits(c.right));
  }
}

// No stray pixels: every lit pixel of a box character is joined, through lit
// neighbours, to a pixel on an edge.
TEST(Font8x8, BoxLinesAreUnbrokenFromTheEdges) {
  for (const BoxCase& c : kBoxCases) {
    Glyph g = GlyphOf(c.code);
    std::array<std::array<bool, 8>, 8> reached{};
    std::queue<std::pair<int, int>> todo;
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col)
        if (Lit(g, row, col) && (row == 0 || row == 7 || col == 0 || col == 7)) {
          reached[row][col] = true;
          todo.push({row, col});
        }
    while (!todo.empty()) {
      auto [row, col] = todo.front();
      todo.pop();
      const int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
      for (const auto& s : steps) {
        int r = row + s[0], k = col + s[1];
        if (r < 0 || r > 7 || k < 0 || k > 7 || reached[r][k] || !Lit(g, r, k)) continue;
        reached[r][k] = true;
        todo.push({r, k});
      }
    }
    int unreached = 0;
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col) unreached += Lit(g, row, col) && !reached[row][col];
    EXPECT_EQ(unreached, 0) << "code 0x" << std::hex << int(c.code) << Show(c.code);
  }
}

TEST(Font8x8, BlocksAndShades) {
  struct Block {
    uint8_t code;
    Glyph bytes;
  };
  const Block blocks[] = {
      {0xDB, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {0xDC, {0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}},
      {0xDD, {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0}},
      {0xDE, {0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F}},
      {0xDF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}},
  };
  for (const Block& b : blocks) EXPECT_EQ(GlyphOf(b.code), b.bytes) << "code " << int(b.code);

  // Shades are a quarter, a half and three quarters lit, evenly: every row
  // and every column carries its share, so a field of them has no stripes.
  const std::pair<uint8_t, int> shades[] = {{0xB0, 2}, {0xB1, 4}, {0xB2, 6}};
  for (auto [code, perLine] : shades) {
    Glyph g = GlyphOf(code);
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(std::popcount(g[i]), perLine) << "code " << int(code) << " row " << i;
      EXPECT_EQ(std::popcount(ColumnBits(g, i)), perLine) << "code " << int(code) << " col " << i;
    }
  }
}

Glyph FlipRows(const Glyph& g, int lastRow) {
  Glyph out{};
  for (int row = 0; row <= lastRow; ++row) out[row] = g[lastRow - row];
  for (int row = lastRow + 1; row < 8; ++row) out[row] = g[row];
  return out;
}

Glyph MirrorColumns(const Glyph& g, int lastCol) {
  Glyph out{};
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col <= lastCol; ++col)
      if (Lit(g, row, col)) out[row] = static_cast<uint8_t>(out[row] | (0x80 >> (lastCol - col)));
  return out;
}

// The arrows and triangles point the right way and are mirror images of one
// another within their 7x7 frame.
TEST(Font8x8, ArrowsAndTrianglesPointTheirWay) {
  Glyph up = GlyphOf(0x18), down = GlyphOf(0x19), right = GlyphOf(0x1A), left = GlyphOf(0x1B);
  EXPECT_EQ(up[0], 0x10);                  // the tip alone on top
  EXPECT_EQ(ColumnBits(right, 6), 0x10);   // the tip alone at the right
  EXPECT_EQ(down, FlipRows(up, 6));
  EXPECT_EQ(left, MirrorColumns(right, 6));
  Glyph upTri = GlyphOf(0x1E), downTri = GlyphOf(0x1F);
  EXPECT_LT(std::popcount(upTri[2]), std::popcount(upTri[5]));
  EXPECT_EQ(downTri, FlipRows(upTri, 7));
  EXPECT_LT(LitCount(GlyphOf(0xFA)), LitCount(GlyphOf(0xF9)));
  EXPECT_LT(LitCount(GlyphOf(0xF9)), LitCount(GlyphOf(0xFE)));
}

// With PLOT_FONT_SHEET set, draws the whole set and some sample text into a
// PGM picture under the test's temporary folder, for looking at the design.
TEST(Font8x8, SheetForLooking) {
  if (std::getenv("PLOT_FONT_SHEET") == nullptr) GTEST_SKIP() << "set PLOT_FONT_SHEET to draw the sheet";
  const std::vector<std::string> sample = {
      "The Plot Planner - 12 rows, 3' apart.",
      "Beans, peas; lettuce & kale (early)!",
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789",
      "abcdefghijklmnopqrstuvwxyz @#$%^*+=?",
      "jumpy quilt: gyp [x] {y} <z> ~`|\\/\"_",
      // Boxes of every kind, with text inside, to see the joins.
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
  };
  // The code chart: 16x16 cells with a one-pixel grey rule between them.
  const int chartW = 16 * 9 + 1, textW = 40 * 8;
  const int width = std::max(chartW, textW), chartH = 16 * 9 + 1;
  const int height = chartH + 8 + int(sample.size()) * 8;
  std::vector<int> px(size_t(width) * height, 0);
  auto put = [&](int x, int y, int v) { px[size_t(y) * width + x] = v; };
  auto draw = [&](uint8_t code, int x0, int y0) {
    Glyph g = GlyphOf(code);
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col) put(x0 + col, y0 + row, Lit(g, row, col) ? 255 : 0);
  };
  for (int y = 0; y < chartH; ++y)
    for (int x = 0; x < chartW; ++x)
      if (y % 9 == 0 || x % 9 == 0) put(x, y, 90);
  for (int code = 0; code < 256; ++code) draw(uint8_t(code), 1 + (code % 16) * 9, 1 + (code / 16) * 9);
  for (size_t line = 0; line < sample.size(); ++line)
    for (size_t i = 0; i < sample[line].size() && i < 40; ++i)
      draw(uint8_t(sample[line][i]), int(i) * 8, chartH + 8 + int(line) * 8);

  const std::string path = testing::TempDir() + "font8x8_sheet.pgm";
  {
    std::ofstream out(path);
    out << "P2\n" << width << ' ' << height << "\n255\n";
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) out << px[size_t(y) * width + x] << (x + 1 < width ? ' ' : '\n');
    }
    ASSERT_TRUE(out.good()) << path;
  }
  std::ifstream back(path);
  std::string magic;
  int w = 0, h = 0;
  back >> magic >> w >> h;
  EXPECT_EQ(magic, "P2");
  EXPECT_EQ(w, width);
  EXPECT_EQ(h, height);
  std::cout << "font sheet: " << path << "\n";
}

}  // namespace
}  // namespace plot
