/*
 * Unpacks a zlib stream held in a string by walking its deflate blocks until the one marked last.
 * Small readers share one byte position and a one-byte bit buffer, and each block appends to the
 * same output, so a copy may reach back into earlier blocks. The trailer after the last block is
 * not read.
 */
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// A minimal zlib reader for the tests: stored and fixed-code deflate blocks,
// which is all the host's compressor writes. Throws on anything else.
namespace plot::testing {

inline std::string Inflate(const std::string& zlib) {
  // Two header bytes and a four-byte checksum make 6 the least size; a low nibble of 8 in the
  // first byte means deflate.
  if (zlib.size() < 6 || (static_cast<uint8_t>(zlib[0]) & 0x0F) != 8) throw std::runtime_error("not zlib");
  std::size_t pos = 2;
  uint32_t bitBuffer = 0;
  int bitCount = 0;
  auto bit = [&]() -> uint32_t {
    if (bitCount == 0) {
      if (pos >= zlib.size()) throw std::runtime_error("past the end");
      bitBuffer = static_cast<uint8_t>(zlib[pos++]);
      bitCount = 8;
    }
    uint32_t b = bitBuffer & 1;
    bitBuffer >>= 1;
    --bitCount;
    return b;
  };
  // Plain numbers arrive lowest bit first: bits 1, 0 give 1 here but 2 from code().
  auto bits = [&](int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v |= bit() << i;
    return v;
  };
  auto code = [&](int n) {  // most significant bit first
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 1) | bit();
    return v;
  };
  static constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                               31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
  static constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                               2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  static constexpr uint16_t kDistBase[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                             33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                             1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
  static constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
  std::string out;
  bool last = false;
  while (!last) {
    last = bit() != 0;
    uint32_t type = bits(2);
    if (type == 0) {
      // Stored data starts on a byte boundary. At most one byte is buffered, so dropping its
      // remaining bits leaves pos on the length field.
      bitCount = 0;
      if (pos + 4 > zlib.size()) throw std::runtime_error("short stored block");
      uint32_t len = static_cast<uint8_t>(zlib[pos]) | (static_cast<uint8_t>(zlib[pos + 1]) << 8);
      uint32_t nlen = static_cast<uint8_t>(zlib[pos + 2]) | (static_cast<uint8_t>(zlib[pos + 3]) << 8);
      // The second length is the complement of the first: 5 pairs with 0xFFFA.
      if ((len ^ 0xFFFF) != nlen) throw std::runtime_error("bad stored length");
      pos += 4;
      if (pos + len > zlib.size()) throw std::runtime_error("short stored data");
      out.append(zlib, pos, len);
      pos += len;
    } else if (type == 1) {
      for (;;) {
        uint32_t c = code(7);
        int symbol;
        if (c <= 23) {
          symbol = 256 + static_cast<int>(c);
        } else {
          // Seven bits above 23 begin a longer code. For 'A', 0x38 is read first, one more bit
          // makes 0x71, and taking off 0x30 gives 65. Values from 0xC8 up need a ninth bit.
          c = (c << 1) | bit();
          if (c >= 0x30 && c <= 0xBF) symbol = static_cast<int>(c - 0x30);
          else if (c >= 0xC0 && c <= 0xC7) symbol = 280 + static_cast<int>(c - 0xC0);
          else symbol = 144 + static_cast<int>(((c << 1) | bit()) - 0x190);
        }
        if (symbol < 256) {
          out.push_back(static_cast<char>(symbol));
        } else if (symbol == 256) {
          break;
        } else {
          int l = symbol - 257;
          // Symbols 286 and 287 can be coded but have no table entry.
          if (l >= 29) throw std::runtime_error("bad length code");
          // Symbol 266 gives l = 9: base 13 plus one extra bit, so 13 or 14.
          uint32_t length = kLengthBase[l] + bits(kLengthExtra[l]);
          uint32_t d = code(5);
          if (d >= 30) throw std::runtime_error("bad distance code");
          uint32_t distance = kDistBase[d] + bits(kDistExtra[d]);
          if (distance > out.size()) throw std::runtime_error("distance too far");
          // Copying byte by byte lets the source overlap what is being written: "ab" with distance
          // 1 and length 3 becomes "abbbb".
          for (uint32_t i = 0; i < length; ++i) out.push_back(out[out.size() - distance]);
        }
      }
    } else {
      throw std::runtime_error("block type not written by the host");
    }
  }
  return out;
}

}  // namespace plot::testing
