#pragma once
// The desktop's own speech service behind the device seam's Speech, and whether the desktop
// runs a screen reader. Windows: SAPI's default voice, and the system's screen reader flag
// (SPI_GETSCREENREADER, which NVDA, JAWS and Narrator set while they run). The browser: the
// page speaks through the SDL backend's own service (backends/sdl/web/web_speech.h), so
// there is none here; it cannot tell whether a screen reader runs, and answers that one
// does, as its live regions cost nothing otherwise.
#include <memory>

#include "kit/device.h"

namespace nixor {

// The system's voice, made and spoken through on a thread of its own, so that neither making
// it (SAPI loads its voice there, a tenth of a second or more) nor speaking ever holds up a
// key. Where the system has no speech service or no voice, the service says nothing and
// speaking() turns false once that is known; the program runs as without it.
// Null where there is no such service at all.
std::unique_ptr<Speech> open_system_speech();

// Whether the desktop's screen reader is on, which turns speech on without --speak.
bool screen_reader_running();

}  // namespace nixor
