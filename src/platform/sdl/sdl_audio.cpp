// Placeholder: no sound output until the speaker lands.
#include "platform/sdl/sdl_audio.h"

namespace nixor {

bool SdlAudio::open(AudioSource& source) { (void)source; return false; }
void SdlAudio::close() {}
void SdlAudio::lock() {}
void SdlAudio::unlock() {}

}  // namespace nixor
