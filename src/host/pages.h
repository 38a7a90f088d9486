#pragma once
// Memory that is about to be written whole, mapped in at once.
#include <cstddef>

namespace nixor {

// Asks the system to map in the pages of [p, p + bytes) for writing now, in one go, instead
// of one fault at a time as they are first written. Only a hint: where the system cannot
// (before Linux 5.14, on other systems), the pages fault in as before.
void map_pages_now(void* p, std::size_t bytes);

}  // namespace nixor
