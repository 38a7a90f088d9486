// Placeholder until the tunes land.
#include "sound/tunes.h"

namespace nixor {

void play_tune(Program&, int16_t) {}

}  // namespace nixor
