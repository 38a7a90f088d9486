#include "host/system_speech.h"

namespace nixor {

// The page speaks through the SDL backend's service (backends/sdl/web/web_speech.h).
std::unique_ptr<Speech> open_system_speech() { return nullptr; }

// A page cannot tell: its live regions are filled as if a screen reader ran, which costs
// nothing when none does.
bool screen_reader_running() { return true; }

}  // namespace nixor
