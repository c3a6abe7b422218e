/*
 * Overwrites part of a fixed-length row in place, and widens short texts with blanks.
 */
#include "shared/row_text.h"

#include <algorithm>

namespace plot {

void PlaceText(std::string* row, int column, std::string_view text) {
  if (column < 1) return;
  const std::size_t at = static_cast<std::size_t>(column - 1);
  if (at >= row->size()) return;
  // A row of 10 given 5 characters at column 8 takes only 3.
  const std::size_t length = std::min(text.size(), row->size() - at);
  row->replace(at, length, text.substr(0, length));
}

std::string PaddedTo(std::string text, int width) {
  if (width > 0 && text.size() < static_cast<std::size_t>(width)) text.resize(static_cast<std::size_t>(width), ' ');
  return text;
}

}  // namespace plot
