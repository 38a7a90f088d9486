#pragma once
// The process's standard output as the program's console, written so that it can never hold
// the program up: a reader that has gone away, a pipe that nobody empties or a terminal
// stopped with Ctrl+S cost the text written, never an answer or the end of the run.
#include <cstdint>
#include <string_view>

namespace nixor {

// Hands `bytes` to standard output without waiting. They are written in order, by a writer
// of their own; while the output does not take them they wait in a queue of 64 KiB, and
// what does not fit there is dropped. Once a write has failed (the reader has gone), every
// later text is dropped. Safe to call from any one thread at a time.
void console_output(std::string_view bytes);

// Waits until everything handed over has been written, or until `timeout_ms` have passed,
// whichever comes first; true when all of it was written. Called once at the end of the run,
// so that the last lines get their chance without the exit waiting on a blocked output.
bool finish_console_output(uint32_t timeout_ms);

}  // namespace nixor
