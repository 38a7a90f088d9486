#pragma once
// A screen to draw on: the kit's graphics over the headless device, the EGA display chosen
// and graphics mode on, as the program has them once it has started.
#include <gtest/gtest.h>

#include <cstdint>

#include "backends/headless/headless_device.h"
#include "kit/font.h"
#include "kit/graphics.h"

namespace nixor::test {

class DrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(g.select_display_type(3), Status::ok);
    ASSERT_EQ(g.set_video_mode(1), Status::ok);
  }
  // Whether the cell at (x, y) shows glyph ch of the 8x8 font in fg, other pixels in bg
  // (bg < 0: other pixels not checked).
  bool cell_shows(int x, int y, uint8_t ch, int fg, int bg) const {
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) {
        const bool on = kFont8x8[ch * 8 + r] & (0x80 >> c);
        const int px = g.pixel(x + c, y + r);
        if (on && px != fg) return false;
        if (!on && bg >= 0 && px != bg) return false;
      }
    return true;
  }
  HeadlessDevice dev;
  Graphics g{dev};
  int16_t result = 0;
};

}  // namespace nixor::test
