#pragma once
// The window's size when the user asks for none: the largest whole multiple of the screen,
// at most 2, that fits the space the desktop leaves it, and where even the screen's own size
// does not fit (a small display, or a HiDPI one at 300 %), the largest size of the same shape
// that does, down to the window's minimum. All in the window system's own units (points).
namespace nixor {

struct WindowSize {
  int w = 0, h = 0;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// The window's least size: half the screen each way.
inline constexpr WindowSize kMinimumWindow{320, 175};

// `space_w` x `space_h`: what the window and its title bar may take. `unit_h` is the
// height of one multiple: 480 for the 4:3 picture, 350 for square pixels (640 wide).
constexpr WindowSize default_window_size(int space_w, int space_h, int unit_h) {
  const int by_w = space_w / 640, by_h = space_h / unit_h;
  const int k = by_w < by_h ? by_w : by_h;
  if (k >= 1) return {640 * (k < 2 ? k : 2), unit_h * (k < 2 ? k : 2)};
  int w = space_w < space_h * 640 / unit_h ? space_w : space_h * 640 / unit_h;
  if (w < kMinimumWindow.w) w = kMinimumWindow.w;
  int h = w * unit_h / 640;
  if (h < kMinimumWindow.h) h = kMinimumWindow.h;
  return {w, h};
}

}  // namespace nixor
