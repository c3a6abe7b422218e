/*
 * Converts single-precision numbers to the old run-time's printed form and back, splits typed
 * lines into items, and maps text between code page 437 and UTF-8. Number output first extracts
 * digits and a decimal exponent, then picks a layout from them; number input copies out the
 * characters that form a number and converts just those. The character functions share two tables,
 * read by index in one direction and searched by value in the other. No state is kept between
 * calls.
 */
#include "platform/basic_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace plot {
namespace {

// Digits and decimal exponent of a single-precision value rounded to 7
// significant digits: value = 0.d1d2d3... x 10^(exponent+1), trailing zeros
// of the digits dropped.
void SignificantDigits(float value, std::string* digits, int* exponent) {
  char buffer[32];
  // Six decimals after the point make seven digits in all. 0.25 becomes "2.500000e-01", which
  // yields the exponent -1 and, once the trailing zeros are dropped, the digits "25".
  std::snprintf(buffer, sizeof buffer, "%.6e", static_cast<double>(std::fabs(value)));
  // buffer: d.dddddde[+-]xx
  std::string text(buffer);
  std::size_t e = text.find('e');
  *exponent = std::atoi(text.c_str() + e + 1);
  std::string d;
  for (std::size_t i = 0; i < e; ++i)
    if (text[i] != '.') d += text[i];
  while (d.size() > 1 && d.back() == '0') d.pop_back();
  *digits = d;
}

}  // namespace

