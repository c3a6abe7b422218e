/*
 * Turns the machine's display memory into terminal cells, one character cell or one 8x8 pixel tile
 * at a time. Text modes decode pairs of character and attribute bytes. A graphics tile is first
 * asked for a character, either one written there or a digit recognised in its pixels, and only
 * without one is it reduced to half blocks or braille. The art reads an unpacked buffer of one
 * colour per pixel, while digit recognition reads the packed display memory, so both must hold the
 * same frame. Picture cells that fall outside the grid are skipped.
 */
#include "platform/host/compose.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

#include "platform/basic_text.h"
#include "platform/font8x8.h"
#include "platform/host/pc_palette.h"

namespace plot {
namespace {

// Compared with the whole three-bit foreground, not tested as a bit: 07h has this bit set too, yet
// is shown plain.
constexpr uint8_t kMonoUnderline = 0x01;
constexpr uint8_t kMonoIntense = 0x08;
constexpr uint8_t kAttrBlink = 0x80;

// Codes 0 and FFh become real blanks, as does anything mapped below 20h, so no control code gets
// into a cell and the encoder can treat these cells as erasable background.
char32_t CharOf(uint8_t code) {
  if (code == 0 || code == 0xFF) return U' ';
  char32_t ch = Cp437ToUnicode(code);
  return ch < 0x20 ? U' ' : ch;
}

// A colour display attribute: foreground in the low nibble, background in
// bits 4-6, blink in bit 7.
TermCell ColourCell(uint8_t code, uint8_t attr) {
  TermCell cell;
  cell.ch = CharOf(code);
  // For example, 9Eh gives foreground 14, background 1 and blink. Bit 7 is taken by blink, so a
  // background is never above 7.
  cell.fg = attr & 0x0F;
  cell.bg = (attr >> 4) & 0x07;
  cell.style = (attr & kAttrBlink) ? kStyleBlink : 0;
  return cell;
}

// A monochrome display attribute, shown in the terminal's own colours:
// 70h reverse, 00h/08h/80h/88h nothing visible, foreground 1 underlined,
// bit 3 intense.
TermCell MonoCell(uint8_t code, uint8_t attr) {
  TermCell cell;
  cell.ch = CharOf(code);
  uint8_t fore = attr & 0x07;
  uint8_t back = (attr >> 4) & 0x07;
  // This test must come before the one for foreground 0: 70h has foreground 0 as well and would
  // otherwise be blanked.
  if (back == 0x07 && fore == 0) {
    cell.style |= kStyleReverse;
  } else if (fore == 0) {
    cell.ch = U' ';  // the non-display attributes
  } else if (fore == kMonoUnderline) {
    cell.style |= kStyleUnderline;
  }
  // Intensity and blink are added whatever the branch above chose: 78h is bold reverse, while 88h
  // is a bold blank, which still shows only its background.
  if (attr & kMonoIntense) cell.style |= kStyleBold;
  if (attr & kAttrBlink) cell.style |= kStyleBlink;
  return cell;
}

// The colour a graphics text character was drawn in: the most frequent
// colour of its cell other than the background (palette colour 3 when there
// is none, as for a character drawn in the background colour).
uint8_t TextColour(const MachineState& machine, const uint8_t* pixels, uint8_t background, int row, int col) {
  int counts[16] = {};
  for (int y = row * 8; y < row * 8 + 8; ++y)
    for (int x = col * 8; x < col * 8 + 8; ++x) ++counts[pixels[static_cast<std::size_t>(y) * kGraphicsWidth + x] & 15];
  int best = -1;
  // The strict comparison leaves a tie with the lower colour number.
  for (int c = 0; c < 16; ++c)
    if (c != background && counts[c] > 0 && (best < 0 || counts[c] > counts[best])) best = c;
  if (best < 0) best = GraphicsPcColour(machine, 3);
  // Palette colour 3 may itself be the background. White, or black on white, then keeps the
  // character visible.
  if (best == background) best = background == 15 ? 0 : 15;
  return static_cast<uint8_t>(best);
}

}  // namespace

// Each scale covers the full 320x200 picture, as 2 x 160 by 4 x 50 does, and divides 8 evenly, so
// a tile always fills whole cells. Both dimensions must fit: a 200x40 terminal still gets 80x25.
ArtScale ChooseArtScale(GraphicsStyle style, int termCols, int termRows) {
  switch (style) {
    case GraphicsStyle::Braille:
      if (termCols >= 160 && termRows >= 50) return {2, 4, 160, 50};
      return {4, 8, 80, 25};
    case GraphicsStyle::HalfBlock:
      if (termCols >= 320 && termRows >= 100) return {1, 2, 320, 100};
      if (termCols >= 160 && termRows >= 50) return {2, 4, 160, 50};
      return {4, 8, 80, 25};
    case GraphicsStyle::Kitty:
    case GraphicsStyle::Sixel: break;
  }
  return {4, 8, 80, 25};
}

void ComposeText(const MachineState& machine, CellGrid& grid, int originRow, int originCol, CursorPlace* cursor) {
  bool mono = machine.active == Display::Mono;
  // A colour display with any width other than 40 is read as 80 columns, which keeps the offsets
  // below within one of two known layouts.
  int columns = mono ? 80 : (machine.columns == 40 ? 40 : 80);
  int cellWidth = columns == 40 ? 2 : 1;
  const uint8_t* memory = mono ? machine.monoMemory : machine.colourMemory;
  for (int r = 0; r < kTextRows; ++r) {
    for (int c = 0; c < columns; ++c) {
      // Two bytes per cell, the character first: row 1, column 0 lies at offset 160 with 80
      // columns and at 80 with 40.
      std::size_t offset = (static_cast<std::size_t>(r) * columns + c) * 2;
      TermCell cell =
          mono ? MonoCell(memory[offset], memory[offset + 1]) : ColourCell(memory[offset], memory[offset + 1]);
      int row = originRow + r;
      int col = originCol + c * cellWidth;
      if (!grid.Contains(row, col)) continue;
      grid.At(row, col) = cell;
      if (cellWidth == 2 && grid.Contains(row, col + 1)) {
        // The second column keeps the attribute, so the background runs unbroken across the
        // doubled cell.
        TermCell blank = cell;
        blank.ch = U' ';
        blank.style &= static_cast<uint8_t>(~kStyleUnderline);
        grid.At(row, col + 1) = blank;
      }
    }
  }
  if (cursor) {
    // The position is filled in even when the cursor is hidden or off the text area, so it means
    // something only while visible is set.
    cursor->visible = machine.cursorVisible != 0 && machine.cursorRow < kTextRows && machine.cursorColumn < columns;
    cursor->row = originRow + machine.cursorRow;
    cursor->col = originCol + machine.cursorColumn * cellWidth;
  }
}

uint8_t BlockColour(const uint8_t* pixels, int x0, int y0, int width, int height, uint8_t background) {
  // Only the colours the block holds are looked at, lowest first, so a
  // braille dot of a few pixels costs little and a tie goes to the lower.
  int counts[16] = {};
  unsigned held = 0;
  for (int y = y0; y < y0 + height; ++y) {
    const uint8_t* line = pixels + static_cast<std::size_t>(y) * kGraphicsWidth;
    for (int x = x0; x < x0 + width; ++x) {
      const int c = line[x] & 15;
      ++counts[c];
      held |= 1u << c;
    }
  }
  // A background of 16 or more, such as kDefaultColour, matches no pixel colour, and the check
  // also keeps the shift within the word.
  if (background < 16) held &= ~(1u << background);
  int best = -1;
  // Each pass takes the lowest set bit and then clears it. A block of seven background pixels and
  // one of colour 3 leaves only bit 3, so the single pixel wins.
  for (; held != 0; held &= held - 1) {
    const int c = std::countr_zero(held);
    if (best < 0 || counts[c] > counts[best]) best = c;
  }
  return best >= 0 ? static_cast<uint8_t>(best) : background;
}

TermCell BrailleCell(const uint8_t dots[4][2], uint8_t background) {
  // The two most frequent colours; the background one goes to the cell's
  // background when it is one of them, else the more frequent one does.
  int counts[16] = {};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 2; ++x) ++counts[dots[y][x] & 15];
  int first = -1, second = -1;
  for (int c = 0; c < 16; ++c) {
    if (counts[c] == 0) continue;
    // When a new leader appears, the old one drops to second place. Eight dots are always counted,
    // so first is set after the loop.
    if (first < 0 || counts[c] > counts[first]) {
      second = first;
      first = c;
    } else if (second < 0 || counts[c] > counts[second]) {
      second = c;
    }
  }
  TermCell cell;
  if (second < 0) {
    cell.ch = U' ';
    cell.fg = cell.bg = static_cast<uint8_t>(first);
    return cell;
  }
  // If neither colour is the background, the more frequent one fills the cell and the other draws
  // the dots.
  int back = (second == background) ? second : first;
  int fore = back == first ? second : first;
  // Dot numbering of the braille block: 1-3 and 7 down the left column,
  // 4-6 and 8 down the right one.
  static constexpr uint8_t kDotBit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
  // Every dot that is not the back colour is raised, so a third or fourth colour shows in the fore
  // colour. Raising only the top left and bottom right dots gives 01h + 80h = 81h, the character
  // U+2881.
  uint8_t bits = 0;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 2; ++x)
      if (dots[y][x] != back) bits |= kDotBit[y][x];
  cell.ch = static_cast<char32_t>(0x2800 + bits);
  cell.fg = static_cast<uint8_t>(fore);
  cell.bg = static_cast<uint8_t>(back);
  return cell;
}

