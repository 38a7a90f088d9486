#pragma once
// The host's monotonic clock.
#include <cstdint>

namespace nixor {

// Milliseconds since some fixed moment, never going backwards (not the wall clock, which the
// user or the network may set back).
uint64_t monotonic_ms();

}  // namespace nixor
