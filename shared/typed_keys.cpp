/*
 * Normalises single-character keys to capitals and filters what a table cell accepts; longer keys
 * pass through unchanged or are refused.
 */
#include "shared/typed_keys.h"

namespace plot {
namespace {

constexpr int kLowerToUpper = 32;  // 'a' - 'A' in the PC's character set

}  // namespace

std::string Capitalised(std::string key) {
  // Compared as unsigned, since codes above 127 would be negative where char is signed.
  if (key.size() == 1 && static_cast<unsigned char>(key[0]) > 'Z')
    key[0] = static_cast<char>(static_cast<unsigned char>(key[0]) - kLowerToUpper);
  return key;
}

bool IsLetterKey(std::string_view key, char capital) {
  return key.size() == 1 && Capitalised(std::string(key)) == std::string(1, capital);
}

std::optional<char> TypedCharacter(std::string_view key, LowerCase lowerCase) {
  if (key.size() != 1) return std::nullopt;
  const std::string typed = lowerCase == LowerCase::Capitalised ? Capitalised(std::string(key)) : std::string(key);
  const char ch = typed[0];
  // Tested after capitalising, so "a" (97) passes as "A" (65).
  const bool taken = (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || ch == '.';
  if (!taken) return std::nullopt;
  return ch;
}

}  // namespace plot
