// The window's picture drawn by the sharp scaler: where the screen stands in the window, and
// every change drawn alone leaves the window as a whole redraw would. (The picture itself is
// compared with SDL's renderer in a real window by e2e/window/picture_test.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "backends/present/frame_convert.h"
#include "backends/present/sharp_scaler.h"
#include "support/scaler_windows.h"

namespace nixor {
namespace {

const uint32_t* const kPalette = kEgaPalette;
constexpr int kW = kScaledScreenW, kH = kScaledScreenH;

using test::draw_whole;
using test::random_frame;

TEST(SharpScaler, LayoutIsCentredAndAsLargeAsFits) {
  EXPECT_EQ(layout_screen(1280, 960, PixelAspect::ega_4_3), (ScreenLayout{{0, 0, 1280, 960}, 2, 2}));
  EXPECT_EQ(layout_screen(1280, 1024, PixelAspect::ega_4_3), (ScreenLayout{{0, 32, 1280, 960}, 2, 2}));
  EXPECT_EQ(layout_screen(1000, 700, PixelAspect::ega_4_3), (ScreenLayout{{33, 0, 933, 699}, 1, 1}));
  EXPECT_EQ(layout_screen(1280, 1024, PixelAspect::square), (ScreenLayout{{0, 162, 1280, 700}, 2, 2}));
  EXPECT_EQ(layout_screen(500, 300, PixelAspect::square), (ScreenLayout{{0, 13, 500, 273}, 1, 1}));
  EXPECT_EQ(layout_screen(0, 0, PixelAspect::ega_4_3).picture, (PixelRect{0, 0, 1, 1}));
}

// A change drawn alone, with the border that linear filtering blends, leaves every window
// pixel as a whole redraw of the new frame would; nothing outside the answered rectangle is
// touched.
TEST(SharpScaler, AChangeDrawnAloneEqualsAWholeRedraw) {
  const PixelRect changes[] = {{100, 40, 8, 8}, {0, 0, 1, 1}, {639, 349, 1, 1}, {317, 0, 16, 350},
                               {0, 171, 640, 1}, {-5, -5, 10, 10}, {630, 340, 40, 40}};
  for (const test::ScalerWindow& win : test::kScalerWindows) {
    SharpScaler s;
    s.set_layout(win.w, win.h, win.aspect);
    std::vector<uint8_t> frame = random_frame(1);
    for (const PixelRect& c : changes) {
      std::vector<uint32_t> window = draw_whole(s, frame, win.w, win.h);
      std::vector<uint8_t> next = frame;
      std::mt19937 rng(static_cast<unsigned>(c.x * 7 + c.y));
      for (int y = std::max(c.y, 0); y < std::min(c.y + c.h, kH); ++y) {
        for (int x = std::max(c.x, 0); x < std::min(c.x + c.w, kW); ++x) next[y * kW + x] = rng() & 15;
      }
      const std::vector<uint32_t> before = window;
      const PixelRect wrote = s.draw(next.data(), c, kPalette, window.data(), static_cast<std::size_t>(win.w) * 4);
      const std::vector<uint32_t> whole = draw_whole(s, next, win.w, win.h);
      int wrong = 0, outside = 0;
      for (int y = 0; y < win.h; ++y) {
        for (int x = 0; x < win.w; ++x) {
          const std::size_t i = static_cast<std::size_t>(y) * win.w + x;
          wrong += window[i] != whole[i];
          const bool in = x >= wrote.x && x < wrote.x + wrote.w && y >= wrote.y && y < wrote.y + wrote.h;
          outside += !in && window[i] != before[i];
        }
      }
      EXPECT_EQ(wrong, 0) << win.what << ", change at " << c.x << "," << c.y;
      EXPECT_EQ(outside, 0) << win.what << ", change at " << c.x << "," << c.y;
    }
  }
}

TEST(SharpScaler, NothingChangedDrawsNothing) {
  SharpScaler s;
  s.set_layout(1280, 960, PixelAspect::ega_4_3);
  std::vector<uint8_t> frame(kW * kH, 3);
  std::vector<uint32_t> out(1280 * 960, 0);
  EXPECT_TRUE(s.draw(frame.data(), PixelRect{}, kPalette, out.data(), 1280 * 4).empty());
  EXPECT_TRUE(s.draw(frame.data(), PixelRect{700, 10, 5, 5}, kPalette, out.data(), 1280 * 4).empty());
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint32_t p) { return p == 0; }));
}

}  // namespace
}  // namespace nixor
