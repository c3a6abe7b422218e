#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The old run-time's conversions between numbers and text, and between the
// display's code page 437 and UTF-8. One implementation serves the screens,
// the data files and the printouts.
namespace plot {

// Number text form: a sign position (blank or "-"), the digits of the
// single-precision value (at most 7 significant, no zero before the decimal
// point, exponent form past 7 digits), then one trailing blank.
//   24 -> " 24 "   0.25 -> " .25 "   15000000 -> " 1.5E+07 "   -3 -> "-3 "
std::string NumberText(float value);

// The same without the trailing blank, as for joining into a line of text.
std::string NumberString(float value);

// Text-to-number conversion of typed entries and file items: leading blanks
// skipped, an optional sign, digits, an optional point and digits, an
// optional exponent; stops at the first other character; no number gives 0.
// A number beyond the single-precision range sets *overflow (the old
// machine's overflow error) and gives the largest value of its sign.
float TextToNumber(std::string_view text, bool* overflow = nullptr);

// The items of a typed line read into several values (as "X,Y"): items are
// separated by commas, blanks before and after an item are dropped, and an
// item that starts with a double quote runs to the next double quote (and
// may hold commas). An empty line is one empty item.
//   " 12, 3.5 " -> {"12", "3.5"}   "\"A,B\",C" -> {"A,B", "C"}
std::vector<std::string> TypedItems(std::string_view line);

// Rounds halves away from zero, as the old machine's conversion to integer.
// Sets *overflow when the result does not fit in 16 bits.
int16_t RoundToInt16(float value, bool* overflow = nullptr);

// Code page 437 <-> UTF-8. Bytes of text that are not valid UTF-8 are taken
// as code page 437 bytes as they stand, so file contents pass through.
std::string Utf8ToCp437(std::string_view utf8);
std::string Cp437ToUtf8(std::string_view cp437);
char32_t Cp437ToUnicode(uint8_t code);

}  // namespace plot