void ComposeArtTile(const MachineState& machine, const uint8_t* px, uint8_t background, GraphicsStyle style,
                    const ArtScale& scale, CellGrid& grid, int originRow, int originCol, int tileRow, int tileCol,
                    DigitMemo* digits) {
  // Text goes first because it fills the tile's whole block of cells; art is drawn only when the
  // tile holds no character.
  if (OverlayTileText(machine, px, background, scale, grid, originRow, originCol, tileRow, tileCol,
                      PictureDigits::AsText, digits))
    return;
  const int cellsAcross = 8 / scale.pixelsX;
  const int cellsDown = 8 / scale.pixelsY;
  const int r0 = tileRow * cellsDown;
  const int c0 = tileCol * cellsAcross;
  // A tile of one colour, as most are, is blanks of that colour.
  const uint8_t first = px[static_cast<std::size_t>(tileRow * 8) * kGraphicsWidth + tileCol * 8];
  // Eight copies of the first pixel let each line of the tile be compared in one step, whatever
  // the byte order.
  uint64_t pattern = 0;
  std::memset(&pattern, first, sizeof pattern);
  bool plain = true;
  for (int y = tileRow * 8; y < tileRow * 8 + 8 && plain; ++y) {
    uint64_t line = 0;
    std::memcpy(&line, px + static_cast<std::size_t>(y) * kGraphicsWidth + tileCol * 8, sizeof line);
    plain = line == pattern;
  }
  for (int r = r0; r < r0 + cellsDown; ++r) {
    for (int c = c0; c < c0 + cellsAcross; ++c) {
      if (!grid.Contains(originRow + r, originCol + c)) continue;
      TermCell cell;
      if (plain) {
        // The character stays the default blank, which the encoder can erase in runs.
        cell.fg = cell.bg = first;
      } else if (style == GraphicsStyle::HalfBlock) {
        int x0 = c * scale.pixelsX;
        int y0 = r * scale.pixelsY;
        int half = scale.pixelsY / 2;
        uint8_t top = BlockColour(px, x0, y0, scale.pixelsX, half, background);
        uint8_t bottom = BlockColour(px, x0, y0 + half, scale.pixelsX, half, background);
        // The upper half block paints its top in the foreground and its bottom in the background.
        // Equal halves need no glyph and become a blank.
        cell.ch = top == bottom ? U' ' : U'\u2580';
        cell.fg = top;
        cell.bg = bottom;
      } else {
        int x0 = c * scale.pixelsX;
        int y0 = r * scale.pixelsY;
        uint8_t dots[4][2];
        // A dot covers one pixel at 2x4 pixels per cell and 2x2 pixels at 4x8.
        int dotW = scale.pixelsX / 2;
        int dotH = scale.pixelsY / 4;
        for (int y = 0; y < 4; ++y)
          for (int x = 0; x < 2; ++x)
            dots[y][x] = BlockColour(px, x0 + x * dotW, y0 + y * dotH, dotW, dotH, background);
        cell = BrailleCell(dots, background);
      }
      grid.At(originRow + r, originCol + c) = cell;
    }
  }
}

