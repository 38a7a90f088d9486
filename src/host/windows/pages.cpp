#include "host/pages.h"

namespace nixor {

// Windows has no such hint for memory it hands out to a window's surface.
void map_pages_now(void* p, std::size_t bytes) {
  (void)p;
  (void)bytes;
}

}  // namespace nixor
