#pragma once
#include "app/shell/program.h"

namespace nixor {

inline constexpr const char* kTitleImageFile = "NIXORAPP.OVL";

// Loads the title picture NIXORAPP.OVL from the current directory (or, when there is none
// there, the installed copy: data_file()) into an off-screen buffer and copies it to the
// screen's top-left corner. The load's value, then the copy's status,
// go to the result word; a failure leaves the screen as it is.
void show_title_image(Program& p);

}  // namespace nixor
