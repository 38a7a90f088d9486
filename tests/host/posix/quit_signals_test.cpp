// The quit signals' waker against the backend's teardown. A request wakes the backend's
// event wait through its waker, on the watching thread; the backend takes the waker back and
// then tears down what the waker uses (SDL's event queue and its lock). Taking it back must
// therefore wait for a call in progress: under ThreadSanitizer, a SIGTERM followed by a flood
// of SIGHUPs had SDL destroy that lock while the waker was locking it in 3 runs out of 25.
#ifndef _WIN32
#include "host/quit_signals.h"

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "support/posix/process.h"

namespace nixor {
namespace {

std::atomic<int> g_stage{0};  // 1: the waker has started, 2: it has returned

void slow_waker() {
  g_stage.store(1);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  g_stage.store(2);
}

// Not 0: a child that hangs is ended by the quit grace with status 0.
constexpr int kWaited = 42;

TEST(QuitSignals, TakingTheWakerBackWaitsForACallInProgress) {
  // In a child: the watching thread, its blocked signals and its grace stay there.
  const int code = test::in_child([] {
    watch_quit_signals();
    set_quit_waker(&slow_waker);
    ::kill(::getpid(), SIGHUP);
    while (g_stage.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    set_quit_waker(nullptr);
    return g_stage.load() == 2 ? kWaited : 1;
  });
  EXPECT_EQ(code, kWaited) << "set_quit_waker(nullptr) returned while the waker still ran";
}

}  // namespace
}  // namespace nixor
#endif
