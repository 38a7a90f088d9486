#include "host/console_output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "host/output_queue.h"

namespace nixor {
namespace {

// Writes some of `bytes` to descriptor 1: how many it took, 0 when the output refuses them
// for good.
std::size_t write_some(std::string_view bytes) {
  for (;;) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n > 0) return static_cast<std::size_t>(n);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Someone else made the shared output non-blocking: wait for room instead.
      pollfd pfd{STDOUT_FILENO, POLLOUT, 0};
      if (::poll(&pfd, 1, -1) >= 0 || errno == EINTR) continue;
    }
    return 0;
  }
}

// Never destroyed: its writer may be blocked in a write for good while the process exits.
OutputQueue& queue() {
  static OutputQueue* const q = new OutputQueue(&write_some);
  return *q;
}

}  // namespace

void console_output(std::string_view bytes) { queue().push(bytes); }

bool finish_console_output(uint32_t timeout_ms) { return queue().finish(timeout_ms); }

}  // namespace nixor