namespace {

// The 2-bit colour of a pixel of the graphics screen.
int PixelIndex(const MachineState& machine, int x, int y) {
  const uint8_t byte = machine.colourMemory[GraphicsLineOffset(y) + static_cast<std::size_t>(x >> 2)];
  // Four pixels share a byte, the leftmost in the top two bits: x = 5 is in byte 1, shifted right
  // by 4.
  return (byte >> (6 - 2 * (x & 3))) & 3;
}

// A digit of the machine's font drawn into a picture on the text cell grid
// (the region map's labels): two colours whose pattern is exactly the glyph.
uint8_t RecognisedDigit(const MachineState& machine, int row, int col) {
  // A tile of one colour, as most are, holds no digit: its two bytes a line
  // are all the same four-pixel pattern of one colour.
  const uint8_t first = machine.colourMemory[GraphicsLineOffset(row * 8) + static_cast<std::size_t>(col) * 2];
  // These four bytes are colours 0 to 3 repeated across four pixels; any other first byte already
  // mixes colours.
  bool plain = first == 0x00 || first == 0x55 || first == 0xAA || first == 0xFF;
  for (int y = row * 8; y < row * 8 + 8 && plain; ++y) {
    const uint8_t* line = machine.colourMemory + GraphicsLineOffset(y) + static_cast<std::size_t>(col) * 2;
    plain = line[0] == first && line[1] == first;
  }
  if (plain) return 0;
  int fore = -1;
  int back = -1;
  uint8_t bits[8] = {};
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const int colour = PixelIndex(machine, col * 8 + x, row * 8 + y);
      if (x == 0 && y == 0) back = colour;
      if (colour == back) continue;
      if (fore < 0) fore = colour;
      if (colour != fore) return 0;
      // Bit 7 is the leftmost pixel, as in the glyphs, so the rows compare byte for byte whichever
      // two colours were used.
      bits[y] |= static_cast<uint8_t>(0x80 >> x);
    }
  }
  if (fore < 0) return 0;
  for (uint8_t code = '0'; code <= '9'; ++code)
    if (std::memcmp(Glyph8x8(code), bits, sizeof bits) == 0) return code;
  return 0;
}

}  // namespace

