#include "platform/host/cell_grid.h"

#include "platform/host/pc_palette.h"

namespace plot {
namespace {

// The 256-colour palette entries closest to the 16 PC colours.
constexpr uint8_t kPc256[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
// The basic SGR colour (0-7) of each PC colour, and whether it is the bright one.
constexpr uint8_t kPcAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 0, 4, 2, 6, 1, 5, 3, 7};
// Palette entries that are exactly a PC colour, shorter than its direct form:
// the cube's black and white.
constexpr uint8_t kExactBlack256 = 16;
constexpr uint8_t kExactWhite256 = 231;

void AppendNumber(std::string& out, int value) {
  char digits[12];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  while (n > 0) out.push_back(digits[--n]);
}

int Digits(int value) {
  int n = 1;
  while (value >= 10) value /= 10, ++n;
  return n;
}

// The SGR parameters that set or clear each style.
struct StyleCode {
  uint8_t style;
  char set;
  const char* clear;
};
constexpr StyleCode kStyleCodes[] = {
    {kStyleBold, '1', "22"}, {kStyleUnderline, '4', "24"}, {kStyleBlink, '5', "25"}, {kStyleReverse, '7', "27"}};

void AddParameter(std::string& params, const std::string& value) {
  if (!params.empty()) params.push_back(';');
  params += value;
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

void CellEncoder::ClearScreen(std::string& out, uint8_t background) {
  SelectForErase(background, out);
  out += "\x1b[2J";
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
    return;
  }
  colour &= 15;
  if (mode_ == ColourMode::Basic16) {
    bool bright = (colour & 8) != 0;
    int base = foreground ? (bright ? 90 : 30) : (bright ? 100 : 40);
    AppendNumber(out, base + kPcAnsi[colour]);
    return;
  }
  out += foreground ? "38;" : "48;";
  const auto rgb = PcColourRgb(colour);
  if (mode_ == ColourMode::Direct && colour != 0 && colour != 15) {
    out += "2;";
    AppendNumber(out, rgb[0]);
    out.push_back(';');
    AppendNumber(out, rgb[1]);
    out.push_back(';');
    AppendNumber(out, rgb[2]);
    return;
  }
  out += "5;";
  if (mode_ == ColourMode::Direct) AppendNumber(out, colour == 0 ? kExactBlack256 : kExactWhite256);
  else AppendNumber(out, kPc256[colour]);
}

void CellEncoder::SelectColours(uint8_t fg, uint8_t bg, uint8_t style, std::string& out) {
  if (mode_ == ColourMode::None) fg = bg = kDefaultColour;
  if (sgrKnown_ && fg == fg_ && bg == bg_ && style == style_) return;
  // From what is set, or from a reset: whichever is shorter.
  std::string fromReset = "0";
  for (const StyleCode& code : kStyleCodes)
    if (style & code.style) AddParameter(fromReset, std::string(1, code.set));
  std::string colour;
  if (fg != kDefaultColour) ColourCode(true, fg, colour), AddParameter(fromReset, colour);
  colour.clear();
  if (bg != kDefaultColour) ColourCode(false, bg, colour), AddParameter(fromReset, colour);
  if (fromReset == "0") fromReset.clear();  // ESC [ m alone resets
  std::string params = fromReset;
  if (sgrKnown_) {
    std::string changes;
    for (const StyleCode& code : kStyleCodes) {
      if ((style & code.style) && !(style_ & code.style)) AddParameter(changes, std::string(1, code.set));
      if (!(style & code.style) && (style_ & code.style)) AddParameter(changes, code.clear);
    }
    colour.clear();
    if (fg != fg_) ColourCode(true, fg, colour), AddParameter(changes, colour);
    colour.clear();
    if (bg != bg_) ColourCode(false, bg, colour), AddParameter(changes, colour);
    if (changes.size() <= params.size()) params = changes;
  }
  out += "\x1b[";
  out += params;
  out.push_back('m');
  sgrKnown_ = true;
  fg_ = fg;
  bg_ = bg;
  style_ = style;
}

void CellEncoder::Select(const TermCell& cell, std::string& out) {
  if (ShowsOnlyBackground(cell) && sgrKnown_) {
    // A blank shows only its background: the rest may stay as it is.
    SelectColours(fg_, cell.bg, static_cast<uint8_t>(style_ & ~kStylesShownOnBlanks), out);
    return;
  }
  SelectColours(cell.fg, cell.bg, cell.style, out);
}

void CellEncoder::SelectForErase(uint8_t background, std::string& out) {
  if (!sgrKnown_) {
    SelectColours(kDefaultColour, background, 0, out);
    return;
  }
  SelectColours(fg_, background, static_cast<uint8_t>(style_ & ~kStylesShownOnBlanks), out);
}

void CellEncoder::Put(const TermCell& cell, int cols, std::string& out) {
  Select(cell, out);
  AppendUtf8(out, cell.ch < 0x20 ? U' ' : cell.ch);
  ++col_;
  // Autowrap is off; at the right edge the position is left unknown since
  // terminals differ in where the cursor then sits.
  if (col_ >= cols) row_ = col_ = -1;
}

void CellEncoder::DiffRow(const CellGrid& before, const CellGrid& after, int r, std::string& out) {
  const int cols = after.Cols();
  auto changed = [&](int c) { return !after.At(r, c).image && !LookAlike(before.At(r, c), after.At(r, c)); };
  // A cell written as it stands with the colours already selected.
  auto cheapToRewrite = [&](int c) {
    const TermCell& cell = after.At(r, c);
    if (cell.image || cell.ch >= 0x80 || cell.ch < 0x20 || !sgrKnown_) return false;
    if (mode_ == ColourMode::None) return cell.style == style_;
    if (ShowsOnlyBackground(cell)) return cell.bg == bg_ && (style_ & kStylesShownOnBlanks) == 0;
    return cell.fg == fg_ && cell.bg == bg_ && cell.style == style_;
  };
  for (int c = 0; c < cols;) {
    const TermCell& cell = after.At(r, c);
    if (!changed(c)) {
      // A short gap between changed cells: rewriting it is shorter than a
      // cursor move over it.
      int next = 0;
      if (row_ == r && col_ == c) {
        for (int k = 0; k < 3 && c + k < cols && cheapToRewrite(c + k); ++k) {
          if (c + k + 1 < cols && changed(c + k + 1)) {
            next = k + 1;
            break;
          }
        }
      }
      for (int k = 0; k < next; ++k) Put(after.At(r, c + k), cols, out);
      c += next > 0 ? next : 1;
      continue;
    }
    if (ShowsOnlyBackground(cell) && CanErase(cell.bg)) {
      // The run of blanks of this background from here, and the last cell
      // in it that needs writing.
      int end = c;
      int last = c;
      while (end + 1 < cols && ShowsOnlyBackground(after.At(r, end + 1)) && after.At(r, end + 1).bg == cell.bg) {
        ++end;
        if (changed(end)) last = end;
      }
      const int count = last - c + 1;
      const bool toLineEnd = end == cols - 1;
      // After an erase the cursor has not moved: the next cell written on
      // the line needs a move.
      const int eraseBytes = toLineEnd ? 3 : 3 + Digits(count) + 4;
      MoveTo(r, c, out);
      if (eraseBytes < count) {
        SelectForErase(cell.bg, out);
        if (toLineEnd) {
          out += "\x1b[K";
          break;
        }
        out += "\x1b[";
        AppendNumber(out, count);
        out.push_back('X');
      } else {
        for (int k = c; k <= last; ++k) Put(after.At(r, k), cols, out);
      }
      c = last + 1;
      continue;
    }
    MoveTo(r, c, out);
    Put(cell, cols, out);
    ++c;
  }
}

void CellEncoder::Diff(const CellGrid& before, const CellGrid& after, std::string& out, const std::vector<bool>* rows) {
  for (int r = 0; r < after.Rows(); ++r) {
    if (rows && !(*rows)[static_cast<std::size_t>(r)]) continue;
    DiffRow(before, after, r, out);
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
