// Placeholder until the forms land.
#include "forms/forms.h"

namespace nixor {

void run_application(Program&, int16_t) {}

}  // namespace nixor
