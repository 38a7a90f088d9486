/*
 * Converts a whole frame of colour numbers to ARGB through the palette, then draws the pointer
 * straight into the converted output, so the source pixels stay untouched.
 */
#include "backends/sdl/frame_convert.h"

namespace nixor {

const uint32_t kEgaPalette[16] = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA,
    0xFFAA5500, 0xFFAAAAAA, 0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF,
    0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF};

void convert_frame(const uint8_t* pixels, const PointerImage* pointer, uint32_t* out) {
  for (int i = 0; i < kScreenPixels; ++i) out[i] = kEgaPalette[pixels[i] & 15];
  if (pointer == nullptr || pointer->rows == nullptr) return;
  // The pointer goes over the picture only, never into the program's frame.
  const uint32_t color = kEgaPalette[pointer->color & 15];
  for (int r = 0; r < 16; ++r) {
    const int y = pointer->top + r;
    // A pointer partly off the screen is clipped row by row and column by column, which keeps the
    // write below inside out.
    if (y < 0 || y >= kScreenHeightPx) continue;
    for (int c = 0; c < 16; ++c) {
      const int x = pointer->left + c;
      if (x < 0 || x >= kScreenWidthPx) continue;
      // Bit 15 is the leftmost column.
      if (pointer->rows[r] & (0x8000 >> c)) out[y * kScreenWidthPx + x] = color;
    }
  }
}

}  // namespace nixor
