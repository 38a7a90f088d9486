#pragma once
// The reference for the window's picture: the 640 x 350 colour numbers drawn the way the
// program drew them before it had a presenter of its own, through SDL's renderer (the
// default one: OpenGL, through Mesa on Xvfb) — a nearest copy into a texture of the whole
// multiple that fits, then a linear copy into the window — and read back. Needs a display
// (DISPLAY); the rendering runs in a child process.
#include <cstdint>
#include <vector>

#include "backends/present/sharp_scaler.h"

namespace nixor::test {

// 0xAARRGGBB pixels of a w x h window showing `frame` (kScreenPixels colour numbers).
std::vector<uint32_t> renderer_picture(const std::vector<uint8_t>& frame, int w, int h, PixelAspect aspect);

// The largest difference of one colour channel between two pixels.
int channel_difference(uint32_t a, uint32_t b);

}  // namespace nixor::test
