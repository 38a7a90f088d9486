#include "host/output_queue.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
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
  bool broken = false;   // a write failed, or there is no output: everything is dropped
  bool started = false;
};

// Never destroyed: the writer may still be blocked in a write while the process exits.
Output& output() {
  static Output* out = new Output;
  return *out;
}

void writer_thread(OutputWriter write) {
  Output& o = output();
  std::unique_lock lock(o.mutex);
  for (;;) {
    o.wake_writer.wait(lock, [&] { return !o.queue.empty(); });
    std::string bytes;
    bytes.swap(o.queue);
    o.writing = true;
    lock.unlock();
    const bool ok = write(bytes);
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

void queue_output(std::string_view bytes, OutputWriter write) {
  Output& o = output();
  std::lock_guard lock(o.mutex);
  if (o.broken || bytes.empty()) return;
  if (!o.started) {
    o.started = true;
    std::thread(writer_thread, write).detach();
  }
  // Whole texts or nothing: a line cut in the middle would read worse than a missing one.
  if (o.queue.size() + bytes.size() > kQueueBytes) return;
  o.queue.append(bytes);
  o.wake_writer.notify_one();
}

void drop_output() {
  Output& o = output();
  std::lock_guard lock(o.mutex);
  o.broken = true;
  o.queue.clear();
}

bool finish_queued_output(uint32_t timeout_ms) {
  Output& o = output();
  std::unique_lock lock(o.mutex);
  return o.written.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] {
    return o.broken || (o.queue.empty() && !o.writing);
  }) && !o.broken;
}

}  // namespace nixor
