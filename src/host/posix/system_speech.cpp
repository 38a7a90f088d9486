/*
 * Offers no speech here: callers get null and a constant false.
 */
#include "host/system_speech.h"

namespace nixor {

std::unique_ptr<Speech> open_system_speech() { return nullptr; }

bool screen_reader_running() { return false; }

}  // namespace nixor
