#pragma once
// Waiting for something outside the test (a child process, an X server) in small steps.
#include <chrono>
#include <thread>

namespace nixor::test {

inline void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Sleeps in 50 ms steps until pred() holds or timeout_ms passes; returns pred().
template <typename Pred>
bool eventually(Pred pred, int timeout_ms) {
  for (int waited = 0; waited < timeout_ms; waited += 50) {
    if (pred()) return true;
    sleep_ms(50);
  }
  return pred();
}

}  // namespace nixor::test
