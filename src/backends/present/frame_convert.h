#pragma once
// Where colour numbers become colours: the default EGA palette, which the window's presenter
// maps into the window's pixel format; the pointer drawn over the colour numbers, the one
// compositing every picture of the screen uses; and a whole frame through both, for tools
// that write the picture as the window shows it at scale 1.
#include <cstdint>

#include "kit/device.h"
#include "kit/dirty_region.h"

namespace nixor {

// The 16 colours of the default EGA palette, as 0xAARRGGBB.
extern const uint32_t kEgaPalette[16];

// Draws the set pixels of `pointer` in its colour (the low four bits) into `frame`
// (kScreenPixels colour numbers), those inside `within` and the screen only. The program's
// own frame never gets the pointer: `frame` is a copy made to be shown.
void composite_pointer(const PointerImage& pointer, const ScreenRect& within, uint8_t* frame);

// Writes kScreenPixels ARGB8888 values for `pixels`, with `pointer` (if not null) on top.
void convert_frame(const uint8_t* pixels, const PointerImage* pointer, uint32_t* out);

}  // namespace nixor
