#pragma once
// The window's picture from the 640 x 350 colour numbers, without SDL: where the screen
// stands in the window, and the sharp scaling into the window's own pixels of only the part
// of the screen that changed.
//
// Sharp scaling: each screen pixel is first repeated the largest whole number of times that
// fits on each axis (nearest), and only the rest of the way is filtered linearly, so that no
// row is doubled unevenly and nothing blurs by more than one pixel. It is the scaling that
// the program had when it drew through SDL's renderer (a nearest copy into a texture of the
// whole multiple, then a linear copy to the window): the same samples, the same weights to
// within one step of rounding per channel, and identical pixels where the scale is whole.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace nixor {

inline constexpr int kScaledScreenW = 640;
inline constexpr int kScaledScreenH = 350;

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

enum class PixelAspect : uint8_t {
  ega_4_3,  // the screen fills a 4:3 area, each pixel 48/35 times as tall as wide, as on an EGA monitor
  square,   // square pixels, whole-number scaling where the window allows it
};

// Where the screen stands in a window of out_w x out_h pixels: centred, as large as fits,
// black around it. The whole multiples of the nearest step are kx and ky.
struct ScreenLayout {
  PixelRect picture;
  int kx = 1, ky = 1;
  friend bool operator==(const ScreenLayout&, const ScreenLayout&) = default;
};
ScreenLayout layout_screen(int out_w, int out_h, PixelAspect aspect);

class SharpScaler {
 public:
  // Prepares the sampling tables for a window of out_w x out_h pixels: whatever depends on
  // the window's size alone is worked out here, once per size, and draw() only reads it.
  void set_layout(int out_w, int out_h, PixelAspect aspect);
  const ScreenLayout& layout() const { return layout_; }

  // Writes into `dest` (the window's pixels, 32 bits each with 8-bit channels in any order,
  // `pitch_bytes` apart) every window pixel that depends on the screen pixels in `dirty`:
  // its scaled copy, and the border that linear filtering blends with the neighbours. The
  // colours come from `frame` (kScaledScreenW x kScaledScreenH colour numbers, only the low
  // four bits read) through `palette`, already in the window's pixel format. Answers the
  // rectangle written, in window pixels (empty when `dirty` is).
  PixelRect draw(const uint8_t* frame, PixelRect dirty, const uint32_t palette[16], uint32_t* dest,
                 std::size_t pitch_bytes) const;

 private:
  // For each window column (or row) of the picture: the two screen pixels it blends and the
  // weight of the second in 1/256; weight 0 means the first alone.
  struct Tap {
    uint16_t first = 0, second = 0;
    uint16_t weight = 0;
  };
  static std::vector<Tap> taps(int out, int screen, int k);
  // The window span [from, to) of the picture whose taps touch screen pixels [lo, hi).
  static void span(const std::vector<Tap>& t, int lo, int hi, int& from, int& to);

  ScreenLayout layout_;
  std::vector<Tap> columns_, rows_;
  std::vector<uint16_t> column_first_;  // columns_[x].first, packed for the inner loop
  std::vector<int> seams_;              // the columns that blend two screen pixels, in order
  bool seams_dense_ = false;            // most columns are seams
};

}  // namespace nixor
