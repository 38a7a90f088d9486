#include "host/quit_signals.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace nixor {
namespace {

std::atomic<bool> g_quit_signal{false};
// Held while the waker runs, so that set_quit_waker() waits out a call in progress.
std::mutex g_waker_mutex;
void (*g_waker)() = nullptr;

// The signal that interrupts the main thread's wait. SIGURG does nothing by default, so one
// from elsewhere is harmless; its handler is installed without SA_RESTART, so that the poll()
// in which the event wait sleeps returns EINTR (SDL's X11 wait gives up on EINTR).
constexpr int kInterruptSignal = SIGURG;

void on_interrupt(int) {}

void end_after_grace() {
  std::this_thread::sleep_for(std::chrono::milliseconds(kQuitGraceMs));
  _exit(0);
}

}  // namespace

// The signals are blocked in every thread and taken by one thread of ours with sigwait(),
// which may then safely wake the event wait; a signal handler could not.
void watch_quit_signals() {
  static std::atomic<bool> started{false};
  if (started.exchange(true)) return;
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  struct sigaction interrupt {};
  interrupt.sa_handler = on_interrupt;
  sigemptyset(&interrupt.sa_mask);
  interrupt.sa_flags = 0;
  sigaction(kInterruptSignal, &interrupt, nullptr);
  const pthread_t main_thread = pthread_self();
  std::thread([set, main_thread] {
    for (;;) {
      int sig = 0;
      if (sigwait(&set, &sig) != 0) continue;
      if (!g_quit_signal.exchange(true)) {
        // Started first: waking the backend may itself block on a server that is gone.
        std::thread(end_after_grace).detach();
      }
      {
        const std::lock_guard<std::mutex> lock(g_waker_mutex);
        if (g_waker != nullptr) g_waker();
      }
      pthread_kill(main_thread, kInterruptSignal);
    }
  }).detach();
}

bool quit_signal_arrived() { return g_quit_signal.load(); }

void set_quit_waker(void (*wake)()) {
  const std::lock_guard<std::mutex> lock(g_waker_mutex);
  g_waker = wake;
}

}  // namespace nixor
