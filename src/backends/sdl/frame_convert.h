#pragma once
// Where colour numbers become colours: the default EGA palette, which the window's presenter
// maps into the window's pixel format, and a whole frame through it with the pointer on top,
// for tools that write the picture as the window shows it at scale 1.
#include <cstdint>

#include "kit/device.h"

namespace nixor {

// The 16 colours of the default EGA palette, as 0xAARRGGBB.
extern const uint32_t kEgaPalette[16];

// Writes kScreenPixels ARGB8888 values for `pixels`, with `pointer` (if not null) on top.
void convert_frame(const uint8_t* pixels, const PointerImage* pointer, uint32_t* out);

}  // namespace nixor
