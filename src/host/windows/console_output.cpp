#include "host/console_output.h"

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "host/windows/console_target.h"
#include "host/windows/windows_text.h"

namespace nixor {
namespace {

// Enough for every line the program prints in a run many times over (one "\r\n" per answer
// and the closing lines); a blocked output costs at most this much memory. A console blocks
// its writers while the user selects text in it (QuickEdit), a pipe while nobody reads it.
constexpr std::size_t kQueueBytes = 64 * 1024;

struct Output {
  std::mutex mutex;
  std::condition_variable wake_writer;
  std::condition_variable written;
  std::string queue;
  bool writing = false;  // the writer holds bytes taken from the queue
  bool broken = false;   // a write failed, or there is no output: everything is dropped
  bool started = false;
};

// Never destroyed: the writer may still be blocked in a write while the process exits.
Output& output() {
  static Output* out = new Output;
  return *out;
}

// A console is given the text as UTF-16, which it shows as written whatever its code page
// (the credit lines' ═ stays ═ under code page 437 or 850); a file or pipe gets the bytes as
// they are, the same bytes as on Linux.
bool write_all(const ConsoleTarget& target, const std::string& bytes) {
  if (target.kind == ConsoleTarget::Kind::Console) {
    const std::wstring text = win::widen_lossy(bytes);
    const wchar_t* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
      DWORD n = 0;
      if (!WriteConsoleW(target.handle, p, static_cast<DWORD>(left), &n, nullptr) || n == 0) {
        return false;
      }
      p += n;
      left -= n;
    }
    return true;
  }
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    DWORD n = 0;
    if (!WriteFile(target.handle, p, static_cast<DWORD>(left), &n, nullptr) || n == 0) {
      return false;
    }
    p += n;
    left -= n;
  }
  return true;
}

void writer_thread(ConsoleTarget target) {
  Output& o = output();
  std::unique_lock lock(o.mutex);
  for (;;) {
    o.wake_writer.wait(lock, [&] { return !o.queue.empty(); });
    std::string bytes;
    bytes.swap(o.queue);
    o.writing = true;
    lock.unlock();
    const bool ok = write_all(target, bytes);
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
    const ConsoleTarget target = standard_output_target();
    // Started from Explorer there is no console and no redirection: nothing is shown and
    // nothing fails.
    if (target.kind == ConsoleTarget::Kind::None) {
      o.broken = true;
      return;
    }
    std::thread(writer_thread, target).detach();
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
