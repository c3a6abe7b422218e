/*
 * Plays bytes into a grid of cells, so that tests can ask what a terminal would show. Feed runs a
 * state machine over the bytes: finished characters go to Put, control sequences to Csi, and
 * strings to String, which passes them on to the kitty or sixel code or, for a tmux wrapper, back
 * into Feed. The state lives in members, so a sequence may be split between two Feed calls. Text
 * sits in one of two grids, picked by alternate_, while sixel colours sit in one plane of pixels
 * that serves both. Writing or erasing a cell also clears its pixels, which keeps the two in step.
 */
#include "tests/host/vt_screen.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "platform/host/cell_grid.h"

namespace plot::testing {
namespace {

// The added ';' closes the last field. "1;;3" gives 1, 0, 3, and an empty string gives a single 0,
// which is how a bare "m" reaches Sgr as a reset.
std::vector<int> Numbers(const std::string& params) {
  std::vector<int> values;
  std::string field;
  for (char c : params + ";") {
    if (c == ';') {
      values.push_back(field.empty() ? 0 : std::atoi(field.c_str()));
      field.clear();
    } else if (c >= '0' && c <= '9') {
      field.push_back(c);
    }
  }
  return values;
}

// The keys of a kitty command: "a=T,f=100,..." as a map.
std::map<std::string, std::string> KittyKeys(const std::string& keys) {
  std::map<std::string, std::string> out;
  std::size_t pos = 0;
  while (pos < keys.size()) {
    std::size_t comma = keys.find(',', pos);
    if (comma == std::string::npos) comma = keys.size();
    std::string item = keys.substr(pos, comma - pos);
    std::size_t equals = item.find('=');
    // Splits at the first '=', so a value may hold more of them. An item without one is dropped,
    // and a repeated key keeps its last value.
    if (equals != std::string::npos) out[item.substr(0, equals)] = item.substr(equals + 1);
    pos = comma + 1;
  }
  return out;
}

// The fallback stands for a missing key; a key whose value has no number gives 0 from atoi.
int KeyNumber(const std::map<std::string, std::string>& keys, const std::string& key, int fallback) {
  auto it = keys.find(key);
  return it == keys.end() ? fallback : std::atoi(it->second.c_str());
}

}  // namespace

std::string Unbase64(const std::string& text) {
  std::string out;
  // Only the low `bits` bits of buffer are still to be written; older ones shift out at the top,
  // harmless in an unsigned type. For "TWE=", T and W (19, 22) make 12 bits and give 'M' with 4
  // left, E (4) makes 10 and gives 'a', and the last 2 bits are dropped.
  uint32_t buffer = 0;
  int bits = 0;
  for (char c : text) {
    int v;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    else if (c >= '0' && c <= '9') v = c - '0' + 52;
    else if (c == '+') v = 62;
    else if (c == '/') v = 63;
    else continue;
    buffer = (buffer << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
    }
  }
  return out;
}

bool LookAlike(const VtCell& a, const VtCell& b) {
  auto blank = [](const VtCell& c) { return !c.image && c.ch == U' ' && !c.underline && !c.reverse; };
  if (blank(a) && blank(b)) return a.bg == b.bg;
  // Colours are compared as SGR text, so "31" and "38;5;1" count as different.
  return a.image == b.image && a.ch == b.ch && a.fg == b.fg && a.bg == b.bg && a.bold == b.bold &&
         a.underline == b.underline && a.reverse == b.reverse && a.blink == b.blink;
}

// altCells_ copies mainCells_, so mainCells_ must stay declared before it in the class. The pixel
// plane uses the default cell size: 80x24 cells of 10x20 make 800 x 480 entries.
VtScreen::VtScreen(int cols, int rows)
    : cols_(cols), rows_(rows), mainCells_(static_cast<std::size_t>(cols * rows)), altCells_(mainCells_) {
  sixel_.assign(static_cast<std::size_t>(cols * cellW_) * rows * cellH_, -1);
}

void VtScreen::SetCellPixels(int width, int height) {
  cellW_ = width;
  cellH_ = height;
  // The width of a pixel row changes with the cell size, so old pixels can't be kept. Cells
  // already marked as image keep their mark.
  sixel_.assign(static_cast<std::size_t>(cols_ * cellW_) * rows_ * cellH_, -1);
}

// Nothing is reflowed: both grids and the pixel plane start blank, and the cursor is pulled inside
// the new size. The pen, the modes and the kitty picture stay.
void VtScreen::Resize(int cols, int rows) {
  cols_ = cols;
  rows_ = rows;
  mainCells_.assign(static_cast<std::size_t>(cols * rows), VtCell{});
  altCells_ = mainCells_;
  sixel_.assign(static_cast<std::size_t>(cols * cellW_) * rows * cellH_, -1);
  row_ = std::min(row_, rows - 1);
  col_ = std::min(col_, cols - 1);
}

// Reads the grid now showing. The caller must keep row and col inside it, as the index is not
// checked.
const VtCell& VtScreen::Cell(int row, int col) const { return Cells()[static_cast<std::size_t>(row * cols_ + col)]; }

int VtScreen::SixelPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= cols_ * cellW_ || y >= rows_ * cellH_) return -1;
  return sixel_[static_cast<std::size_t>(y) * cols_ * cellW_ + x];
}

