// The sound output in a browser's page: no threads, an output that stays open, and a page
// that is told when the mixer may have something to play.
#include "backends/sdl/audio_platform.h"

#include <emscripten.h>

namespace nixor::audio_platform {

bool has_threads() { return false; }

bool closes_in_silence() { return false; }

void driver_started() {}

void output_changed() {
  // A page's audio is suspended after a second of silence (web/pre.js); a change of what the
  // mixer plays may start a tone, so it runs again.
  EM_ASM({ if (Module.nixorAudioChanged) Module.nixorAudioChanged(); });
}

}  // namespace nixor::audio_platform
