// The quit signals' hand-over to the backend. A signal's waker runs on the watching thread;
// the backend clears it before it tears down what the waker reaches (SDL's event queue), so
// the clearing must wait for a wake under way. Each case runs in a forked child: watching
// is for the whole process, and a request ends it kQuitGraceMs later, with status 0 (which
// is why success is reported with another number).
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>

#include "host/quit_signals.h"
#include "support/posix/process.h"
#include "support/wait.h"

namespace nixor {
namespace {

constexpr int kPassed = 7;

std::latch* g_wake_started = nullptr;
std::latch* g_wake_released = nullptr;
std::atomic<bool> g_wake_finished{false};

// A wake that takes as long as the test wants: one stuck in SDL_PushEvent, say.
void blocking_waker() {
  g_wake_started->count_down();
  g_wake_released->wait();
  g_wake_finished = true;
}

// This pins the rule the teardown hangs on: set_quit_waker(nullptr) returns only after the
// wake under way has returned.
TEST(QuitSignals, ClearingTheWakerWaitsForAWakeUnderWay) {
  const int result = test::in_child([] {
    std::latch started(1), released(1);
    g_wake_started = &started;
    g_wake_released = &released;
    watch_quit_signals();
    set_quit_waker(&blocking_waker);
    ::kill(::getpid(), SIGTERM);
    started.wait();
    std::atomic<bool> cleared{false};
    bool finished_when_cleared = false;
    std::thread teardown([&] {
      set_quit_waker(nullptr);
      finished_when_cleared = g_wake_finished.load();
      cleared = true;
    });
    // Long enough for an unguarded clearing to have returned many times over.
    test::sleep_ms(200);
    const bool cleared_during_wake = cleared.load();
    released.count_down();
    teardown.join();
    if (!quit_signal_arrived()) return 1;
    if (cleared_during_wake) return 2;
    if (!finished_when_cleared) return 3;
    return kPassed;
  });
  EXPECT_NE(result, 2) << "set_quit_waker(nullptr) returned while the wake was running";
  EXPECT_EQ(result, kPassed);
}

// No thread watches until the first waker is set (the window system starts before it): a
// request that comes before, on any thread, still sets the flag, breaks the main thread's
// wait and ends the run with status 0 after the grace period.
TEST(QuitSignals, ARequestBeforeAnyWakerIsSetStillEndsTheRun) {
  const int result = test::in_child([] {
    watch_quit_signals();
    int fds[2];
    if (pipe(fds) != 0) return 1;
    // From another thread, which takes the signal itself if the kernel so chooses.
    std::thread([] {
      test::sleep_ms(100);
      ::kill(::getpid(), SIGTERM);
    }).detach();
    pollfd p{fds[0], POLLIN, 0};
    const int polled = poll(&p, 1, 10000);
    if (polled != -1 || errno != EINTR) return 2;
    if (!quit_signal_arrived()) return 3;
    test::sleep_ms(static_cast<int>(kQuitGraceMs) + 5000);
    return 4;  // the grace period did not end the run
  });
  EXPECT_EQ(result, 0) << "2: the wait went on, 3: no flag, 4: no end after the grace period";
}

}  // namespace
}  // namespace nixor
