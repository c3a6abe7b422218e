#include "tests/host/vt_screen.h"

#include <algorithm>
#include <cstdlib>

#include "platform/host/cell_grid.h"

namespace plot::testing {
namespace {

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

}  // namespace

VtScreen::VtScreen(int cols, int rows)
    : cols_(cols), rows_(rows), mainCells_(static_cast<std::size_t>(cols * rows)), altCells_(mainCells_) {}

void VtScreen::Resize(int cols, int rows) {
  cols_ = cols;
  rows_ = rows;
  mainCells_.assign(static_cast<std::size_t>(cols * rows), VtCell{});
  altCells_ = mainCells_;
  row_ = std::min(row_, rows - 1);
  col_ = std::min(col_, cols - 1);
}

const VtCell& VtScreen::Cell(int row, int col) const { return Cells()[static_cast<std::size_t>(row * cols_ + col)]; }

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

bool VtScreen::Contains(const std::string& text) const {
  for (int r = 0; r < rows_; ++r)
    if (Row(r).find(text) != std::string::npos) return true;
  return false;
}

void VtScreen::Put(char32_t ch) {
  if (pendingWrap_ && autowrap_) {
    col_ = 0;
    if (row_ + 1 < rows_) ++row_;
  }
  pendingWrap_ = false;
  VtCell cell = pen_;
  cell.ch = ch;
  Cells()[static_cast<std::size_t>(row_ * cols_ + col_)] = cell;
  if (col_ + 1 < cols_) {
    ++col_;
  } else {
    pendingWrap_ = true;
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
    } else if (n == 7) {
      pen_.reverse = true;
    } else if ((n == 38 || n == 48) && i + 2 < v.size() && v[i + 1] == 5) {
      (n == 38 ? pen_.fg : pen_.bg) = std::to_string(n) + ";5;" + std::to_string(v[i + 2]);
      i += 2;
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
  auto arg = [&](std::size_t i, int fallback) { return i < v.size() && v[i] != 0 ? v[i] : fallback; };
  pendingWrap_ = pendingWrap_ && (final == 'm' || isPrivate);
  if (isPrivate && (final == 'h' || final == 'l')) {
    bool on = final == 'h';
    for (int mode : v) {
      if (mode == 1049) {
        // As xterm: the cursor of the main screen is saved on the way in and
        // comes back on the way out.
        if (on && !alternate_) {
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
      row_ = std::clamp(arg(0, 1) - 1, 0, rows_ - 1);
      col_ = std::clamp(arg(1, 1) - 1, 0, cols_ - 1);
      break;
    case 'C': col_ = std::min(cols_ - 1, col_ + arg(0, 1)); break;
    case 'D': col_ = std::max(0, col_ - arg(0, 1)); break;
    case 'A': row_ = std::max(0, row_ - arg(0, 1)); break;
    case 'B': row_ = std::min(rows_ - 1, row_ + arg(0, 1)); break;
    case 'G': col_ = std::clamp(arg(0, 1) - 1, 0, cols_ - 1); break;
    case 'J':
      if (arg(0, 0) == 2) {
        VtCell blank;
        blank.bg = pen_.bg;
        std::fill(Cells().begin(), Cells().end(), blank);
      }
      break;
    case 'm': Sgr(params); break;
    default: break;
  }
}

void VtScreen::Feed(const std::string& bytes) {
  for (unsigned char b : bytes) {
    switch (state_) {
      case State::Ground:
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
        } else {
          state_ = State::Ground;
        }
        break;
      case State::Csi:
        if (b >= 0x40 && b <= 0x7E) {
          state_ = State::Ground;
          Csi(params_, static_cast<char>(b));
        } else {
          params_.push_back(static_cast<char>(b));
        }
        break;
      case State::String:
        if (b == 0x1B) state_ = State::StringEscape;
        else if (b == '\a') state_ = State::Ground;
        break;
      case State::StringEscape:
        // The tmux passthrough doubles the ESC of what it wraps.
        state_ = b == '\\' ? State::Ground : State::String;
        break;
    }
  }
}

}  // namespace plot::testing
