#include "host/quit_signals.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <thread>

namespace nixor {
namespace {

std::atomic<bool> g_quit_signal{false};
std::atomic<void (*)()> g_waker{nullptr};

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
  std::thread([set] {
    for (;;) {
      int sig = 0;
      if (sigwait(&set, &sig) != 0) continue;
      g_quit_signal.store(true);
      if (void (*wake)() = g_waker.load()) wake();
    }
  }).detach();
}

bool quit_signal_arrived() { return g_quit_signal.load(); }

void set_quit_waker(void (*wake)()) { g_waker.store(wake); }

}  // namespace nixor
