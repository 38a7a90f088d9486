// Placeholder until the title picture lands.
#include "titleimage/title_image.h"

namespace nixor {

void show_title_image(Program&) {}

}  // namespace nixor
