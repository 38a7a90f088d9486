#pragma once
// The kit's time as a part that must wait sees it: the clock, and a wait on it that keeps
// the machine alive meanwhile. The speaker waits through it for a tune to end; the Kit is
// the one implementation, so the speaker needs neither the Kit nor a backend to be built.
#include <cstdint>

namespace nixor {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds on the device clock, never going backwards.
  virtual uint64_t now_ms() = 0;
  // Returns once the clock has reached `deadline_ms` (at once for a deadline in the past).
  // Meanwhile the screen is kept presented and arriving keys and clicks are kept for later;
  // it may throw what the Kit's waits throw (QuitRequest).
  virtual void wait_until(uint64_t deadline_ms) = 0;
};

}  // namespace nixor
