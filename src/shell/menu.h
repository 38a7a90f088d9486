#pragma once
#include <cstdint>

#include "shell/program.h"

namespace nixor {

// Fills the button positions from the screen height.
void compute_layout(Program& p);
// Draws button `type` raised (pressed 0) or pressed (1).
void draw_menu_button(Program& p, int16_t type, int16_t pressed);

}  // namespace nixor
