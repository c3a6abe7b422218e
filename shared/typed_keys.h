#pragma once

#include <optional>
#include <string>
#include <string_view>

// What a typed key means before a module looks at it: the capitals of the
// old programs and the character a key types into a table cell.
namespace plot {

// The key as the old programs capitalise it: a one-character key above "Z"
// is moved 32 codes down, so lower-case letters become capitals (and the
// few other keys above "Z" other characters: "{" becomes "["). Cursor and
// function keys (two characters) stay as they are.
std::string Capitalised(std::string key);

// Whether the key (or a typed line) is the letter, typed as a capital or
// not: "Y" or "y" for 'Y'.
bool IsLetterKey(std::string_view key, char capital);

// Whether a table cell takes a lower-case letter as its capital or refuses it.
enum class LowerCase { Refused = 0, Capitalised = 1 };

// The character a key types into a table cell, or nothing when the key is
// refused: digits, capital letters and the decimal point are taken, with
// LowerCase::Capitalised after the key is capitalised. Cursor and function
// keys are refused like any other key.
std::optional<char> TypedCharacter(std::string_view key, LowerCase lowerCase);

}  // namespace plot
