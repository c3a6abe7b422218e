#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// A small terminal model for tests: it understands the sequences the host
// writes (cursor moves, colours, erases in the background colour, the
// alternate screen, cursor visibility, autowrap, kitty pictures and their
// patches, sixel pictures, tmux's passthrough) and skips the rest, so a test
// can read back what a terminal would show.
namespace plot::testing {

struct VtCell {
  char32_t ch = U' ';
  std::string fg = "39";  // the SGR colour text last set ("39" default, "38;5;n", "38;2;r;g;b", "31", ...)
  std::string bg = "49";
  bool bold = false;
  bool underline = false;
  bool reverse = false;
  bool blink = false;
  bool image = false;  // a sixel picture was drawn over it: its text is gone
};

// The bytes of base64 text (characters outside the alphabet are skipped).
std::string Unbase64(const std::string& text);

// A sixel picture read back: its size from the raster attributes, the
// colour register of each pixel (-1 where none was drawn), the colours it
// defined ("2;r;g;b" in percent) and how far down its bands reached.
struct SixelImage {
  int width = 0, height = 0;
  std::vector<int> pixels;
  std::map<int, std::string> palette;
  int bandsHeight = 0;
};
// `data` runs from the introducer's parameters ("0;1;0q...") to the end of
// the picture; a leading ESC P and a closing ESC \ may stand with it.
SixelImage DecodeSixel(const std::string& data);

// Whether two cells look the same: a blank without underline or reverse
// shows only its background.
bool LookAlike(const VtCell& a, const VtCell& b);

// The kitty picture the terminal holds: its pixels, and the cells it is
// placed over.
struct KittyPicture {
  bool shown = false;
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  int row = 0, col = 0, cols = 0, rows = 0;
  int patches = 0;  // frame patches applied since it was sent
};

class VtScreen {
 public:
  VtScreen(int cols, int rows);
  // The size of a cell in pixels, for sixel pictures (10x20 unless set).
  void SetCellPixels(int width, int height);

  void Feed(const std::string& bytes);
  void Resize(int cols, int rows);

  // Row text as UTF-8 (0-based row), trailing blanks kept.
  std::string Row(int row) const;
  std::string Text() const;  // all rows joined by '\n'
  bool Contains(const std::string& text) const;
  const VtCell& Cell(int row, int col) const;

  int Cols() const { return cols_; }
  int Rows() const { return rows_; }
  int CursorRow() const { return row_; }
  int CursorCol() const { return col_; }
  bool CursorVisible() const { return cursorVisible_; }
  bool AlternateScreen() const { return alternate_; }
  bool Autowrap() const { return autowrap_; }
  int Bells() const { return bells_; }
  // How often a sixel picture scrolled the screen.
  int Scrolls() const { return scrolls_; }

  const KittyPicture& Kitty() const { return kitty_; }
  // The sixel colour register drawn at a pixel of the screen, -1 for none.
  int SixelPixel(int x, int y) const;
  int CellWidthPx() const { return cellW_; }
  int CellHeightPx() const { return cellH_; }

 private:
  void Put(char32_t ch);
  void Csi(const std::string& params, char final);
  void Sgr(const std::string& params);
  void Erase(int row, int from, int to);
  void String(char introducer, const std::string& body);
  void KittyCommand(const std::string& body);
  void Sixel(const std::string& body);
  void ScrollUp();
  std::vector<VtCell>& Cells() { return alternate_ ? altCells_ : mainCells_; }
  const std::vector<VtCell>& Cells() const { return alternate_ ? altCells_ : mainCells_; }

  int cols_;
  int rows_;
  std::vector<VtCell> mainCells_;
  std::vector<VtCell> altCells_;
  VtCell pen_;
  int row_ = 0;
  int col_ = 0;
  std::pair<int, int> mainCursor_{0, 0};  // saved while the alternate screen shows
  bool pendingWrap_ = false;
  bool cursorVisible_ = true;
  bool alternate_ = false;
  bool autowrap_ = true;
  int bells_ = 0;
  int scrolls_ = 0;
  int cellW_ = 10;
  int cellH_ = 20;
  KittyPicture kitty_;
  std::string kittyKeys_;  // the keys and data of a kitty command sent in chunks
  std::string kittyData_;
  std::vector<int> sixel_;  // colour register per screen pixel, -1 for none

  enum class State { Ground, Escape, Csi, String, StringEscape } state_ = State::Ground;
  char introducer_ = 0;
  std::string string_;
  std::string params_;
  uint32_t utf8_ = 0;
  int utf8Left_ = 0;
};

}  // namespace plot::testing
