// The record of what was drawn since the last present: it covers every pixel added, keeps far
// apart changes apart, and stays within the bounding box of what was added.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "kit/dirty_region.h"
#include "kit/graphics.h"
#include "backends/headless/headless_device.h"

namespace nixor {
namespace {

bool covered(const DirtyRegion& d, int x, int y) {
  for (const ScreenRect& r : d.rects()) {
    if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
  }
  return false;
}

TEST(DirtyRegion, MergesWhatTouchesAndKeepsFarChangesApart) {
  struct Case {
    std::vector<ScreenRect> added;
    std::vector<ScreenRect> kept;
  };
  const Case cases[] = {
      {{{10, 10, 8, 8}, {18, 10, 8, 8}}, {{10, 10, 16, 8}}},              // side by side
      {{{10, 10, 8, 8}, {12, 12, 2, 2}}, {{10, 10, 8, 8}}},               // inside
      {{{10, 10, 8, 8}, {300, 200, 16, 16}}, {{10, 10, 8, 8}, {300, 200, 16, 16}}},
      {{{-4, -4, 8, 8}, {636, 346, 10, 10}}, {{0, 0, 4, 4}, {636, 346, 4, 4}}},  // clipped
      {{{700, 10, 5, 5}, {10, 10, 0, 8}}, {}},                            // nothing on the screen
      // A third that bridges two kept ones merges all three.
      {{{0, 0, 10, 10}, {20, 0, 10, 10}, {9, 0, 12, 1}}, {{0, 0, 30, 10}}},
  };
  for (const Case& c : cases) {
    DirtyRegion d;
    for (const ScreenRect& r : c.added) d.add(r);
    const auto rects = d.rects();
    EXPECT_EQ(std::vector<ScreenRect>(rects.begin(), rects.end()), c.kept);
  }
}

TEST(DirtyRegion, ManyChangesStayCoveredWithinTheirBoundingBox) {
  std::mt19937 rng(7);
  for (int round = 0; round < 50; ++round) {
    DirtyRegion d;
    std::vector<ScreenRect> added;
    int x0 = 640, y0 = 350, x1 = 0, y1 = 0;
    for (int i = 0; i < 30; ++i) {
      const ScreenRect r{static_cast<int16_t>(rng() % 620), static_cast<int16_t>(rng() % 330),
                         static_cast<int16_t>(1 + rng() % 20), static_cast<int16_t>(1 + rng() % 20)};
      d.add(r);
      added.push_back(r);
      x0 = std::min<int>(x0, r.x), y0 = std::min<int>(y0, r.y);
      x1 = std::max(x1, r.x + r.w), y1 = std::max(y1, r.y + r.h);
    }
    ASSERT_LE(d.rects().size(), DirtyRegion::kMaxRects);
    for (const ScreenRect& r : added) {
      for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) ASSERT_TRUE(covered(d, x, y)) << x << "," << y;
      }
    }
    for (const ScreenRect& r : d.rects()) {
      EXPECT_TRUE(r.x >= x0 && r.y >= y0 && r.x + r.w <= x1 && r.y + r.h <= y1);
    }
  }
}

// Each drawing operation names what it drew: a glyph's cell, a line's box, a filled bar, a
// copied block; a mode switch or a clear, the whole screen.
TEST(DirtyRegion, DrawingOperationsNameTheirPixels) {
  HeadlessDevice dev;
  Graphics g(dev);
  ASSERT_EQ(g.select_display_type(kEgaDisplayType), Status::ok);
  ASSERT_EQ(g.set_video_mode(1), Status::ok);
  auto only = [&](ScreenRect want) {
    const auto rects = g.changed().rects();
    const bool ok = rects.size() == 1 && rects[0] == want;
    g.clear_changed();
    return ok;
  };
  EXPECT_TRUE(only({0, 0, 640, 350}));
  g.move_to(100, 40);
  g.draw_text("ab");
  EXPECT_TRUE(only({100, 40, 16, 8}));
  g.move_to(630, 5);
  g.line_to(630, 2);
  EXPECT_TRUE(only({630, 2, 1, 4}));
  g.set_fill_style(0, 4, 1);
  g.draw_rectangle(620, 300, 700, 320, 2);
  EXPECT_TRUE(only({620, 300, 20, 21}));
  BufferDescriptor buf;
  ASSERT_EQ(g.create_buffer(0, buf, kEgaDisplayType, 10, 10), Status::ok);
  g.buffer_to_screen(buf, 0, 0, 5, 6, 14, 15, 0);
  EXPECT_TRUE(only({5, 6, 10, 10}));
  g.clear_page(1, 0);
  EXPECT_TRUE(only({0, 0, 640, 350}));
}

}  // namespace
}  // namespace nixor
