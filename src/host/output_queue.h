#pragma once
// The queue behind console_output() on systems whose standard output can block (a pipe that
// nobody empties, a terminal stopped with Ctrl+S, a console in which the user is selecting
// text): texts wait here and are written in order by a thread of the queue's own, so that the
// program never waits for them. Standard library only; each system gives the write itself.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace nixor {

// Writes some of `bytes` (never empty) to the output, waiting as long as the output needs,
// and gives how many it took, from 1 to all of them; 0 when the output refuses them for good.
using OutputWriter = std::function<std::size_t(std::string_view bytes)>;

// Enough for every line the program prints in a run many times over (one "\r\n" per answer
// and the closing lines); a blocked output costs at most this much memory.
inline constexpr std::size_t kOutputQueueBytes = 64 * 1024;

class OutputQueue {
 public:
  // Starts the writer thread, which calls `write` for every piece, one call at a time.
  explicit OutputQueue(OutputWriter write, std::size_t capacity_bytes = kOutputQueueBytes);
  // Ends the writer thread once the write in progress has returned (what still waits is
  // dropped) and joins it. A queue whose writer may be stuck in a write for good is never
  // destroyed: console_output()'s lives until the process ends.
  ~OutputQueue();
  OutputQueue(const OutputQueue&) = delete;
  OutputQueue& operator=(const OutputQueue&) = delete;

  // Hands `bytes` to the writer thread without waiting for the output. Bytes taken but not
  // yet written may add up to the capacity; a text that would go beyond it is dropped whole,
  // since a line cut in the middle would read worse than a missing one. Once a write has
  // failed, or after drop(), every text is dropped. Safe from any thread.
  void push(std::string_view bytes);
  // Drops what waits and every text from now on (there is no output to write to).
  void drop();
  // Waits until everything taken has been written, or `timeout_ms` have passed; true when
  // all of it was written (false too when a write failed or the texts were dropped).
  bool finish(uint32_t timeout_ms);

 private:
  void run();
  // The bytes taken and not yet written: those waiting and the rest of the write in progress.
  std::size_t unwritten() const { return waiting_.size() + in_write_; }

  const OutputWriter write_;
  const std::size_t capacity_bytes_;
  std::mutex mutex_;
  std::condition_variable wake_writer_;
  std::condition_variable written_;
  std::string waiting_;
  std::size_t in_write_ = 0;  // bytes the writer thread holds and has not written yet
  bool broken_ = false;       // a write failed, or there is no output: everything is dropped
  bool stopping_ = false;
  std::thread writer_;        // last: it starts once everything above is set up
};

}  // namespace nixor
