#pragma once
// The desktop's own speech service behind the device seam's Speech. Windows: SAPI's default
// voice.
#include <memory>

#include "kit/device.h"

namespace nixor {

// The system's voice, made and spoken through on a thread of its own, so that neither making
// it (SAPI loads its voice there, a tenth of a second or more) nor speaking ever holds up a
// key. Where the system has no speech service or no voice, the service says nothing and
// speaking() turns false once that is known; the program runs as without it.
std::unique_ptr<Speech> open_system_speech();

}  // namespace nixor
