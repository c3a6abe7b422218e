#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A small zlib-stream compressor (deflate with the fixed codes and greedy
// matching): enough to shrink the four-colour pictures the host sends to
// terminals many times over.
namespace plot {

std::string ZlibCompress(const uint8_t* bytes, std::size_t count);

// Adler-32 checksum of the zlib format.
uint32_t Adler32(const uint8_t* bytes, std::size_t count);

}  // namespace plot
