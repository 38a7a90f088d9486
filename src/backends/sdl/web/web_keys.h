#pragma once
// The keys that the page's text field for on-screen keyboards types (web/keyboard.js), as the
// SDL events a physical keyboard gives for them: a character as text input (the key
// translator gives its code page 437 byte, or nothing when code page 437 lacks it, as for
// any keyboard), Enter and Backspace as their key-downs.
//
// They wait here, in the order typed, and the program takes one each time it waits for a key
// (web_wait_event). A keyboard commits a whole word at once, dictation a whole sentence: put
// into SDL's queue together they would reach the console in one helping, whose type-ahead
// holds 15 keys as the PC's did, and the rest would be lost. A physical keyboard typing at a
// person's speed never gets that far ahead of the program.
#include <SDL.h>

namespace nixor {

// Takes the oldest key the field typed into `e`; false when none waits.
bool web_take_typed(SDL_Event& e);

}  // namespace nixor