uint8_t DigitMemo::Digit(const MachineState& machine, int row, int col) {
  // Row and column are not checked here; they must lie within the text grid of the graphics
  // screen.
  Tile& tile = tiles_[static_cast<std::size_t>(row * kGraphicsColumns + col)];
  std::array<uint8_t, 16> bytes;
  for (int y = 0; y < 8; ++y)
    std::memcpy(&bytes[static_cast<std::size_t>(2 * y)],
                machine.colourMemory + GraphicsLineOffset(row * 8 + y) + static_cast<std::size_t>(col) * 2, 2);
  // The code depends on nothing in the machine but these 16 bytes, so equal bytes give the same
  // answer, including 0 for no digit. The memo therefore needs no clearing between frames.
  if (tile.known && tile.bytes == bytes) return tile.code;
  tile = {.known = true, .code = RecognisedDigit(machine, row, col), .bytes = bytes};
  return tile.code;
}

uint8_t GraphicsTextCode(const MachineState& machine, int row, int col, PictureDigits digits, DigitMemo* memo) {
  const uint8_t code = machine.graphicsText[row][col];
  // A written blank counts as no text, so a digit drawn in the pixels there can still be found.
  if (code != 0 && code != ' ' && code != 0xFF) return code;
  if (digits == PictureDigits::AsPixels) return 0;
  return memo ? memo->Digit(machine, row, col) : RecognisedDigit(machine, row, col);
}

bool GraphicsTextShown(const MachineState& machine, int row, int col, PictureDigits digits) {
  // No memo is passed, so with AsText a cell without written text has its pixels examined again on
  // each call.
  return GraphicsTextCode(machine, row, col, digits) != 0;
}

bool OverlayTileText(const MachineState& machine, const uint8_t* pixels, uint8_t background, const ArtScale& scale,
                     CellGrid& grid, int originRow, int originCol, int tileRow, int tileCol, PictureDigits digits,
                     DigitMemo* memo) {
  const uint8_t code = GraphicsTextCode(machine, tileRow, tileCol, digits, memo);
  // The grid is still untouched here, so the caller can go on to draw the tile as pixels.
  if (code == 0) return false;
  const int blockCols = 8 / scale.pixelsX;
  const int blockRows = std::max(1, 8 / scale.pixelsY);
  TermCell cell;
  cell.ch = CharOf(code);
  cell.bg = background;
  cell.fg = TextColour(machine, pixels, background, tileRow, tileCol);
  for (int y = 0; y < blockRows; ++y) {
    for (int x = 0; x < blockCols; ++x) {
      int row = originRow + tileRow * blockRows + y;
      int col = originCol + tileCol * blockCols + x;
      if (!grid.Contains(row, col)) continue;
      TermCell put = cell;
      // At 2x4 pixels per cell the block is 4 columns by 2 rows: one character and seven blanks,
      // which also overwrite whatever the block showed before.
      if (x != 0 || y != 0) put.ch = U' ';
      grid.At(row, col) = put;
    }
  }
  return true;
}

void ComposeTooSmall(CellGrid& grid) {
  grid.Fill(TermCell{});
  static constexpr std::string_view kLines[] = {
      "The Plot Planner needs a terminal",
      "of at least 80 columns and 25 lines.",
      "Please enlarge this window.",
  };
  // Starts one row above the middle, so the three lines sit around it: row 11 of 24. In a one-row
  // window this is row 0 and only the first line appears.
  int row = std::max(0, grid.Rows() / 2 - 1);
  for (std::string_view line : kLines) {
    if (row >= grid.Rows()) break;
    // A line wider than the window starts at column 0 and is cut at the right edge; the first
    // line, 33 characters long, starts at column 13 of 60.
    int col = std::max(0, (grid.Cols() - static_cast<int>(line.size())) / 2);
    for (std::size_t i = 0; i < line.size() && col + static_cast<int>(i) < grid.Cols(); ++i) {
      TermCell cell;
      cell.ch = static_cast<unsigned char>(line[i]);
      cell.style = kStyleBold;
      grid.At(row, col + static_cast<int>(i)) = cell;
    }
    ++row;
  }
}

}  // namespace plot
