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
  Xvfb xvfb;
};

}  // namespace nixor::test
