// The sound output on the desktop: its driver starts and its streams close on a thread of
// their own, and a stream closes after a silence.
#include "backends/sdl/audio_platform.h"

#include <SDL.h>

#include <cstring>

#include "host/quiet_stderr.h"

namespace nixor::audio_platform {

bool has_threads() { return true; }

bool closes_in_silence() { return true; }

void driver_started() {
  // Without a sound card alsa-lib prints a dozen "ALSA lib ..." lines on standard error as
  // SDL looks for an output; no sound device is a quiet condition here.
  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver != nullptr && std::strcmp(driver, "alsa") == 0) quiet_alsa_library();
}

void output_changed() {}

}  // namespace nixor::audio_platform
