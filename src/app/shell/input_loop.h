#pragma once
// The input loop of the menu: mouse set-up, one pass after another of the left button and
// the keyboard, the choice of an application type by a click or a hot key, and the mouse
// shut-down after "Quit".
#include <cstdint>

#include "app/shell/program.h"

namespace nixor {

// Runs the menu until "Quit" is chosen; the mouse is shut down when it returns.
void run_input_loop(Program& p);

// The steps of the loop, each as the loop runs it.

// Discards waiting keys, sets the mouse up and shows the arrow; sets the mouse-present flag.
void set_up_mouse(Program& p);
// Discards waiting keys; hides the pointer and stops the mouse if one is in use.
void shut_down_mouse(Program& p);
// Remembers where the pointer is; the first time it moves, it becomes the pointing hand.
void update_pointer(Program& p);
// One pass's reaction: the click counted by the last poll first, then one key byte.
void dispatch(Program& p);
// One choice: the button drawn pressed, its forms (or the quit flag for "Quit"), 250 ms,
// the button drawn raised.
void run_selection(Program& p, int16_t type);
// The application type whose hot keys hold the upper-cased key byte, or -1 for none.
int16_t type_for_key(uint8_t key);

}  // namespace nixor
