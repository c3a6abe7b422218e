#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A small terminal model for tests: it understands the sequences the host
// writes (cursor moves, colours, erase, the alternate screen, cursor
// visibility, autowrap) and skips the rest, so a test can read back what a
// terminal would show.
namespace plot::testing {

struct VtCell {
  char32_t ch = U' ';
  std::string fg = "39";  // the SGR colour text last set ("39" default, "38;5;n", "31", ...)
  std::string bg = "49";
  bool bold = false;
  bool underline = false;
  bool reverse = false;
};

class VtScreen {
 public:
  VtScreen(int cols, int rows);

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

 private:
  void Put(char32_t ch);
  void Csi(const std::string& params, char final);
  void Sgr(const std::string& params);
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

  enum class State { Ground, Escape, Csi, String, StringEscape } state_ = State::Ground;
  std::string params_;
  uint32_t utf8_ = 0;
  int utf8Left_ = 0;
};

}  // namespace plot::testing
