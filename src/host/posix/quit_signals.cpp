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
// The waker is called under this lock and changed only under it, so that set_quit_waker()
// returns only once a wake under way has finished: the backend that clears its waker may then
// tear down what the waker reaches (SDL's event queue).
std::mutex g_waker_lock;
void (*g_waker)() = nullptr;

void call_waker() {
  const std::lock_guard<std::mutex> lock(g_waker_lock);
  if (g_waker != nullptr) g_waker();
}

// The signal that interrupts the main thread's wait. SIGURG does nothing by default, so one
// from elsewhere is harmless; its handler is installed without SA_RESTART, so that the poll()
// in which the event wait sleeps returns EINTR (SDL's X11 wait gives up on EINTR).
constexpr int kInterruptSignal = SIGURG;

void on_interrupt(int) {}

void end_after_grace() {
  std::this_thread::sleep_for(std::chrono::milliseconds(kQuitGraceMs));
  _exit(0);
}

sigset_t g_quit_set;
pthread_t g_main_thread;
std::atomic<bool> g_watching{false};

void interrupt_main_thread() { pthread_kill(g_main_thread, kInterruptSignal); }

// Until the watching thread runs, a request is taken by these handlers (async-signal-safe
// calls only): the flag, the grace period as an alarm, and the main thread's wait broken.
void on_grace_over(int) { _exit(0); }

void on_early_request(int) {
  if (!g_quit_signal.exchange(true)) alarm((kQuitGraceMs + 999) / 1000);
  interrupt_main_thread();
}

void start_watching() {
  if (g_watching.exchange(true)) return;
  // A request that came before is already flagged, with its grace period running; one that
  // comes now waits, blocked, for the thread.
  pthread_sigmask(SIG_BLOCK, &g_quit_set, nullptr);
  std::thread([] {
    for (;;) {
      int sig = 0;
      if (sigwait(&g_quit_set, &sig) != 0) continue;
      if (!g_quit_signal.exchange(true)) {
        // Started first: waking the backend may itself block on a server that is gone.
        std::thread(end_after_grace).detach();
      }
      call_waker();
      interrupt_main_thread();
    }
  }).detach();
}

}  // namespace

// The signals are taken by one thread of ours with sigwait(), which may then safely wake the
// event wait; a signal handler could not. That thread starts with the first waker, once the
// window system has started: glibc's stdio takes a lock for every character it reads as soon
// as a second thread exists, and libX11's input method reads the 5,726-line Compose file one
// character at a time as SDL's video starts (8 ms with the program alone, 14.7 ms with one
// idle thread beside it, of a first frame of 36 ms). Until then the handlers above take a
// request.
void watch_quit_signals() {
  static std::atomic<bool> started{false};
  if (started.exchange(true)) return;
  sigemptyset(&g_quit_set);
  sigaddset(&g_quit_set, SIGINT);
  sigaddset(&g_quit_set, SIGTERM);
  sigaddset(&g_quit_set, SIGHUP);
  g_main_thread = pthread_self();
  struct sigaction interrupt {};
  interrupt.sa_handler = on_interrupt;
  sigemptyset(&interrupt.sa_mask);
  interrupt.sa_flags = 0;
  sigaction(kInterruptSignal, &interrupt, nullptr);
  struct sigaction grace {};
  grace.sa_handler = on_grace_over;
  sigemptyset(&grace.sa_mask);
  sigaction(SIGALRM, &grace, nullptr);
  struct sigaction early {};
  early.sa_handler = on_early_request;
  early.sa_mask = g_quit_set;
  early.sa_flags = 0;  // the main thread's wait is to end, as the interrupt's does
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &early, nullptr);
}

bool quit_signal_arrived() { return g_quit_signal.load(); }

void set_quit_waker(void (*wake)()) {
  {
    const std::lock_guard<std::mutex> lock(g_waker_lock);
    g_waker = wake;
  }
  if (wake != nullptr) start_watching();
}

}  // namespace nixor