std::string VtScreen::Row(int row) const {
  std::string out;
  for (int c = 0; c < cols_; ++c) AppendUtf8(out, Cell(row, c).ch);
  return out;
}

std::string VtScreen::Text() const {
  std::string out;
  for (int r = 0; r < rows_; ++r) {
    if (r) out.push_back('\n');
    out += Row(r);
  }
  return out;
}

// Looks at one row at a time, so text that wrapped onto the next row is not found.
bool VtScreen::Contains(const std::string& text) const {
  for (int r = 0; r < rows_; ++r)
    if (Row(r).find(text) != std::string::npos) return true;
  return false;
}

// Filling the last column leaves the cursor there and only notes the wrap; the next character
// carries it out. With 80 columns the 80th character lands in column 79 and the 81st in column 0
// of the next row. On the last row the wrap goes back to column 0 of that same row without
// scrolling. With autowrap off, the last column is overwritten.
void VtScreen::Put(char32_t ch) {
  if (pendingWrap_ && autowrap_) {
    col_ = 0;
    if (row_ + 1 < rows_) ++row_;
  }
  pendingWrap_ = false;
  // The pen never has image set, so this copy also lifts a picture's mark from the cell.
  VtCell cell = pen_;
  cell.ch = ch;
  Cells()[static_cast<std::size_t>(row_ * cols_ + col_)] = cell;
  // A character replaces whatever picture was drawn in its cell.
  for (int y = row_ * cellH_; y < (row_ + 1) * cellH_; ++y)
    std::fill_n(sixel_.begin() + static_cast<std::ptrdiff_t>(y) * cols_ * cellW_ + col_ * cellW_, cellW_, -1);
  if (col_ + 1 < cols_) {
    ++col_;
  } else {
    pendingWrap_ = true;
  }
}

// Erased cells take the background colour set (background colour erase).
void VtScreen::Erase(int row, int from, int to) {
  VtCell blank;
  blank.bg = pen_.bg;
  // `to` is inclusive and may lie past the edge; the loop clips it, and the X sequence relies on
  // that.
  for (int c = std::max(0, from); c <= to && c < cols_; ++c) {
    Cells()[static_cast<std::size_t>(row * cols_ + c)] = blank;
    for (int y = row * cellH_; y < (row + 1) * cellH_; ++y)
      std::fill_n(sixel_.begin() + static_cast<std::ptrdiff_t>(y) * cols_ * cellW_ + c * cellW_, cellW_, -1);
  }
}

