#pragma once
// The event wait in a browser. SDL's own SDL_WaitEventTimeout has no way to sleep until the
// page sees input there, so it polls every millisecond (SDL_Delay(1) in SDL_events.c), which
// keeps a tab busy on an idle menu. Instead the program is paused (ASYNCIFY) until one of the
// page's input events has reached SDL, or the timeout has passed.
#include <SDL.h>

namespace nixor {

// SDL_WaitEventTimeout's contract: 1 with an event in `e`, 0 when `timeout_ms` passed first;
// a negative timeout waits for ever, and 0 only looks. A key that the page's field typed
// (web_keys.h) is taken only with `take_typed` (the program waits for a key), as the
// physical keyboard's event for it; until then it holds up the events behind it.
int web_wait_event(SDL_Event* e, int timeout_ms, bool take_typed);

}  // namespace nixor
