#pragma once
// The code page 437 character sets of the video BIOS: 256 glyphs each, one byte per glyph
// row, the most significant bit the leftmost pixel. Generated data, see font_data.cpp.
#include <cstdint>

namespace nixor {

extern const uint8_t kFont8x8[256 * 8];
extern const uint8_t kFont8x14[256 * 14];
extern const uint8_t kFont8x16[256 * 16];

}  // namespace nixor
