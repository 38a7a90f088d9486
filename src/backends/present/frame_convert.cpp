/*
 * Turns colour numbers into ARGB values, with the pointer laid over them while they are still
 * colour numbers. convert_frame() composites into a temporary copy, then maps every pixel through
 * the palette.
 */
#include "backends/present/frame_convert.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace nixor {

const uint32_t kEgaPalette[16] = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA,
    0xFFAA5500, 0xFFAAAAAA, 0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF,
    0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF};

void composite_pointer(const PointerImage& pointer, const ScreenRect& within, uint8_t* frame) {
  if (pointer.rows == nullptr) return;
  // The loops cover only the overlap of screen, rectangle and 16 x 16 pointer, so neither needs
  // bounds checks; no overlap leaves them empty.
  const int y0 = std::max({0, static_cast<int>(within.y), static_cast<int>(pointer.top)});
  const int y1 = std::min({kScreenHeightPx, within.y + within.h, pointer.top + 16});
  const int x0 = std::max({0, static_cast<int>(within.x), static_cast<int>(pointer.left)});
  const int x1 = std::min({kScreenWidthPx, within.x + within.w, pointer.left + 16});
  const auto color = static_cast<uint8_t>(pointer.color & 15);
  for (int y = y0; y < y1; ++y) {
    const uint16_t bits = pointer.rows[y - pointer.top];
    uint8_t* row = frame + static_cast<std::ptrdiff_t>(y) * kScreenWidthPx;
    for (int x = x0; x < x1; ++x) {
      // The top bit is the leftmost pixel: with left = -3, column x = 0 tests bit 0x1000.
      if (bits & (0x8000 >> (x - pointer.left))) row[x] = color;
    }
  }
}

void convert_frame(const uint8_t* pixels, const PointerImage* pointer, uint32_t* out) {
  const uint8_t* shown = pixels;
  std::vector<uint8_t> composed;
  // The copy is made only when there is a pointer to draw; otherwise the caller's pixels are read
  // directly.
  if (pointer != nullptr && pointer->rows != nullptr) {
    composed.assign(pixels, pixels + kScreenPixels);
    composite_pointer(*pointer, ScreenRect{0, 0, kScreenWidthPx, kScreenHeightPx}, composed.data());
    shown = composed.data();
  }
  for (int i = 0; i < kScreenPixels; ++i) out[i] = kEgaPalette[shown[i] & 15];
}

}  // namespace nixor