void VtScreen::Sgr(const std::string& params) {
  std::vector<int> v = Numbers(params);
  for (std::size_t i = 0; i < v.size(); ++i) {
    int n = v[i];
    if (n == 0) {
      pen_ = VtCell{};
    } else if (n == 1) {
      pen_.bold = true;
    } else if (n == 4) {
      pen_.underline = true;
    } else if (n == 5) {
      pen_.blink = true;
    } else if (n == 7) {
      pen_.reverse = true;
    } else if (n == 22) {
      pen_.bold = false;
    } else if (n == 24) {
      pen_.underline = false;
    } else if (n == 25) {
      pen_.blink = false;
    } else if (n == 27) {
      pen_.reverse = false;
    } else if ((n == 38 || n == 48) && i + 2 < v.size() && v[i + 1] == 5) {
      (n == 38 ? pen_.fg : pen_.bg) = std::to_string(n) + ";5;" + std::to_string(v[i + 2]);
      // Steps over the operands just read. Without it the 5 in "38;5;196" would be taken as blink
      // on the next turn.
      i += 2;
    } else if ((n == 38 || n == 48) && i + 4 < v.size() && v[i + 1] == 2) {
      (n == 38 ? pen_.fg : pen_.bg) = std::to_string(n) + ";2;" + std::to_string(v[i + 2]) + ";" +
                                      std::to_string(v[i + 3]) + ";" + std::to_string(v[i + 4]);
      i += 4;
    } else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97) || n == 39) {
      pen_.fg = std::to_string(n);
    } else if ((n >= 40 && n <= 47) || (n >= 100 && n <= 107) || n == 49) {
      pen_.bg = std::to_string(n);
    }
  }
}

void VtScreen::Csi(const std::string& params, char final) {
  bool isPrivate = !params.empty() && params[0] == '?';
  std::vector<int> v = Numbers(isPrivate ? params.substr(1) : params);
  // A missing parameter and a 0 both mean the default, so "0C" moves one column just as "C" does.
  auto arg = [&](std::size_t i, int fallback) { return i < v.size() && v[i] != 0 ? v[i] : fallback; };
  // Colours and private modes leave a noted wrap standing, so text coloured anew after the last
  // column still goes on to the next row. Other sequences cancel it.
  pendingWrap_ = pendingWrap_ && (final == 'm' || isPrivate);
  if (isPrivate && (final == 'h' || final == 'l')) {
    bool on = final == 'h';
    for (int mode : v) {
      if (mode == 1049) {
        // As xterm: the cursor of the main screen is saved on the way in and
        // comes back on the way out.
        if (on && !alternate_) {
          // Done on the real change of screen only. A second 1049h must not wipe the alternate
          // grid or overwrite the saved cursor.
          std::fill(altCells_.begin(), altCells_.end(), VtCell{});
          mainCursor_ = {row_, col_};
        } else if (!on && alternate_) {
          row_ = mainCursor_.first;
          col_ = mainCursor_.second;
        }
        alternate_ = on;
      } else if (mode == 25) {
        cursorVisible_ = on;
      } else if (mode == 7) {
        autowrap_ = on;
      }
    }
    return;
  }
  if (isPrivate) return;
  switch (final) {
    case 'H':
    case 'f':
      // Parameters count from 1 and members from 0: "5;10H" gives row 4, column 9, and a bare "H"
      // the top left corner.
      row_ = std::clamp(arg(0, 1) - 1, 0, rows_ - 1);
      col_ = std::clamp(arg(1, 1) - 1, 0, cols_ - 1);
      break;
    case 'C': col_ = std::min(cols_ - 1, col_ + arg(0, 1)); break;
    case 'D': col_ = std::max(0, col_ - arg(0, 1)); break;
    case 'A': row_ = std::max(0, row_ - arg(0, 1)); break;
    case 'B': row_ = std::min(rows_ - 1, row_ + arg(0, 1)); break;
    case 'G': col_ = std::clamp(arg(0, 1) - 1, 0, cols_ - 1); break;
    case 'J': {
      const int how = arg(0, 0);
      if (how == 0 || how == 2) {
        for (int r = how == 2 ? 0 : row_ + 1; r < rows_; ++r) Erase(r, 0, cols_ - 1);
        if (how == 0) Erase(row_, col_, cols_ - 1);
      } else if (how == 1) {
        for (int r = 0; r < row_; ++r) Erase(r, 0, cols_ - 1);
        Erase(row_, 0, col_);
      }
      break;
    }
    case 'K': {
      const int how = arg(0, 0);
      if (how == 0) Erase(row_, col_, cols_ - 1);
      else if (how == 1) Erase(row_, 0, col_);
      else if (how == 2) Erase(row_, 0, cols_ - 1);
      break;
    }
    // Turns a count into an inclusive end: "3X" at column 5 erases columns 5 to 7.
    case 'X': Erase(row_, col_, col_ + arg(0, 1) - 1); break;
    case 'm': Sgr(params); break;
    default: break;
  }
}

