#include "platform/font8x8.h"

#include "platform/basic_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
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
    EXPECT_TRUE(fresh) << "code " << code << " looks like code " << it->second << Show(static_cast<uint8_t>(code));
  }
}

std::vector<int> Range(int first, int last) {
  std::vector<int> v;
  for (int c = first; c <= last; ++c) v.push_back(c);
  return v;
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

Glyph Transpose(const Glyph& g) {
  Glyph out{};
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col)
      if (Lit(g, row, col)) out[col] = static_cast<uint8_t>(out[col] | (0x80 >> row));
  return out;
}

Glyph Inverse(const Glyph& g) {
  Glyph out{};
  for (int row = 0; row < 8; ++row) out[row] = static_cast<uint8_t>(~g[row]);
  return out;
}

Glyph Union(const Glyph& a, const Glyph& b) {
  Glyph out{};
  for (int row = 0; row < 8; ++row) out[row] = static_cast<uint8_t>(a[row] | b[row]);
  return out;
}

TEST(Font8x8, PrintableAsciiIsDrawnAndDistinct) {
  EXPECT_TRUE(Blank(GlyphOf(' ')));
  ExpectDrawnAndDistinct(Range(33, 126));
}

TEST(Font8x8, BlockAndBoxCharactersAreDrawnAndDistinct) {
  ExpectDrawnAndDistinct(Range(0xB0, 0xDF));
  ExpectDrawnAndDistinct({0x18, 0x19, 0x1A, 0x1B, 0x1E, 0x1F, 0xF8, 0xF9, 0xFA, 0xFE});
}

// Every code stands for a character (code page 437, its control codes shown
// as pictures); all of them but the blanks must show, and each as itself.
TEST(Font8x8, EveryVisibleCharacterIsDrawnAndNoTwoLookAlike) {
  std::vector<int> visible;
  for (int code = 0; code < 256; ++code) {
    const char32_t ch = Cp437ToUnicode(static_cast<uint8_t>(code));
    if (ch == U' ' || ch == U'\u00A0') {
      EXPECT_TRUE(Blank(GlyphOf(static_cast<uint8_t>(code)))) << "code " << code << Show(static_cast<uint8_t>(code));
    } else {
      visible.push_back(code);
    }
  }
  EXPECT_EQ(visible.size(), 253u);  // all but 00h, 20h and FFh
  ExpectDrawnAndDistinct(visible);
}

// The codes drawn as text: letters, digits, punctuation and the signs used
// among them. The fractions, the halves of the integral (which join one above
// the other) and the pictures follow rules of their own.
std::vector<int> TextCodes() {
  std::vector<int> codes = Range(33, 126);
  for (int code = 0x80; code <= 0xAF; ++code)
    if (code != 0xAB && code != 0xAC) codes.push_back(code);
  for (int code = 0xE0; code <= 0xFD; ++code)
    if (code != 0xF4 && code != 0xF5) codes.push_back(code);
  return codes;
}

// Text keeps to columns 1-5 so neighbours never touch, and only what hangs
// below the line uses the bottom row: the letters with tails, the comma and
// semicolon, the cedillas, and the underscore, which spans the cell so that a
// run of them makes one line.
TEST(Font8x8, TextKeepsToItsColumnsAndOnlyTailsUseTheBottomRow) {
  const std::string hangs = "gjpqy,;_\x80\x87\x98\x9F\xE6\xED";  // and C/c cedilla, y diaeresis, f hook, mu, phi
  for (int code : TextCodes()) {
    const auto c = static_cast<uint8_t>(code);
    Glyph g = GlyphOf(c);
    SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << code << Show(c));
    if (code != '_') {
      EXPECT_EQ(ColumnBits(g, 0), 0);
      EXPECT_EQ(ColumnBits(g, 6), 0);
      EXPECT_EQ(ColumnBits(g, 7), 0);
    }
    EXPECT_EQ(g[7] != 0, hangs.find(char(code)) != std::string::npos);
  }
  EXPECT_EQ(GlyphOf('_')[7], 0xFF);
}

