#include "host/quiet_stderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <mutex>

namespace nixor {

namespace {

std::mutex g_mutex;
int g_holders = 0;  // objects alive
int g_saved = -1;   // a copy of the original standard error, -1 when nothing was changed

}  // namespace

QuietStandardError::QuietStandardError() {
  const std::lock_guard<std::mutex> lock(g_mutex);
  if (g_holders++ > 0) return;
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) return;
  g_saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (g_saved >= 0 && ::dup2(null, STDERR_FILENO) < 0) {
    ::close(g_saved);
    g_saved = -1;
  }
  ::close(null);
}

QuietStandardError::~QuietStandardError() {
  const std::lock_guard<std::mutex> lock(g_mutex);
  if (--g_holders > 0 || g_saved < 0) return;
  ::dup2(g_saved, STDERR_FILENO);
  ::close(g_saved);
  g_saved = -1;
}

}  // namespace nixor
