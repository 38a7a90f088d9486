// The pointer over the frame, the one compositing the window and the tools share: drawn in
// its colour wherever its bits are set and it is on the screen, over any edge or corner, and
// within the rectangle asked for only.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "backends/present/frame_convert.h"
#include "support/scaler_windows.h"

namespace nixor {
namespace {

// A frame of random bytes (the high bits must not matter) and a pointer whose every row has
// random bits, the first and the last column included.
struct Scene {
  explicit Scene(unsigned seed) : frame(kScreenPixels) {
    std::mt19937 rng(seed);
    for (uint8_t& p : frame) p = static_cast<uint8_t>(rng());
    for (uint16_t& r : rows) r = static_cast<uint16_t>(rng() | 0x8001);
  }
  std::vector<uint8_t> frame;
  uint16_t rows[16];
};

TEST(FrameConvert, ThePointerShowsWhereverItStandsAndOnlyOnTheScreen) {
  struct Case {
    int16_t left, top;
    uint8_t color;
    const char* what;
  };
  const Case cases[] = {
      {300, 100, 15, "inside"},         {-8, 100, 14, "over the left edge"},
      {632, 100, 1, "over the right edge"}, {300, -15, 12, "over the top"},
      {300, 342, 0, "over the bottom"}, {-5, -5, 9, "over the top-left corner"},
      {639, 349, 7, "at the bottom-right pixel"}, {-16, 0, 15, "just off the left"},
      {640, 349, 15, "just off the right"}, {0x1C, 10, 0x1C, "colour above 15"},
  };
  Scene scene(3);
  for (const Case& c : cases) {
    const PointerImage pointer{c.left, c.top, c.color, scene.rows};
    std::vector<uint32_t> out(kScreenPixels);
    convert_frame(scene.frame.data(), &pointer, out.data());
    const std::vector<uint8_t> shown = test::with_pointer(scene.frame, &pointer);
    int wrong = 0;
    for (int i = 0; i < kScreenPixels; ++i) wrong += out[i] != kEgaPalette[shown[i] & 15];
    EXPECT_EQ(wrong, 0) << c.what;
  }
  // No pointer, or one without a shape: the frame alone.
  const PointerImage shapeless{300, 100, 15, nullptr};
  for (const PointerImage* p : {static_cast<const PointerImage*>(nullptr), &shapeless}) {
    std::vector<uint32_t> out(kScreenPixels);
    convert_frame(scene.frame.data(), p, out.data());
    int wrong = 0;
    for (int i = 0; i < kScreenPixels; ++i) wrong += out[i] != kEgaPalette[scene.frame[i] & 15];
    EXPECT_EQ(wrong, 0);
  }
}

// The presenter composites each changed rectangle on its own: the pointer must land in that
// rectangle only, whichever way it cuts through the pointer, and on the screen only when the
// rectangle reaches beyond it.
TEST(FrameConvert, ThePointerGoesIntoTheRectangleAskedForOnly) {
  const ScreenRect rects[] = {{0, 0, kScreenWidthPx, kScreenHeightPx},
                              {305, 105, 4, 4},
                              {300, 100, 1, 16},
                              {315, 115, 10, 10},
                              {290, 108, 60, 1},
                              {0, 0, 300, 100},
                              {-20, -20, 700, 400},
                              {}};
  Scene scene(4);
  const PointerImage pointers[] = {{300, 100, 13, scene.rows}, {632, 342, 0x1D, scene.rows}, {-8, -8, 6, scene.rows}};
  for (const PointerImage& pointer : pointers) {
    const std::vector<uint8_t> shown = test::with_pointer(scene.frame, &pointer);
    for (const ScreenRect& r : rects) {
      std::vector<uint8_t> frame = scene.frame;
      composite_pointer(pointer, r, frame.data());
      int wrong = 0;
      for (int y = 0; y < kScreenHeightPx; ++y) {
        for (int x = 0; x < kScreenWidthPx; ++x) {
          const std::size_t i = static_cast<std::size_t>(y) * kScreenWidthPx + x;
          const bool in = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
          wrong += frame[i] != (in ? shown[i] : scene.frame[i]);
        }
      }
      EXPECT_EQ(wrong, 0) << "pointer at " << pointer.left << "," << pointer.top << ", rectangle " << r.x << ","
                          << r.y << " " << r.w << "x" << r.h;
    }
  }
}

}  // namespace
}  // namespace nixor
