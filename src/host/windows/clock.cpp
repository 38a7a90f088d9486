#include "host/clock.h"

#include <windows.h>

namespace nixor {

// The performance counter is Windows' monotonic clock (GetTickCount64 is one too, but moves
// in steps of the 15.6 ms system tick, coarser than the 55 ms timer tick it has to pace).
uint64_t monotonic_ms() {
  static const uint64_t per_second = [] {
    LARGE_INTEGER f{};
    QueryPerformanceFrequency(&f);
    return static_cast<uint64_t>(f.QuadPart);
  }();
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  const uint64_t ticks = static_cast<uint64_t>(now.QuadPart);
  // Whole seconds and the rest apart, so that the product cannot overflow.
  return ticks / per_second * 1000u + ticks % per_second * 1000u / per_second;
}

}  // namespace nixor
