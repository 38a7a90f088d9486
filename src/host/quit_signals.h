#pragma once
// The system's requests to end the program (SIGINT, SIGTERM and SIGHUP on POSIX systems),
// turned into one flag that the backend's event wait looks at. A request ends the program as
// closing the window does.
namespace nixor {

// Starts watching, once per process. Call it first in main(), before any thread exists, so
// that every thread made afterwards inherits the signal mask.
void watch_quit_signals();
// True once a request has arrived.
bool quit_signal_arrived();
// Called, on the watching thread, after the flag is set, so that a backend asleep in its
// event wait wakes up. It must be safe to call from another thread; nullptr for none.
void set_quit_waker(void (*wake)());

}  // namespace nixor
