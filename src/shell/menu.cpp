// Placeholder until the menu lands.
#include "shell/menu.h"

namespace nixor {

void compute_layout(Program&) {}
void draw_menu_button(Program&, int16_t, int16_t) {}

}  // namespace nixor