// The pictures of the control codes keep to the 7x7 square in the top left
// of the cell, as the arrows do, so that a row of them leaves a gap between
// each; the inverse bullet and circle fill the cell, and the arrow with a
// base stands on the bottom row.
TEST(Font8x8, PicturesKeepToTheirSquare) {
  std::vector<int> pictures = Range(0x01, 0x1F);
  pictures.push_back(0x7F);
  for (int code : pictures) {
    if (code == 0x08 || code == 0x0A || code == 0x17) continue;
    const auto c = static_cast<uint8_t>(code);
    Glyph g = GlyphOf(c);
    EXPECT_EQ(ColumnBits(g, 7), 0) << "code 0x" << std::hex << code << Show(c);
    EXPECT_EQ(g[7], 0) << "code 0x" << std::hex << code << Show(c);
  }
}

// A lower-case letter with a mark is the plain letter, unchanged from its
// x-height (row 2) down, with the mark in rows 0-1 above it; a mark looks the
// same on every letter that carries it.
TEST(Font8x8, MarksSitAboveTheLowerCaseLetterUnchanged) {
  struct Marked {
    const char* mark;
    std::vector<std::pair<uint8_t, char>> letters;  // code, plain letter
  };
  const Marked marks[] = {
      {"acute", {{0x82, 'e'}, {0xA0, 'a'}, {0xA1, 'i'}, {0xA2, 'o'}, {0xA3, 'u'}}},
      {"grave", {{0x85, 'a'}, {0x8A, 'e'}, {0x8D, 'i'}, {0x95, 'o'}, {0x97, 'u'}}},
      {"circumflex", {{0x83, 'a'}, {0x88, 'e'}, {0x8C, 'i'}, {0x93, 'o'}, {0x96, 'u'}}},
      {"diaeresis", {{0x81, 'u'}, {0x84, 'a'}, {0x89, 'e'}, {0x8B, 'i'}, {0x94, 'o'}, {0x98, 'y'}}},
      {"ring", {{0x86, 'a'}}},
      {"tilde", {{0xA4, 'n'}}},
  };
  std::map<std::string, Glyph> markRows;  // rows 0-1 of each mark, the rest dark
  for (const Marked& m : marks) {
    for (auto [code, plain] : m.letters) {
      SCOPED_TRACE(testing::Message() << m.mark << " on '" << plain << "'" << Show(code));
      Glyph g = GlyphOf(code), base = GlyphOf(static_cast<uint8_t>(plain));
      for (int row = 2; row < 8; ++row) EXPECT_EQ(g[row], base[row]) << "row " << row;
      Glyph top{g[0], g[1]};
      EXPECT_FALSE(Blank(top));
      auto [first, fresh] = markRows.emplace(m.mark, top);
      if (!fresh) {
        EXPECT_EQ(top, first->second) << "unlike the " << m.mark << " on the first letter";
      }
    }
  }
  // The acute and the grave lean opposite ways from the same middle.
  EXPECT_EQ(markRows["acute"], MirrorColumns(markRows["grave"], 6));
  // Both cedillas hang the same below the line.
  EXPECT_EQ(GlyphOf(0x80)[6], GlyphOf(0x87)[6]);
  EXPECT_EQ(GlyphOf(0x80)[7], GlyphOf(0x87)[7]);
}

