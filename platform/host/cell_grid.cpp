#include "platform/host/cell_grid.h"

namespace plot {
namespace {

// The 256-colour palette entries closest to the 16 PC colours.
constexpr uint8_t kPc256[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
// The basic SGR colour (0-7) of each PC colour, and whether it is the bright one.
constexpr uint8_t kPcAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 0, 4, 2, 6, 1, 5, 3, 7};

void AppendNumber(std::string& out, int value) {
  char digits[12];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  while (n > 0) out.push_back(digits[--n]);
}

}  // namespace

void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out.push_back(static_cast<char>(ch));
  } else if (ch < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else if (ch < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  }
}

void CellEncoder::Forget() {
  row_ = col_ = -1;
  sgrKnown_ = false;
  cursorShown_ = -1;
}

void CellEncoder::ClearScreen(std::string& out) {
  out += "\x1b[0m\x1b[H\x1b[2J";
  sgrKnown_ = true;
  fg_ = bg_ = kDefaultColour;
  style_ = 0;
  row_ = col_ = 0;
}

void CellEncoder::MoveTo(int row, int col, std::string& out) {
  if (row == row_ && col == col_) return;
  if (row == row_ && col_ >= 0 && col > col_) {
    // Forward on the same line: CUF is shorter than a full position.
    int n = col - col_;
    out += "\x1b[";
    if (n > 1) AppendNumber(out, n);
    out.push_back('C');
  } else if (row == row_ && col_ >= 0) {
    out += "\x1b[";
    AppendNumber(out, col + 1);
    out.push_back('G');
  } else {
    out += "\x1b[";
    if (row != 0 || col != 0) {
      AppendNumber(out, row + 1);
      if (col != 0) {
        out.push_back(';');
        AppendNumber(out, col + 1);
      }
    }
    out.push_back('H');
  }
  row_ = row;
  col_ = col;
}

void CellEncoder::ColourCode(bool foreground, uint8_t colour, std::string& out) const {
  if (colour == kDefaultColour) {
    out += foreground ? "39" : "49";
  } else if (mode_ == ColourMode::Palette256) {
    out += foreground ? "38;5;" : "48;5;";
    AppendNumber(out, kPc256[colour & 15]);
  } else {
    bool bright = (colour & 8) != 0;
    int base = foreground ? (bright ? 90 : 30) : (bright ? 100 : 40);
    AppendNumber(out, base + kPcAnsi[colour & 15]);
  }
}

void CellEncoder::Select(const TermCell& cell, std::string& out) {
  uint8_t fg = mode_ == ColourMode::None ? kDefaultColour : cell.fg;
  uint8_t bg = mode_ == ColourMode::None ? kDefaultColour : cell.bg;
  if (sgrKnown_ && fg == fg_ && bg == bg_ && cell.style == style_) return;
  out += "\x1b[";
  bool reset = !sgrKnown_ || (style_ & ~cell.style) != 0;
  bool first = true;
  auto separator = [&] {
    if (!first) out.push_back(';');
    first = false;
  };
  if (reset) {
    separator();
    out.push_back('0');
  }
  uint8_t added = reset ? cell.style : static_cast<uint8_t>(cell.style & ~style_);
  if (added & kStyleBold) separator(), out.push_back('1');
  if (added & kStyleUnderline) separator(), out.push_back('4');
  if (added & kStyleBlink) separator(), out.push_back('5');
  if (added & kStyleReverse) separator(), out.push_back('7');
  // After a reset both colours are the default ones.
  uint8_t knownFg = reset ? kDefaultColour : fg_;
  uint8_t knownBg = reset ? kDefaultColour : bg_;
  if (fg != knownFg) separator(), ColourCode(true, fg, out);
  if (bg != knownBg) separator(), ColourCode(false, bg, out);
  out.push_back('m');
  sgrKnown_ = true;
  fg_ = fg;
  bg_ = bg;
  style_ = cell.style;
}

void CellEncoder::Diff(const CellGrid& before, const CellGrid& after, std::string& out) {
  for (int r = 0; r < after.Rows(); ++r) {
    for (int c = 0; c < after.Cols(); ++c) {
      const TermCell& cell = after.At(r, c);
      if (cell.image || cell == before.At(r, c)) continue;
      MoveTo(r, c, out);
      Select(cell, out);
      AppendUtf8(out, cell.ch < 0x20 ? U' ' : cell.ch);
      ++col_;
      // Autowrap is off; at the right edge the position is left unknown since
      // terminals differ in where the cursor then sits.
      if (col_ >= after.Cols()) row_ = col_ = -1;
    }
  }
}

void CellEncoder::PlaceCursor(const CursorPlace& place, std::string& out) {
  if (place.visible) {
    MoveTo(place.row, place.col, out);
    if (cursorShown_ != 1) out += "\x1b[?25h";
    cursorShown_ = 1;
  } else if (cursorShown_ != 0) {
    out += "\x1b[?25l";
    cursorShown_ = 0;
  }
}

}  // namespace plot
