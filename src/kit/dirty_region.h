#pragma once
// The parts of the 640 x 350 frame drawn since it was last presented, so that a presenter
// converts and hands over only those. A key typed into a form changes one 8 x 8 glyph cell;
// a whole frame is 3,500 of them.
//
// The record is a few rectangles. A rectangle that overlaps or touches one already kept is
// merged with it; when all are taken, the new one joins the one it grows least. The result
// always covers every pixel drawn, and never more than the bounding boxes of the drawing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace nixor {

// Half-open: the pixels x..x+w-1 of the rows y..y+h-1.
struct ScreenRect {
  int16_t x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

class DirtyRegion {
 public:
  static constexpr std::size_t kMaxRects = 8;

  // Adds the pixels [x0, x1) x [y0, y1), clipped to the screen.
  void add(int x0, int y0, int x1, int y1);
  void add(const ScreenRect& r) { add(r.x, r.y, r.x + r.w, r.y + r.h); }
  void add_whole_screen() { add(0, 0, kWidth, kHeight); }
  void clear() { count_ = 0; }
  bool empty() const { return count_ == 0; }
  std::span<const ScreenRect> rects() const { return {rects_.data(), count_}; }

 private:
  static constexpr int kWidth = 640, kHeight = 350;
  std::array<ScreenRect, kMaxRects> rects_{};
  std::size_t count_ = 0;
};

}  // namespace nixor
