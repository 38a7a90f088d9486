#include "host/quit_signals.h"

#include <windows.h>

#include <atomic>
#include <mutex>

namespace nixor {
namespace {

std::atomic<bool> g_quit_signal{false};
// Held while the waker runs, so that set_quit_waker() waits out a call in progress.
std::mutex g_waker_mutex;
void (*g_waker)() = nullptr;

// Windows calls this on a thread of its own for each console event, so it may wake the
// event wait directly. Ctrl+C and Ctrl+Break are taken (TRUE), so that the system does not
// end the process itself. For the console being closed, the user logging off or the machine
// shutting down, Windows ends the process as soon as the handler returns (and at the latest
// some seconds later): the handler therefore waits, and the program's own shutdown, which
// prints the credit lines and leaves through main(), ends the process first.
BOOL WINAPI on_console_event(DWORD event) {
  g_quit_signal.store(true);
  {
    const std::lock_guard<std::mutex> lock(g_waker_mutex);
    if (g_waker != nullptr) g_waker();
  }
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      return TRUE;
    default:
      Sleep(INFINITE);
      return TRUE;
  }
}

}  // namespace

void watch_quit_signals() {
  static std::atomic<bool> started{false};
  if (started.exchange(true)) return;
  // A process started by one that ignores Ctrl+C inherits the ignoring (some launchers and
  // build tools set it); undo that, so that Ctrl+C in the console always asks us to quit.
  SetConsoleCtrlHandler(nullptr, FALSE);
  SetConsoleCtrlHandler(&on_console_event, TRUE);
}

bool quit_signal_arrived() { return g_quit_signal.load(); }

void set_quit_waker(void (*wake)()) {
  const std::lock_guard<std::mutex> lock(g_waker_mutex);
  g_waker = wake;
}

}  // namespace nixor
