#pragma once
// What the hardening tests in a real X window share: a private Xvfb, the real binary started
// in the test's directory, and the wait for its menu.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/harness.h"
#include "support/window_test.h"
#include "support/xvfb.h"

namespace nixor::hardening {

class WindowTest : public test::WindowTest {
 protected:
  std::unique_ptr<test::Process> start(
      std::vector<std::string> args = {"-S"},
      std::vector<std::pair<std::string, std::string>> extra_env = {}) {
    std::vector<std::string> argv = {NIXOR_BINARY, "--scale=1", "--square-pixels"};
    argv.insert(argv.end(), args.begin(), args.end());
    return std::make_unique<test::Process>(argv, dir_, env(extra_env));
  }
  // 100 keys a second, faster than anyone types: the keyboard buffer holds 15 keys, as the
  // PC's did, so a typist faster than the program's longest busy moment (a piece pushed to
  // the disk, a panel opening) by 15 keys loses keys, there as here.
  void type(const std::string& text) {
    if (!text.empty()) test::xdotool(xvfb.display(), "type --window " + win_ + " --delay 10 '" + text + "'");
  }
  void key(const std::string& name) { test::xdotool(xvfb.display(), "key --window " + win_ + " " + name); }
  void answer(const std::string& text) {
    type(text);
    key("Return");
  }

};

inline std::string line_ends(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "\r\n";
  return s;
}

}  // namespace nixor::hardening
