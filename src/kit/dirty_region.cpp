#include "kit/dirty_region.h"

#include <algorithm>

namespace nixor {

namespace {

struct Box {
  int x0, y0, x1, y1;
  long area() const { return static_cast<long>(x1 - x0) * (y1 - y0); }
};

Box box_of(const ScreenRect& r) { return {r.x, r.y, r.x + r.w, r.y + r.h}; }
ScreenRect rect_of(const Box& b) {
  return {static_cast<int16_t>(b.x0), static_cast<int16_t>(b.y0), static_cast<int16_t>(b.x1 - b.x0),
          static_cast<int16_t>(b.y1 - b.y0)};
}
Box join(const Box& a, const Box& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
// Overlapping or side by side: their union is no larger than the two.
bool touch(const Box& a, const Box& b) { return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1; }

}  // namespace

void DirtyRegion::add(int x0, int y0, int x1, int y1) {
  Box b{std::max(x0, 0), std::max(y0, 0), std::min(x1, kWidth), std::min(y1, kHeight)};
  if (b.x0 >= b.x1 || b.y0 >= b.y1) return;
  // Merge with every kept rectangle it touches; each merge may reach further ones.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < count_; ++i) {
      const Box k = box_of(rects_[i]);
      if (!touch(b, k)) continue;
      b = join(b, k);
      rects_[i] = rects_[--count_];
      merged = true;
      break;
    }
  }
  if (count_ == kMaxRects) {
    // All taken: it joins the one whose union grows the drawn area least.
    std::size_t best = 0;
    long growth = -1;
    for (std::size_t i = 0; i < count_; ++i) {
      const Box k = box_of(rects_[i]);
      const long g = join(b, k).area() - k.area();
      if (growth < 0 || g < growth) {
        growth = g;
        best = i;
      }
    }
    b = join(b, box_of(rects_[best]));
    rects_[best] = rects_[--count_];
    // The union may touch others now; adding it again merges those too.
    add(b.x0, b.y0, b.x1, b.y1);
    return;
  }
  rects_[count_++] = rect_of(b);
}

}  // namespace nixor
