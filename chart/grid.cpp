#include "chart/grid.h"

namespace plot {

std::optional<char> TypedCharacter(std::string_view key, bool capitalise) {
  // Cursor and function keys (two characters) are refused like any other key.
  if (key.size() != 1) return std::nullopt;
  unsigned char ch = static_cast<unsigned char>(key[0]);
  if (capitalise && ch > 'Z') ch = static_cast<unsigned char>(ch - 32);
  const bool taken = (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || ch == '.';
  if (!taken) return std::nullopt;
  return static_cast<char>(ch);
}

}  // namespace plot
