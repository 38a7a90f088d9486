#include "host/console_output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace nixor {
namespace {

// Enough for every line the program prints in a run many times over (one "\r\n" per answer
// and the closing lines); a blocked output costs at most this much memory.
constexpr std::size_t kQueueBytes = 64 * 1024;

struct Output {
  std::mutex mutex;
  std::condition_variable wake_writer;
  std::condition_variable written;
  std::string queue;
  bool writing = false;  // the writer holds bytes taken from the queue
  bool broken = false;   // a write failed: the output is gone for good
  bool started = false;
};

// Never destroyed: the writer may still be blocked in write() while the process exits.
Output& output() {
  static Output* out = new Output;
  return *out;
}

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

void writer_thread() {
  Output& o = output();
  std::unique_lock lock(o.mutex);
  for (;;) {
    o.wake_writer.wait(lock, [&] { return !o.queue.empty(); });
    std::string bytes;
    bytes.swap(o.queue);
    o.writing = true;
    lock.unlock();
    const bool ok = write_all(bytes);
    lock.lock();
    o.writing = false;
    if (!ok) {
      o.broken = true;
      o.queue.clear();
    }
    o.written.notify_all();
  }
}

}  // namespace

void console_output(std::string_view bytes) {
  Output& o = output();
  std::lock_guard lock(o.mutex);
  if (o.broken || bytes.empty()) return;
  if (!o.started) {
    o.started = true;
    std::thread(writer_thread).detach();
  }
  // Whole texts or nothing: a line cut in the middle would read worse than a missing one.
  if (o.queue.size() + bytes.size() > kQueueBytes) return;
  o.queue.append(bytes);
  o.wake_writer.notify_one();
}

bool finish_console_output(uint32_t timeout_ms) {
  Output& o = output();
  std::unique_lock lock(o.mutex);
  return o.written.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] {
    return o.broken || (o.queue.empty() && !o.writing);
  }) && !o.broken;
}

}  // namespace nixor
