#pragma once
// The one place where colour numbers become colours: the frame through the default EGA
// palette, with the pointer composited on top.
#include <cstdint>

#include "kit/device.h"

namespace nixor {

// The 16 colours of the default EGA palette, as 0xAARRGGBB.
extern const uint32_t kEgaPalette[16];

// Writes kScreenPixels ARGB8888 values for `pixels`, with `pointer` (if not null) on top.
void convert_frame(const uint8_t* pixels, const PointerImage* pointer, uint32_t* out);

}  // namespace nixor
