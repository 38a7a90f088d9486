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
  // Waits until the menu is on the screen and the input loop has discarded the keys typed
  // during start-up: a key sent earlier would be lost. The window is searched by process,
  // as the window of a run killed just before may still be listed for a moment.
  bool menu_ready(test::Process& p) {
    const std::string search = "DISPLAY=" + xvfb.display() + " xdotool search --onlyvisible --pid " +
                               std::to_string(p.pid()) + " --name 'NIXOR Application' 2>/dev/null";
    const bool up = test::eventually(
        [&] {
          std::string out;
          test::run_command(search, &out);
          win_ = out.substr(0, out.find('\n'));
          test::Screenshot s;
          // The top-left corner of the first button, white when it is drawn raised.
          return p.running() && !win_.empty() && test::screenshot(xvfb.display(), win_, s) &&
                 s.width == 640 && test::ega_index(s.at(265, 14)) == 15;
        },
        20000);
    test::sleep_ms(150);
    return up;
  }
  void type(const std::string& text) {
    if (!text.empty()) test::xdotool(xvfb.display(), "type --window " + win_ + " --delay 4 '" + text + "'");
  }
  void key(const std::string& name) { test::xdotool(xvfb.display(), "key --window " + win_ + " " + name); }
  void answer(const std::string& text) {
    type(text);
    key("Return");
  }

  std::string win_;
};

inline std::string line_ends(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "\r\n";
  return s;
}

}  // namespace nixor::hardening
