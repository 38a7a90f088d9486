#pragma once
// The kit's ten pointer shapes: 16 x 16 one-colour bitmaps, each with the pixel that marks
// the pointer's position (its hot spot). The program uses shape 0, the arrow, and shape 5,
// the pointing hand; the others are there because the kit offers ten.
#include <array>
#include <cstdint>

namespace nixor {

inline constexpr int kPointerSizePx = 16;
inline constexpr int kPointerShapeCount = 10;

struct PointerShape {
  std::array<uint16_t, kPointerSizePx> rows{};  // bit 15 is the leftmost pixel
  int16_t hot_x = 0;
  int16_t hot_y = 0;
};

enum class PointerShapeId : int16_t { arrow = 0, pointing_hand = 5 };

extern const std::array<PointerShape, kPointerShapeCount> kPointerShapes;

// Whether pixel (x, y) of the shape is set.
constexpr bool shape_pixel(const PointerShape& s, int x, int y) {
  return (s.rows[static_cast<std::size_t>(y)] >> (15 - x)) & 1u;
}

}  // namespace nixor
