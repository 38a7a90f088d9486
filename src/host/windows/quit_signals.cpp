#include "host/quit_signals.h"

#include <windows.h>

#include <atomic>
#include <mutex>

namespace nixor {
namespace {

std::atomic<bool> g_quit_signal{false};
// The waker is called under this lock and changed only under it, so that set_quit_waker()
// returns only once a wake under way has finished: the backend that clears its waker may then
// tear down what the waker reaches (SDL's event queue). The handler's endless wait below
// is outside it.
std::mutex g_waker_lock;
void (*g_waker)() = nullptr;

void call_waker() {
  const std::lock_guard<std::mutex> lock(g_waker_lock);
  if (g_waker != nullptr) g_waker();
}

// Windows calls this on a thread of its own for each console event, so it may wake the
// event wait directly. Ctrl+C and Ctrl+Break are taken (TRUE), so that the system does not
// end the process itself. For the console being closed, the user logging off or the machine
// shutting down, Windows ends the process as soon as the handler returns (and at the latest
// some seconds later): the handler therefore waits, and the program's own shutdown, which
// prints the credit lines and leaves through main(), ends the process first.
BOOL WINAPI on_console_event(DWORD event) {
  g_quit_signal.store(true);
  call_waker();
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
  const std::lock_guard<std::mutex> lock(g_waker_lock);
  g_waker = wake;
}

}  // namespace nixor
