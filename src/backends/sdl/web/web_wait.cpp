#include "backends/sdl/web/web_wait.h"

#include <emscripten.h>

#include "backends/sdl/web/web_keys.h"
#include "host/clock.h"

namespace nixor {
namespace {

// Resolves after the next input event the page passes to SDL (web/pre.js wakes it once the
// event's own handlers, SDL's among them, have run), or after `timeout_ms` (never when
// negative).
EM_ASYNC_JS(void, sleep_until_input, (int timeout_ms), {
  await new Promise(function(resolve) { Module.nixorSleep(timeout_ms, resolve); });
});

}  // namespace

int web_wait_event(SDL_Event* e, int timeout_ms, bool take_typed) {
  const uint64_t start = monotonic_ms();
  for (;;) {
    SDL_PumpEvents();
    const bool typed_first =
        SDL_PeepEvents(e, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 && web_is_typed(*e);
    if (typed_first) {
      // A key the page's field typed goes only to a wait for a key, and what came after it
      // waits behind it.
      if (take_typed && SDL_PeepEvents(e, 1, SDL_GETEVENT, e->type, e->type) == 1) {
        *e = web_typed_key(*e);
        return 1;
      }
    } else if (SDL_PollEvent(e)) {
      return 1;
    }
    int left = -1;
    if (timeout_ms >= 0) {
      const uint64_t spent = monotonic_ms() - start;
      if (spent >= static_cast<uint64_t>(timeout_ms)) return 0;
      left = timeout_ms - static_cast<int>(spent);
    }
    sleep_until_input(left);
  }
}

}  // namespace nixor
