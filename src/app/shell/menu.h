#pragma once
// The menu screen: the buttons' layout from the application table and the screen height,
// and the drawing of one button raised or pressed, and of the whole menu over the title
// picture.
#include <cstdint>

#include "app/applications.h"
#include "app/draw/draw_helpers.h"
#include "app/shell/program.h"

namespace nixor {

// Fills the button positions (SharedState::buttons) from the application table and the
// screen height: the first row's top is 306 pixels above it (14 for the height of 320), the
// second row 36 pixels lower.
void compute_layout(Program& p);
// Draws the button of application type `type` raised (pressed 0) or pressed (1), hiding
// the pointer around it while a mouse is in use. Gives back the colours and the
// justification it changes, leaves font 3, opaque, selected, and leaves 0 in the result
// word.
void draw_menu_button(Program& p, int16_t type, int16_t pressed);
inline void draw_menu_button(Program& p, int16_t type, ButtonLook look) {
  draw_menu_button(p, type, static_cast<int16_t>(look));
}
// The menu over the title picture already on the screen: the layout, then every button
// raised, in the order of the types.
void draw_menu_screen(Program& p);

}  // namespace nixor
