#include "host/console_output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "host/output_queue.h"

namespace nixor {
namespace {

// Writes all of `bytes` to descriptor 1; false when the output refuses them for good.
bool write_all(const std::string& bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(STDOUT_FILENO, p, left);
    if (n > 0) {
      p += n;
      left -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Someone else made the shared output non-blocking: wait for room instead.
      pollfd pfd{STDOUT_FILENO, POLLOUT, 0};
      if (::poll(&pfd, 1, -1) >= 0 || errno == EINTR) continue;
    }
    return false;
  }
  return true;
}

}  // namespace

void console_output(std::string_view bytes) { queue_output(bytes, &write_all); }

bool finish_console_output(uint32_t timeout_ms) { return finish_queued_output(timeout_ms); }

}  // namespace nixor
