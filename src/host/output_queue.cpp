#include "host/output_queue.h"

#include <chrono>
#include <utility>

namespace nixor {

OutputQueue::OutputQueue(OutputWriter write, std::size_t capacity_bytes)
    : write_(std::move(write)), capacity_bytes_(capacity_bytes), writer_([this] { run(); }) {}

OutputQueue::~OutputQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_writer_.notify_one();
  writer_.join();
}

void OutputQueue::push(std::string_view bytes) {
  {
    std::lock_guard lock(mutex_);
    if (broken_ || bytes.empty()) return;
    if (bytes.size() > capacity_bytes_ - unwritten()) return;
    waiting_.append(bytes);
  }
  wake_writer_.notify_one();
}

void OutputQueue::drop() {
  std::lock_guard lock(mutex_);
  broken_ = true;
  waiting_.clear();
  written_.notify_all();
}

bool OutputQueue::finish(uint32_t timeout_ms) {
  std::unique_lock lock(mutex_);
  return written_.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                           [&] { return broken_ || unwritten() == 0; }) &&
         !broken_;
}

void OutputQueue::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_writer_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
    if (stopping_) return;
    // Everything waiting goes in one batch of writes: a pipe or a console takes a few
    // hundred bytes at once as cheaply as two.
    std::string bytes;
    bytes.swap(waiting_);
    std::size_t done = 0;
    in_write_ = bytes.size();
    while (done < bytes.size() && !stopping_ && !broken_) {
      lock.unlock();
      const std::size_t n = write_(std::string_view(bytes).substr(done));
      lock.lock();
      if (n == 0 || n > bytes.size() - done) {
        broken_ = true;
        waiting_.clear();
        break;
      }
      done += n;
      // The room that the written piece gave back is free for the next text at once.
      in_write_ = bytes.size() - done;
    }
    in_write_ = 0;
    written_.notify_all();
  }
}

}  // namespace nixor