void VtScreen::String(char introducer, const std::string& body) {
  // substr makes a copy, which the nested Feed needs: body refers to string_, and Feed clears that
  // when the wrapped sequence starts a string of its own.
  if (introducer == 'P' && body.rfind("tmux;", 0) == 0) {
    // The passthrough: what it wraps goes to the terminal as it stands.
    Feed(body.substr(5));
    return;
  }
  if (introducer == '_' && !body.empty() && body[0] == 'G') KittyCommand(body.substr(1));
  // The 'q' ends the parameters, and DecodeSixel starts just behind it.
  if (introducer == 'P' && body.find('q') != std::string::npos) Sixel(body);
}

void VtScreen::KittyCommand(const std::string& body) {
  const std::size_t semicolon = body.find(';');
  const std::string keys = body.substr(0, semicolon);
  const std::string data = semicolon == std::string::npos ? "" : body.substr(semicolon + 1);
  auto parsed = KittyKeys(keys);
  // The keys come with the first chunk; the rest carry only m.
  if (kittyKeys_.empty()) kittyKeys_ = keys;
  // Chunks are joined as base64 and decoded once at the end, so a chunk may break off inside a
  // group of four characters.
  kittyData_ += data;
  if (parsed.count("m") && parsed["m"] == "1") return;
  auto all = KittyKeys(kittyKeys_);
  const std::string payload = Unbase64(kittyData_);
  // Cleared ahead of the returns below, so that the next command starts afresh however this one
  // ends.
  kittyKeys_.clear();
  kittyData_.clear();
  const std::string action = all.count("a") ? all["a"] : "t";
  if (action == "d") {
    kitty_ = KittyPicture{};
    return;
  }
  if (action == "q") return;
  std::string pixels = payload;
  if (all.count("o") && all["o"] == "z") {
    // Room for three bytes a pixel: s=4, v=2 gives 24. uncompress takes size as the room it has
    // and writes back the length it produced.
    uLongf size = static_cast<uLongf>(KeyNumber(all, "s", 0)) * KeyNumber(all, "v", 0) * 3;
    pixels.assign(size, '\0');
    if (uncompress(reinterpret_cast<Bytef*>(pixels.data()), &size, reinterpret_cast<const Bytef*>(payload.data()),
                   static_cast<uLong>(payload.size())) != Z_OK)
      pixels.clear();
    pixels.resize(size);
  }
  if (action == "T" && KeyNumber(all, "f", 32) == 100) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, payload.data(), payload.size())) return;
    // Set before PNG_IMAGE_SIZE, which works out the buffer from the format; libpng then converts
    // to three bytes a pixel.
    image.format = PNG_FORMAT_RGB;
    // Starting from an empty picture sets patches back to 0 and leaves shown false if reading the
    // pixels fails.
    kitty_ = KittyPicture{};
    kitty_.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, kitty_.rgb.data(), 0, nullptr)) return;
    kitty_.shown = true;
    kitty_.width = static_cast<int>(image.width);
    kitty_.height = static_cast<int>(image.height);
    kitty_.row = row_;
    kitty_.col = col_;
    kitty_.cols = KeyNumber(all, "c", 0);
    kitty_.rows = KeyNumber(all, "r", 0);
    return;
  }
  // In a patch r names the frame and s and v give the size, while in a placement r is the number
  // of rows covered.
  if (action == "f" && kitty_.shown && KeyNumber(all, "r", 0) == 1 && KeyNumber(all, "f", 32) == 24) {
    const int left = KeyNumber(all, "x", 0), top = KeyNumber(all, "y", 0);
    const int width = KeyNumber(all, "s", 0), height = KeyNumber(all, "v", 0);
    // A patch with the wrong number of bytes, or one reaching past the right or bottom edge, is
    // dropped whole and not counted.
    if (static_cast<int>(pixels.size()) != width * height * 3 || left + width > kitty_.width ||
        top + height > kitty_.height)
      return;
    // Copies row by row, as the picture may be wider than the patch. In a picture 10 wide, a patch
    // at x=2, y=1 starts at byte (1 * 10 + 2) * 3 = 36.
    for (int y = 0; y < height; ++y)
      std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * width * 3, width * 3,
                  kitty_.rgb.begin() + (static_cast<std::ptrdiff_t>(top + y) * kitty_.width + left) * 3);
    ++kitty_.patches;
  }
}

