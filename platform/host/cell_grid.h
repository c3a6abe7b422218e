#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A terminal screen as a grid of cells, and the encoder that sends only the
// cells that differ from what the terminal already shows.
namespace plot {

// Colours are PC colour numbers 0-15; kDefaultColour is the terminal's own.
inline constexpr uint8_t kDefaultColour = 0xFF;

inline constexpr uint8_t kStyleBold = 0x01;
inline constexpr uint8_t kStyleUnderline = 0x02;
inline constexpr uint8_t kStyleReverse = 0x04;
inline constexpr uint8_t kStyleBlink = 0x08;

struct TermCell {
  char32_t ch = U' ';
  uint8_t fg = kDefaultColour;
  uint8_t bg = kDefaultColour;
  uint8_t style = 0;
  // Covered by a pixel-protocol picture: the encoder leaves it alone.
  bool image = false;
  friend bool operator==(const TermCell&, const TermCell&) = default;
};

// The styles a blank shows.
inline constexpr uint8_t kStylesShownOnBlanks = kStyleUnderline | kStyleReverse;

// A cell that shows nothing but its background: a blank without underline
// or reverse video (its foreground colour, bold and blink do not show).
inline bool ShowsOnlyBackground(const TermCell& cell) {
  return !cell.image && cell.ch == U' ' && (cell.style & kStylesShownOnBlanks) == 0;
}
// Whether two cells look the same on the terminal (asked of every cell of
// every frame: the same cell first).
inline bool LookAlike(const TermCell& a, const TermCell& b) {
  return a == b || (ShowsOnlyBackground(a) && ShowsOnlyBackground(b) && a.bg == b.bg);
}

class CellGrid {
 public:
  CellGrid() = default;
  CellGrid(int cols, int rows, TermCell fill = {}) : cols_(cols), rows_(rows), cells_(Size(cols, rows), fill) {}
  int Cols() const { return cols_; }
  int Rows() const { return rows_; }
  TermCell& At(int row, int col) { return cells_[static_cast<std::size_t>(row) * cols_ + col]; }
  const TermCell& At(int row, int col) const { return cells_[static_cast<std::size_t>(row) * cols_ + col]; }
  bool Contains(int row, int col) const { return row >= 0 && row < rows_ && col >= 0 && col < cols_; }
  void Fill(const TermCell& cell) { cells_.assign(Size(cols_, rows_), cell); }
  friend bool operator==(const CellGrid&, const CellGrid&) = default;

 private:
  static std::size_t Size(int cols, int rows) {
    return cols > 0 && rows > 0 ? static_cast<std::size_t>(cols) * rows : 0;
  }
  int cols_ = 0;
  int rows_ = 0;
  std::vector<TermCell> cells_;
};

// How the terminal shows colours: not at all, the 16 basic SGR colours, the
// 256-colour palette (whose colour cube holds the PC colours closely and is
// not changed by terminal colour themes), or direct colour, which shows them
// exactly.
enum class ColourMode : uint8_t { None = 0, Basic16 = 1, Palette256 = 2, Direct = 3 };

// Where the terminal cursor should be after a frame (0-based terminal cells).
struct CursorPlace {
  bool visible = false;
  int row = 0;
  int col = 0;
};

void AppendUtf8(std::string& out, char32_t ch);

class CellEncoder {
 public:
  // colourErase: the terminal erases in the current background colour, so
  // coloured blanks may be erased instead of written.
  explicit CellEncoder(ColourMode mode, bool colourErase = true) : mode_(mode), colourErase_(colourErase) {}

  // Appends the bytes that turn a terminal showing `before` into one showing
  // `after` (both of the same size): the cells that look different only, a
  // cursor move only where the cells written are not contiguous, an SGR only
  // where the colours or styles change, erase commands for runs of blanks
  // where they are shorter. `rows`, when given, names the only rows that may
  // differ.
  void Diff(const CellGrid& before, const CellGrid& after, std::string& out, const std::vector<bool>* rows = nullptr);

  // Places and shows or hides the terminal cursor.
  void PlaceCursor(const CursorPlace& place, std::string& out);

  // Appends a clear of the whole screen in the given background colour
  // (kDefaultColour: the terminal's own). The terminal then shows blanks of
  // that background.
  void ClearScreen(std::string& out, uint8_t background = kDefaultColour);
  // Whether blanks of this background may be erased.
  bool CanErase(uint8_t background) const {
    return colourErase_ || background == kDefaultColour || mode_ == ColourMode::None;
  }

  // Forgets what the terminal's cursor and colours are (after bytes that were
  // not written by this encoder).
  void Forget();
  // Forgets only where the cursor is.
  void ForgetPosition() { row_ = col_ = -1; }

  void MoveTo(int row, int col, std::string& out);
  ColourMode Mode() const { return mode_; }

 private:
  void DiffRow(const CellGrid& before, const CellGrid& after, int row, std::string& out);
  void Put(const TermCell& cell, int cols, std::string& out);
  void Select(const TermCell& cell, std::string& out);
  void SelectForErase(uint8_t background, std::string& out);
  void SelectColours(uint8_t fg, uint8_t bg, uint8_t style, std::string& out);
  void ColourCode(bool foreground, uint8_t colour, std::string& out) const;

  ColourMode mode_;
  bool colourErase_;
  int row_ = -1;  // terminal cursor, -1 while unknown
  int col_ = -1;
  bool sgrKnown_ = false;
  uint8_t fg_ = kDefaultColour;
  uint8_t bg_ = kDefaultColour;
  uint8_t style_ = 0;
  int cursorShown_ = -1;  // -1 unknown, 0 hidden, 1 shown
};

}  // namespace plot
