#pragma once
#include <cstdint>

#include "app/shell/program.h"

namespace nixor {

// Runs the forms of an application type one after the other, as the application table
// lists them (the distribution site's three pages; one form for the others, none for
// "Quit"). True when every form ran to its end with its answers stored.
bool run_application(Program& p, int16_t type);

}  // namespace nixor
