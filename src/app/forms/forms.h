#pragma once
#include <cstdint>

#include "app/shell/program.h"

namespace nixor {

// Runs the forms of an application type (0 VGA, 1 composer, 2 artist, 3 courier, 4 coder,
// 5 the three distribution-site pages).
void run_application(Program& p, int16_t type);

}  // namespace nixor