std::string NumberString(float value) {
  // Negative zero also equals 0, so it leaves here without a minus sign.
  if (value == 0 || std::isnan(value)) return " 0";
  // A result past the single-precision range (the old machine's overflow,
  // not taken by the caller) is the largest value of its sign, as the
  // conversion from text gives it; so no file or screen holds "inf".
  if (std::isinf(value)) value = std::copysign(std::numeric_limits<float>::max(), value);
  std::string sign = value < 0 ? "-" : " ";
  std::string digits;
  int exponent = 0;  // position of the first digit: value = d1.d2... x 10^exponent
  SignificantDigits(value, &digits, &exponent);
  const int count = static_cast<int>(digits.size());

  std::string body;
  if (exponent >= 0 && exponent < 7) {
    // Whole part of exponent+1 digits, then the fraction.
    const int whole = exponent + 1;
    // 1200 has digits "12" and exponent 3, so whole is 4 and two zeros are put back; 12.5 has
    // digits "125" and whole 2, so the point goes after "12".
    if (count <= whole) {
      body = digits + std::string(static_cast<std::size_t>(whole - count), '0');
    } else {
      body = digits.substr(0, static_cast<std::size_t>(whole)) + "." + digits.substr(static_cast<std::size_t>(whole));
    }
  } else if (exponent < 0 && (-exponent - 1) + count <= 7) {
    // Zeros after the point count toward the seven places. 0.025 (digits "25", exponent -2) needs
    // one zero and becomes ".025"; 0.00123456 would need eight places, so it takes exponent form,
    // "1.23456E-03".
    body = "." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else {
    body = digits.substr(0, 1);
    if (count > 1) body += "." + digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    body += exp;
  }
  return sign + body;
}

std::string NumberText(float value) { return NumberString(value) + " "; }

float TextToNumber(std::string_view text, bool* overflow) {
  if (overflow) *overflow = false;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
  // Only characters accepted below reach strtod, so other forms it can read, such as "inf" or
  // hexadecimal, do not get through.
  std::string number;
  if (i < n && (text[i] == '+' || text[i] == '-')) number += text[i++];
  bool anyDigit = false;
  while (i < n && text[i] >= '0' && text[i] <= '9') {
    number += text[i++];
    anyDigit = true;
  }
  if (i < n && text[i] == '.') {
    number += text[i++];
    while (i < n && text[i] >= '0' && text[i] <= '9') {
      number += text[i++];
      anyDigit = true;
    }
  }
  // A lone sign or point ends here, and so does "E5", since an exponent needs digits before it.
  if (!anyDigit) return 0;
  if (i < n && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::size_t j = i + 1;
    // The letter D is rewritten as e, which strtod understands: "1D3" becomes "1e3". The exponent
    // is held apart until a digit is seen, so "5E+" reads as 5.
    std::string exp = "e";
    if (j < n && (text[j] == '+' || text[j] == '-')) exp += text[j++];
    bool expDigit = false;
    while (j < n && text[j] >= '0' && text[j] <= '9') {
      exp += text[j++];
      expDigit = true;
    }
    if (expDigit) number += exp;
  }
  double value = std::strtod(number.c_str(), nullptr);
  constexpr double kMax = std::numeric_limits<float>::max();
  // The limit is applied before the narrowing below, because converting a double outside the float
  // range is undefined. An infinity from strtod is caught here too.
  if (value > kMax || value < -kMax) {
    if (overflow) *overflow = true;
    value = value > 0 ? kMax : -kMax;
  }
  return static_cast<float>(value);
}

std::vector<std::string> TypedItems(std::string_view line) {
  std::vector<std::string> items;
  std::size_t pos = 0;
  // Each pass ends on a comma or at the end of the line. A comma always leads to another pass, so
  // "A," gives "A" and an empty item.
  for (;;) {
    while (pos < line.size() && line[pos] == ' ') ++pos;
    std::string item;
    if (pos < line.size() && line[pos] == '"') {
      const std::size_t close = line.find('"', pos + 1);
      // Without a closing quote the item runs to the end of the line. Blanks inside the quotes are
      // kept.
      item =
          std::string(line.substr(pos + 1, close == std::string_view::npos ? std::string_view::npos : close - pos - 1));
      pos = close == std::string_view::npos ? line.size() : close + 1;
      // Anything between the closing quote and the comma is dropped.
      while (pos < line.size() && line[pos] != ',') ++pos;
    } else {
      while (pos < line.size() && line[pos] != ',') item += line[pos++];
      while (!item.empty() && item.back() == ' ') item.pop_back();
    }
    items.push_back(std::move(item));
    if (pos >= line.size()) return items;
    ++pos;  // the comma
  }
}

int16_t RoundToInt16(float value, bool* overflow) {
  const double rounded = std::round(static_cast<double>(value));  // halves away from zero
  // Written as a negation so that NaN, for which both comparisons are false, counts as out of
  // range. 32767.4 rounds to 32767 and fits; 32767.5 rounds to 32768, sets the flag and gives 0.
  const bool out = !(rounded >= -32768.0 && rounded <= 32767.0);
  if (overflow) *overflow = out;
  if (out) return 0;
  return static_cast<int16_t>(rounded);
}

namespace {

// Unicode of code page 437 codes 128..255.
constexpr char16_t kHighHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Unicode of the control-code pictures 1..31.
constexpr char16_t kLowPictures[32] = {0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                                       0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
                                       0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                                       0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// Handles code points up to U+FFFF, which covers both tables, as their entries are 16 bits wide.
// 0x00E9 becomes C3 A9 and 0x2592 becomes E2 96 92.
void AppendUtf8(std::string* out, char32_t c) {
  if (c < 0x80) {
    *out += static_cast<char>(c);
  } else if (c < 0x800) {
    *out += static_cast<char>(0xC0 | (c >> 6));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out += static_cast<char>(0xE0 | (c >> 12));
    *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

// Codes below 32 give pictures, so a line feed byte becomes a visible symbol here, not a line
// break.
char32_t Cp437ToUnicode(uint8_t code) {
  if (code < 32) return kLowPictures[code];
  if (code == 127) return 0x2302;
  if (code < 128) return code;
  return kHighHalf[code - 128];
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char ch : cp437) AppendUtf8(&out, Cp437ToUnicode(static_cast<uint8_t>(ch)));
  return out;
}

std::string Utf8ToCp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto b0 = static_cast<uint8_t>(utf8[i]);
    if (b0 < 0x80) {
      out += static_cast<char>(b0);
      ++i;
      continue;
    }
    // Decode one UTF-8 sequence of 2 or 3 bytes; anything else is taken as a
    // code page 437 byte as it stands.
    char32_t c = 0;
    std::size_t length = 0;
    if ((b0 & 0xE0) == 0xC0) {
      c = b0 & 0x1F;
      length = 2;
    } else if ((b0 & 0xF0) == 0xE0) {
      c = b0 & 0x0F;
      length = 3;
    }
    // The length test keeps the reads below inside the text when a sequence is cut off at its end.
    bool valid = length > 0 && i + length <= utf8.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto b = static_cast<uint8_t>(utf8[i + k]);
      if ((b & 0xC0) != 0x80) valid = false;
      else c = (c << 6) | (b & 0x3F);
    }
    int code = -1;
    if (valid) {
      for (int k = 0; k < 128; ++k)
        if (kHighHalf[k] == c) {
          code = 128 + k;
          break;
        }
      if (code < 0)
        for (int k = 1; k < 32; ++k)
          if (kLowPictures[k] == c) {
            code = k;
            break;
          }
    }
    if (code >= 0) {
      out += static_cast<char>(code);
      i += length;
    } else {
      // Just one byte is consumed, so decoding resumes at the very next one. A character found in
      // neither table comes out as its separate UTF-8 bytes.
      out += static_cast<char>(b0);
      ++i;
    }
  }
  return out;
}

}  // namespace plot
