#pragma once
// The queue behind console_output() on systems whose standard output can block (a pipe that
// nobody empties, a terminal stopped with Ctrl+S, a console in which the user is selecting
// text): texts wait here and are written in order by a thread of their own, so that the
// program never waits for them. Standard library only; each system gives the write itself.
#include <cstdint>
#include <string>
#include <string_view>

namespace nixor {

// Writes all of `bytes` to the standard output; false when it refuses them for good.
using OutputWriter = bool (*)(const std::string& bytes);

// Hands `bytes` to the queue's writer thread, started at the first call with `write`. While
// the output does not take them they wait in a queue of 64 KiB, and what does not fit there
// is dropped, whole texts only. Once a write has failed, every later text is dropped.
void queue_output(std::string_view bytes, OutputWriter write);
// Drops every text from now on (there is no output to write to).
void drop_output();
// Waits until everything queued has been written, or `timeout_ms` have passed; true when
// all of it was written.
bool finish_queued_output(uint32_t timeout_ms);

}  // namespace nixor
