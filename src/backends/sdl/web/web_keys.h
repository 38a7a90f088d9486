#pragma once
// The keys that the page's text field for on-screen keyboards types (web/keyboard.js), as the
// SDL events a physical keyboard gives for them: a character as text input (the key
// translator gives its code page 437 byte, or nothing when code page 437 lacks it, as for
// any keyboard), Enter and Backspace as their key-downs.
//
// Each waits in SDL's queue, in its place among the other input, as an event of its own type
// that web_wait_event hands on only when the program waits for a key, one per wait. A
// keyboard commits a whole word at once, dictation a whole sentence: taken together they
// would reach the console in one helping, whose type-ahead holds 15 keys as the PC's did, and
// the rest would be lost. A physical keyboard typing at a person's speed never gets that far
// ahead of the program.
#include <SDL.h>

namespace nixor {

// Whether `e` is a key the field typed, waiting in SDL's queue.
bool web_is_typed(const SDL_Event& e);

// The physical keyboard's event for the typed key `typed` (web_is_typed).
SDL_Event web_typed_key(const SDL_Event& typed);

}  // namespace nixor
