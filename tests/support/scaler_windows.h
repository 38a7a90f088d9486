#pragma once
// What the scaler tests draw: the kinds of window a user gets, a frame of random colours
// (every colour beside every other, at every weight the windows use), a whole redraw of a
// frame into a window of black, and the frame with the pointer on top as the window must
// show it (written here pixel by pixel, apart from the presenter's own compositing).
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "backends/present/frame_convert.h"
#include "backends/present/sharp_scaler.h"
#include "kit/device.h"

namespace nixor::test {

struct ScalerWindow {
  int w, h;
  PixelAspect aspect;
  const char* what;
};

// Scale 1 and 2 in both aspects, fullscreen on a 1280 x 1024 screen and on a 4K one (4:3
// there is 4.5 x 6.17: every axis filtered, one column in three a seam), resized windows
// where one or both axes are filtered, one smaller than the screen.
inline constexpr ScalerWindow kScalerWindows[] = {
    {640, 350, PixelAspect::square, "scale 1, square"},
    {1280, 700, PixelAspect::square, "scale 2, square"},
    {640, 480, PixelAspect::ega_4_3, "scale 1, 4:3"},
    {1280, 960, PixelAspect::ega_4_3, "scale 2, 4:3"},
    {1280, 1024, PixelAspect::ega_4_3, "fullscreen, 4:3"},
    {1280, 1024, PixelAspect::square, "fullscreen, square"},
    {3840, 2160, PixelAspect::ega_4_3, "4K fullscreen, 4:3"},
    {3840, 2160, PixelAspect::square, "4K fullscreen, square"},
    {1000, 700, PixelAspect::ega_4_3, "resized, 4:3"},
    {1500, 800, PixelAspect::ega_4_3, "resized wide, 4:3"},
    {2000, 1400, PixelAspect::square, "resized, square"},
    {500, 300, PixelAspect::square, "smaller than the screen"},
};

inline std::vector<uint8_t> random_frame(unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> f(static_cast<std::size_t>(kScaledScreenW) * kScaledScreenH);
  for (uint8_t& p : f) p = static_cast<uint8_t>(rng() & 15);
  return f;
}

// The whole frame drawn by `s` into a w x h window of black, in the EGA palette.
inline std::vector<uint32_t> draw_whole(const SharpScaler& s, const std::vector<uint8_t>& frame, int w, int h) {
  std::vector<uint32_t> out(static_cast<std::size_t>(w) * h, 0xFF000000);
  s.draw(frame.data(), PixelRect{0, 0, kScaledScreenW, kScaledScreenH}, kEgaPalette, out.data(),
         static_cast<std::size_t>(w) * 4);
  return out;
}

// `frame` (kScreenPixels colour numbers) with every set pixel of `pointer` that falls on the
// screen in the pointer's colour; the frame itself without one.
inline std::vector<uint8_t> with_pointer(std::vector<uint8_t> frame, const PointerImage* pointer) {
  if (pointer == nullptr || pointer->rows == nullptr) return frame;
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) {
      const int x = pointer->left + c, y = pointer->top + r;
      if ((pointer->rows[r] & (0x8000 >> c)) && x >= 0 && x < kScreenWidthPx && y >= 0 && y < kScreenHeightPx) {
        frame[static_cast<std::size_t>(y) * kScreenWidthPx + x] = pointer->color & 15;
      }
    }
  }
  return frame;
}

}  // namespace nixor::test
