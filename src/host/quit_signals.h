#pragma once
// The system's requests to end the program (SIGINT, SIGTERM and SIGHUP on POSIX systems),
// turned into one flag that the backend's event wait looks at. A request ends the program as
// closing the window does.
//
// A request is also made to reach the main thread without the window system: its wait is
// interrupted directly, so that a window server that has stopped answering (a frozen X
// server) does not hold the request back. And a run that has not ended kQuitGraceMs after a
// request is ended there, with status 0: every finished answer is on disk by then (each is
// written and synced as it is finished), and the ordinary shutdown may be stuck talking to
// that server.
#include <cstdint>

namespace nixor {

// Long enough for an ordinary shutdown, the closing lines' bounded wait for a blocked
// standard output (one second) included.
inline constexpr uint32_t kQuitGraceMs = 4000;

// Starts watching, once per process. Call it first in main() (after prepare_process()),
// before any thread exists, on the thread that runs the program: every thread made
// afterwards inherits the signal mask, and this thread is the one whose wait a request
// interrupts.
void watch_quit_signals();
// True once a request has arrived.
bool quit_signal_arrived();
// Called, on the watching thread, after the flag is set, so that a backend asleep in its
// event wait wakes up. It must be safe to call from another thread; nullptr for none. A
// change waits for a call of the old waker in progress, so that once the backend has set
// nullptr it may tear down what its waker used. (A waker stuck on a window server that has
// gone holds that up only until the grace above ends the run.)
void set_quit_waker(void (*wake)());

}  // namespace nixor
