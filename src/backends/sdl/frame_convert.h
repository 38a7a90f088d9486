#pragma once
// The one place where colour numbers become colours: the default EGA palette.
#include <cstdint>

namespace nixor {

// The 16 colours of the default EGA palette, as 0xAARRGGBB.
extern const uint32_t kEgaPalette[16];

}  // namespace nixor
