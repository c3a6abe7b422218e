#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/console.h"

// The season hand-over block: what SEASON1 gathers for SEASON2 and hands to
// it with the hand-over, as one typed block. It is plain data so that it can
// travel through the machine; texts are held NUL-ended in fixed fields.
namespace plot {

inline constexpr int kSeasonNameCapacity = 100;
// A text field holds any line the system's line reader takes.
inline constexpr std::size_t kHandoverTextSize = kMaxLineLength + 1;

struct SeasonHandover {
  char gardenName[kHandoverTextSize];
  // Entries 1 to vegetableCount are held at [0] to [vegetableCount - 1].
  char vegetableNames[kSeasonNameCapacity][kHandoverTextSize];
  float gardenLength;   // not used by SEASON2
  float gardenWidth;    // not used by SEASON2
  float region;         // 1 to 7; 0 when the garden has no description
  char regionText[16];  // the region as number text with its sign blank (" 3"), or empty
  float vegetableCount;
};

// Puts a text into a field of the block. A text longer than the field is
// cut to fit; the field always ends with a NUL.
template <std::size_t N>
void PutHandoverText(char (&field)[N], std::string_view text) {
  const std::size_t length = std::min(text.size(), N - 1);
  std::memcpy(field, text.data(), length);
  std::memset(field + length, 0, N - length);
}

// The text of a field, up to its NUL or the end of the field.
template <std::size_t N>
std::string HandoverText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

}  // namespace plot
