#pragma once
#include <cstdint>

#include "shell/program.h"

namespace nixor {

// Plays tune 0 or 1 in the background while the sound flag is 1.
void play_tune(Program& p, int16_t tune);

}  // namespace nixor