// A capital with a mark wears it at the top of the cell and stands on the
// line with the same foot as the plain capital.
TEST(Font8x8, CapitalsWithAMarkKeepTheirFoot) {
  const std::pair<uint8_t, char> capitals[] = {{0x8E, 'A'}, {0x8F, 'A'}, {0x90, 'E'},
                                               {0x99, 'O'}, {0x9A, 'U'}, {0xA5, 'N'}};
  for (auto [code, plain] : capitals) {
    SCOPED_TRACE(testing::Message() << "'" << plain << "' with a mark" << Show(code));
    Glyph g = GlyphOf(code), base = GlyphOf(static_cast<uint8_t>(plain));
    EXPECT_NE(g[0], 0);
    EXPECT_EQ(g[6], base[6]);
  }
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

// The arrows and triangles point the right way and are mirror images of one
// another within their 7x7 frame.
TEST(Font8x8, ArrowsAndTrianglesPointTheirWay) {
  Glyph up = GlyphOf(0x18), down = GlyphOf(0x19), right = GlyphOf(0x1A), left = GlyphOf(0x1B);
  EXPECT_EQ(up[0], 0x10);                 // the tip alone on top
  EXPECT_EQ(ColumnBits(right, 6), 0x10);  // the tip alone at the right
  EXPECT_EQ(down, FlipRows(up, 6));
  EXPECT_EQ(left, MirrorColumns(right, 6));
  Glyph upTri = GlyphOf(0x1E), downTri = GlyphOf(0x1F);
  EXPECT_LT(std::popcount(upTri[2]), std::popcount(upTri[5]));
  EXPECT_EQ(downTri, FlipRows(upTri, 7));
  EXPECT_LT(LitCount(GlyphOf(0xFA)), LitCount(GlyphOf(0xF9)));
  EXPECT_LT(LitCount(GlyphOf(0xF9)), LitCount(GlyphOf(0xFE)));
}

// Signs that are drawn as images of other signs: turned, mirrored, inverted
// or put together from them, so that each pair matches and points its way.
TEST(Font8x8, SignsMatchTheSignsTheyAreDrawnFrom) {
  auto turned = [](const Glyph& g) { return FlipRows(MirrorColumns(g, 6), 6); };  // in the 7x7 frame
  auto mirrored = [](const Glyph& g) { return MirrorColumns(g, 6); };
  struct Pair {
    uint8_t code;
    Glyph expected;
    const char* how;
  };
  const Pair pairs[] = {
      {0x10, Transpose(GlyphOf(0x1F)), "right pointer: the down triangle on its side"},
      {0x11, Transpose(GlyphOf(0x1E)), "left pointer: the up triangle on its side"},
      {0x12, Union(GlyphOf(0x18), GlyphOf(0x19)), "up down arrow: the up and the down arrow"},
      {0x1D, Union(GlyphOf(0x1A), GlyphOf(0x1B)), "left right arrow: the left and the right arrow"},
      {0xA8, turned(GlyphOf('?')), "inverted question mark"},
      {0xAD, turned(GlyphOf('!')), "inverted exclamation mark"},
      {0xAF, mirrored(GlyphOf(0xAE)), "right double angle quote: the left one mirrored"},
      {0xA9, mirrored(GlyphOf(0xAA)), "reversed not sign"},
      {0xF3, mirrored(GlyphOf(0xF2)), "less or equal: greater or equal mirrored"},
      {0xF5, FlipRows(MirrorColumns(GlyphOf(0xF4), 6), 7), "bottom of the integral: the top turned"},
      {0x08, Inverse(GlyphOf(0x07)), "inverse bullet"},
      {0x0A, Inverse(GlyphOf(0x09)), "inverse white circle"},
  };
  for (const Pair& p : pairs) EXPECT_EQ(GlyphOf(p.code), p.expected) << p.how << Show(p.code);

  // The arrow with a base is the up down arrow standing on a line.
  Glyph upDown = GlyphOf(0x12), withBase = GlyphOf(0x17);
  EXPECT_EQ(upDown[7], 0);
  EXPECT_NE(withBase[7], 0);
  withBase[7] = 0;
  EXPECT_EQ(withBase, upDown);

  // The two halves of the integral join into one stroke, one above the other.
  EXPECT_NE(GlyphOf(0xF4)[7], 0);
  EXPECT_EQ(GlyphOf(0xF4)[7], GlyphOf(0xF5)[0]);

  // The black face is the white face with its inside inverted.
  Glyph white = GlyphOf(0x01), black = GlyphOf(0x02);
  for (int row = 1; row <= 5; ++row) white[row] ^= 0x7C;  // columns 1-5
  EXPECT_EQ(black, white) << Show(0x01) << Show(0x02);
}

}  // namespace
}  // namespace plot
