#pragma once
// The menu screen: the button table, its layout from the screen height and the drawing of
// one button raised or pressed, and of the whole menu over the title picture.
#include <cstdint>

#include "app/draw/draw_helpers.h"
#include "app/shell/program.h"

namespace nixor {

// Application types index the button table (SharedState::buttons) and the forms.
inline constexpr int16_t kApplicationTypeCount = 7;
inline constexpr int16_t kQuitType = 6;

// A button covers (x, y) to (x + 74, y + 23): a 4-pixel bevel around its face.
inline constexpr int16_t kButtonWidthPx = 75;
inline constexpr int16_t kButtonHeightPx = 24;

// Fills the button positions from the screen height: the first row's top is 306 pixels
// above it (14 for the height of 320), the second row 36 pixels lower.
void compute_layout(Program& p);
// Draws button `type` (0-6) raised (pressed 0) or pressed (1), hiding the pointer around it
// while a mouse is in use. Gives back the colours and the justification it changes, leaves
// font 3, opaque, selected, and leaves 0 in the result word.
void draw_menu_button(Program& p, int16_t type, int16_t pressed);
inline void draw_menu_button(Program& p, int16_t type, ButtonLook look) {
  draw_menu_button(p, type, static_cast<int16_t>(look));
}
// The menu over the title picture already on the screen: the layout, then the seven
// buttons raised, 0 to 6.
void draw_menu_screen(Program& p);

}  // namespace nixor
