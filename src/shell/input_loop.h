#pragma once
#include "shell/program.h"

namespace nixor {

// Runs the menu until "Quit" is chosen; the mouse is shut down when it returns.
void run_input_loop(Program& p);

}  // namespace nixor