SixelImage DecodeSixel(const std::string& data) {
  SixelImage image;
  std::size_t pos = data.find('q') + 1;
  auto number = [&] {
    int v = 0;
    while (pos < data.size() && data[pos] >= '0' && data[pos] <= '9') v = v * 10 + (data[pos++] - '0');
    return v;
  };
  // For "1;1;20;12 the first two numbers are read past, and the size is 20 by 12. Without these
  // attributes the size stays 0 and no pixel is kept, though bandsHeight still grows.
  if (pos < data.size() && data[pos] == '"') {
    ++pos;
    number();
    ++pos;
    number();
    ++pos;
    image.width = number();
    ++pos;
    image.height = number();
  }
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, -1);
  int colour = 0, x = 0, band = 0;
  while (pos < data.size() && data[pos] != '\x1b') {
    char c = data[pos];
    if (c == '#') {
      // "#3;2;100;0;0" defines register 3 as "2;100;0;0" and selects it; "#3" alone selects it.
      ++pos;
      colour = number();
      if (pos < data.size() && data[pos] == ';') {
        const std::size_t start = ++pos;
        while (pos < data.size() && (data[pos] == ';' || (data[pos] >= '0' && data[pos] <= '9'))) ++pos;
        image.palette[colour] = data.substr(start, pos - start);
      }
      continue;
    }
    if (c == '$' || c == '-') {
      // '$' returns to the left edge of the same band, so another colour can be laid over it; '-'
      // also moves down one band of six pixels.
      x = 0;
      if (c == '-') band += 6;
      ++pos;
      continue;
    }
    int repeat = 1;
    if (c == '!') {
      ++pos;
      repeat = number();
      if (pos >= data.size()) break;
      c = data[pos];
    }
    // The low six bits are a column of pixels with bit 0 on top: '~' (126) gives 63, all six, and
    // 'A' (65) gives 2, the second alone. A clear bit leaves the pixel as it was.
    const int bits = c - 63;
    for (int r = 0; r < repeat; ++r, ++x)
      for (int dy = 0; dy < 6; ++dy)
        if ((bits >> dy) & 1 && x < image.width && band + dy < image.height)
          image.pixels[static_cast<std::size_t>((band + dy) * image.width + x)] = colour;
    // Grows when a band holds data, even blank columns, so a closing '-' adds nothing.
    image.bandsHeight = std::max(image.bandsHeight, band + 6);
    ++pos;
  }
  return image;
}

void VtScreen::Sixel(const std::string& body) {
  const SixelImage image = DecodeSixel(body);
  const int x0 = col_ * cellW_;
  const int y0 = row_ * cellH_;
  const int screenW = cols_ * cellW_;
  for (int y = 0; y < image.height && y0 + y < rows_ * cellH_; ++y) {
    for (int x = 0; x < image.width && x0 + x < screenW; ++x) {
      const int colour = image.pixels[static_cast<std::size_t>(y * image.width + x)];
      // Pixels the picture left undrawn keep what the screen had there.
      if (colour >= 0) sixel_[static_cast<std::size_t>(y0 + y) * screenW + x0 + x] = colour;
    }
  }
  // The cells under the picture's bands lose their text.
  const int bottom = y0 + std::max(image.bandsHeight, (image.height + 5) / 6 * 6);
  // Whole bands count here: a height of 20 is rounded up to 24, so with cells 20 high a picture
  // from the top row also takes the second row's text.
  for (int r = row_; r < rows_ && r * cellH_ < bottom; ++r) {
    for (int c = col_; c < cols_ && c * cellW_ < x0 + image.width; ++c) {
      VtCell& cell = Cells()[static_cast<std::size_t>(r * cols_ + c)];
      cell = VtCell{};
      cell.image = true;
    }
  }
  // As in xterm: a picture reaching into the last row scrolls the screen up
  // a row, whatever the cursor mode.
  if (y0 + image.height > (rows_ - 1) * cellH_) ScrollUp();
}

