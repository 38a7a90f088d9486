#pragma once
#include "shell/program.h"

namespace nixor {

// Loads the title picture and puts it on the screen; a failure leaves the screen as it is.
void show_title_image(Program& p);

}  // namespace nixor
