// Placeholder tune player: ready, and silent.
#include "platform/speaker.h"

namespace nixor {

int16_t Speaker::sound_setup(int16_t) { return 0; }
int16_t Speaker::play(Kit&, std::string_view, int16_t) { return 0; }
int16_t Speaker::sound_remove(int16_t) { return 0; }

}  // namespace nixor
