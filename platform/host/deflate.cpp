/*
 * Turns a byte buffer into one complete zlib stream: a two-byte header, a single block in the
 * fixed codes, and the checksum of the input. ZlibCompress moves forward through the input, finds
 * earlier positions with the same three-byte hash through head and prev, and sends either a
 * literal or a length and distance to one BitWriter. The writer appends to the output string
 * itself, so it must be finished before the checksum bytes are added directly behind it.
 */
#include "platform/host/deflate.h"

#include <algorithm>
#include <vector>

namespace plot {
namespace {

constexpr int kWindow = 32768;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
// Bounds the work per position: candidates turned down by the end-byte test count too.
constexpr int kMaxChain = 8;
constexpr int kHashBits = 15;

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistanceBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                        193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

class BitWriter {
 public:
  explicit BitWriter(std::string& out) : out_(out) {}
  // Bits of a value, least significant first (extra bits, block headers).
  void Bits(uint32_t value, int count) {
    // Fewer than 8 bits are waiting here, so 32 more fit the 64-bit buffer. The value must have no
    // bits above count, or they would spoil the bits that follow.
    buffer_ |= static_cast<uint64_t>(value) << filled_;
    filled_ += count;
    while (filled_ >= 8) {
      out_.push_back(static_cast<char>(buffer_ & 0xFF));
      buffer_ >>= 8;
      filled_ -= 8;
    }
  }
  // A Huffman code, most significant bit first.
  void Code(uint32_t code, int length) {
    uint32_t reversed = 0;
    // Code 0x30 of 8 bits, 00110000, becomes 00001100.
    for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
    Bits(reversed, length);
  }
  void Finish() {
    if (filled_ > 0) out_.push_back(static_cast<char>(buffer_ & 0xFF));
    buffer_ = 0;
    filled_ = 0;
  }

 private:
  std::string& out_;
  uint64_t buffer_ = 0;
  int filled_ = 0;
};

// The fixed literal/length code.
void Symbol(BitWriter& bits, int symbol) {
  // Literal 65 is sent as 0x71 in 8 bits; symbol 256 as seven zero bits.
  if (symbol < 144) {
    bits.Code(0x30 + symbol, 8);
  } else if (symbol < 256) {
    bits.Code(0x190 + (symbol - 144), 9);
  } else if (symbol < 280) {
    bits.Code(symbol - 256, 7);
  } else {
    bits.Code(0xC0 + (symbol - 280), 8);
  }
}

// Takes lengths 3 to 258 and distances from 1. Searching from the top finds the largest base that
// fits: length 20 gives symbol 269 and extra value 1 in 2 bits, distance 100 gives code 13 and
// extra value 3 in 5 bits. Length 258 gets its own symbol.
void Match(BitWriter& bits, int length, int distance) {
  int l = 28;
  while (kLengthBase[l] > length) --l;
  Symbol(bits, 257 + l);
  bits.Bits(static_cast<uint32_t>(length - kLengthBase[l]), kLengthExtra[l]);
  int d = 29;
  while (kDistanceBase[d] > distance) --d;
  bits.Code(static_cast<uint32_t>(d), 5);
  bits.Bits(static_cast<uint32_t>(distance - kDistanceBase[d]), kDistanceExtra[d]);
}

// Reads three bytes, so callers check that they exist. Different triples can share a hash; the
// byte comparison sorts that out.
uint32_t Hash(const uint8_t* p) {
  uint32_t v = (static_cast<uint32_t>(p[0]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[2];
  return (v * 2654435761u) >> (32 - kHashBits);
}

}  // namespace

uint32_t Adler32(const uint8_t* bytes, std::size_t count) {
  uint32_t a = 1, b = 0;
  while (count > 0) {
    std::size_t n = count < 5552 ? count : 5552;  // sums cannot overflow before the modulo
    count -= n;
    while (n-- > 0) {
      a += *bytes++;
      b += a;
    }
    a %= 65521;
    b %= 65521;
  }
  return (b << 16) | a;
}

std::string ZlibCompress(const uint8_t* bytes, std::size_t count) {
  std::string out("\x78\x01", 2);
  BitWriter bits(out);
  bits.Bits(1, 1);  // the one and only block
  bits.Bits(1, 2);  // fixed codes
  std::vector<int> head(1u << kHashBits, -1);
  std::vector<int> prev(kWindow, -1);
  std::size_t pos = 0;
  auto insert = [&](std::size_t at) {
    if (at + kMinMatch > count) return;
    uint32_t h = Hash(bytes + at);
    // The old head must be saved before it is replaced, or the chain is lost.
    prev[at % kWindow] = head[h];
    head[h] = static_cast<int>(at);
  };
  while (pos < count) {
    int bestLength = 0;
    int bestDistance = 0;
    if (pos + kMinMatch <= count) {
      int candidate = head[Hash(bytes + pos)];
      int limit = static_cast<int>(std::min<std::size_t>(kMaxMatch, count - pos));
      for (int chain = 0; candidate >= 0 && chain < kMaxChain; ++chain) {
        int distance = static_cast<int>(pos) - candidate;
        // Later candidates are older still, so none of them can be in reach.
        if (distance > kWindow - 1) break;
        // A candidate that cannot beat the best match fails at its end byte.
        if (bestLength > 0 && (bestLength >= limit || bytes[candidate + bestLength] != bytes[pos + bestLength])) {
          int skip = prev[candidate % kWindow];
          if (skip >= candidate) break;
          candidate = skip;
          continue;
        }
        // The match may run past pos into its own output: in "aaaa" a literal is followed by
        // length 3 at distance 1.
        int length = 0;
        while (length < limit && bytes[candidate + length] == bytes[pos + length]) ++length;
        if (length > bestLength) {
          bestLength = length;
          bestDistance = distance;
          if (length == limit) break;
        }
        int next = prev[candidate % kWindow];
        if (next >= candidate) break;  // the slot was reused by a newer position
        candidate = next;
      }
    }
    if (bestLength >= kMinMatch) {
      Match(bits, bestLength, bestDistance);
      // Positions inside the match are indexed too, so later matches can start there.
      for (int i = 0; i < bestLength; ++i) insert(pos + i);
      pos += bestLength;
    } else {
      Symbol(bits, bytes[pos]);
      insert(pos);
      ++pos;
    }
  }
  // End of block; for empty input it is the block's only symbol.
  Symbol(bits, 256);
  bits.Finish();
  uint32_t adler = Adler32(bytes, count);
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((adler >> shift) & 0xFF));
  return out;
}

}  // namespace plot
