// In a browser the standard output is the page's: emscripten hands each line to the page at
// once (Module.print in web/index.html), so a write never waits and needs no writer thread of
// its own; the page has no threads to give one anyway.
#include "host/console_output.h"

#include <unistd.h>

namespace nixor {

void console_output(std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(STDOUT_FILENO, p, left);
    if (n <= 0) return;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

bool finish_console_output(uint32_t timeout_ms) {
  (void)timeout_ms;
  return true;
}

}  // namespace nixor
