#pragma once
// The base of every test that runs the real binary in a real X window: a private Xvfb for
// the test, and the environment that points the program at it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/harness.h"
#include "support/xvfb.h"

namespace nixor::test {

using Environment = std::vector<std::pair<std::string, std::string>>;

class WindowTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    if (!xvfb.ok()) GTEST_SKIP() << "Xvfb could not be started";
  }
  // This test's X server, no Wayland, SDL's dummy sound driver; `extra` adds to it or
  // replaces (later entries win).
  Environment env(const Environment& extra = {}) const {
    Environment e = {{"DISPLAY", xvfb.display()}, {"SDL_AUDIODRIVER", "dummy"}, {"WAYLAND_DISPLAY", ""}};
    e.insert(e.end(), extra.begin(), extra.end());
    return e;
  }
  // Waits until the menu is on the screen and the input loop has discarded the keys typed
  // during start-up: a key sent earlier would be lost. The window is searched by process,
  // as the window of a run ended just before may still be listed for a moment.
  // The program must run with --scale=1 --square-pixels, so that the window is the screen.
  bool menu_ready(Process& p) {
    const bool up = eventually(
        [&] {
          win_ = find_window(xvfb.display(), "NIXOR Application", 0, p.pid());
          Screenshot s;
          // The top-left corner of the first button, white when it is drawn raised.
          return p.running() && !win_.empty() && screenshot(xvfb.display(), win_, s) &&
                 s.width == 640 && ega_index(s.at(265, 14)) == 15;
        },
        20000);
    sleep_ms(150);
    return up;
  }

  Xvfb xvfb;
  std::string win_;  // the program's window, once menu_ready() found it
};

}  // namespace nixor::test
