/*
 * Has the kernel fault in writable pages before their first use, where supported.
 */
#include "host/pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace nixor {

void map_pages_now(void* p, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  if (p == nullptr || bytes == 0) return;
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  // madvise needs a page-aligned start: with 4096-byte pages, 0x1234 becomes 0x1000.
  const auto from = reinterpret_cast<uintptr_t>(p) & ~(page - 1);
  const auto to = reinterpret_cast<uintptr_t>(p) + bytes;
  (void)madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
  (void)p;
  (void)bytes;
#endif
}

}  // namespace nixor
