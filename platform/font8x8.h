#pragma once

#include <cstdint>

// The machine's own 8x8 character set, indexed by code page 437 code. Each
// glyph is 8 bytes, top row first, bit 7 the leftmost pixel. Codes without a
// drawn glyph are blank.
namespace plot {

const uint8_t* Glyph8x8(uint8_t code);

}  // namespace plot