// Drops the top row of cells and the matching strip of pixels, then adds blank ones below, so that
// cells and pixels stay aligned. The cursor stays in its row.
void VtScreen::ScrollUp() {
  std::vector<VtCell>& cells = Cells();
  cells.erase(cells.begin(), cells.begin() + cols_);
  cells.resize(static_cast<std::size_t>(cols_ * rows_));
  const std::size_t rowPixels = static_cast<std::size_t>(cols_ * cellW_) * cellH_;
  sixel_.erase(sixel_.begin(), sixel_.begin() + static_cast<std::ptrdiff_t>(rowPixels));
  sixel_.resize(sixel_.size() + rowPixels, -1);
  ++scrolls_;
}

void VtScreen::Feed(const std::string& bytes) {
  // unsigned char matters: with a signed char, bytes from 0x80 up would be negative and fail the
  // range tests below.
  for (unsigned char b : bytes) {
    switch (state_) {
      case State::Ground:
        // Each continuation byte adds six bits. E2 82 AC starts as 2 with two bytes to come,
        // becomes 130, then 8364, the euro sign, and goes to Put.
        if (utf8Left_ > 0 && (b & 0xC0) == 0x80) {
          utf8_ = (utf8_ << 6) | (b & 0x3F);
          if (--utf8Left_ == 0) Put(utf8_);
        } else if (b == 0x1B) {
          state_ = State::Escape;
        } else if (b == '\a') {
          ++bells_;
        } else if (b == '\r') {
          col_ = 0;
          pendingWrap_ = false;
        } else if (b == '\n') {
          // Moves down without touching the column, and stays put on the last row.
          if (row_ + 1 < rows_) ++row_;
        } else if (b >= 0xF0) {
          utf8_ = b & 0x07;
          utf8Left_ = 3;
        } else if (b >= 0xE0) {
          utf8_ = b & 0x0F;
          utf8Left_ = 2;
        } else if (b >= 0xC0) {
          utf8_ = b & 0x1F;
          utf8Left_ = 1;
        } else if (b >= 0x20 && b < 0x7F) {
          Put(b);
        }
        break;
      case State::Escape:
        if (b == '[') {
          state_ = State::Csi;
          params_.clear();
        } else if (b == '_' || b == 'P' || b == ']') {
          state_ = State::String;
          introducer_ = static_cast<char>(b);
          string_.clear();
        } else {
          state_ = State::Ground;
        }
        break;
      case State::Csi:
        // A byte in this range ends the sequence; those before it are kept as they are, including
        // the '?' that Csi looks for.
        if (b >= 0x40 && b <= 0x7E) {
          state_ = State::Ground;
          Csi(params_, static_cast<char>(b));
        } else {
          params_.push_back(static_cast<char>(b));
        }
        break;
      case State::String:
        if (b == 0x1B) {
          state_ = State::StringEscape;
        } else if (b == '\a' && introducer_ == ']') {
          state_ = State::Ground;
        } else {
          string_.push_back(static_cast<char>(b));
        }
        break;
      case State::StringEscape:
        if (b == '\\') {
          // Back to Ground first, because String may call Feed again, and that must start outside
          // any sequence.
          state_ = State::Ground;
          String(introducer_, string_);
        } else {
          // tmux's passthrough doubles the ESC of what it wraps.
          string_.push_back('\x1b');
          if (b != 0x1B) string_.push_back(static_cast<char>(b));
          state_ = State::String;
        }
        break;
    }
  }
}

}  // namespace plot::testing
