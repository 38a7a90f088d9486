#pragma once
// The base of every test that runs the real binary in a real X window: a private Xvfb for
// the test, the binary started in the test's directory with the environment that points it
// there, the wait for its menu, and typing into its window through the X test extension, as
// a user's keyboard would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/posix/process.h"
#include "support/posix/xvfb.h"
#include "support/temp_dir.h"

namespace nixor::test {

// An environment variable's value, "" when it is not set: how the window tests learn the
// builds that another make target provides (the Windows .exe, the ARM program).
inline std::string env_or_empty(const char* name) {
  const char* v = std::getenv(name);
  return v == nullptr ? std::string() : std::string(v);
}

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
  // The real binary with a window that is the screen, pixel for pixel (--scale=1
  // --square-pixels), then `args`.
  std::unique_ptr<Process> start(const std::vector<std::string>& args = {"-S"},
                                 const Environment& extra_env = {}) {
    std::vector<std::string> argv = {NIXOR_BINARY, "--scale=1", "--square-pixels"};
    argv.insert(argv.end(), args.begin(), args.end());
    return std::make_unique<Process>(argv, dir_, env(extra_env));
  }
  // Finds the program's window, by its process: the window of a run ended just before may
  // still be listed for a moment. False when none shows in time.
  bool find(Process& p, int timeout_ms = 20000) { return find_owned(p.pid(), timeout_ms); }
  // The same for a window of process `owner` (0: of any process).
  bool find_owned(pid_t owner, int timeout_ms) {
    win_ = find_window(xvfb.display(), "NIXOR Application", timeout_ms, owner);
    return !win_.empty();
  }
  // Gives the window found the keyboard focus, so that typed keys go to it.
  void focus() { xdotool(xvfb.display(), "windowfocus --sync " + win_); }
  // Waits until the menu is on the screen and the input loop has discarded the keys typed
  // during start-up (a key sent earlier would be lost), then focuses the window. The program
  // must have been started with --scale=1 --square-pixels, so that the window is the screen.
  // `owner` is the process whose window it is when p started the program through another
  // (0: whichever process shows it).
  bool menu_ready(Process& p) { return menu_ready(p, p.pid()); }
  bool menu_ready(Process& p, pid_t owner) {
    const bool up = eventually(
        [&] {
          Screenshot s;
          // The top-left corner of the first button, white when it is drawn raised.
          return p.running() && find_owned(owner, 0) && screenshot(xvfb.display(), win_, s) &&
                 s.width == 640 && ega_index(s.at(265, 14)) == 15;
        },
        20000);
    if (up) focus();
    sleep_ms(150);
    return up;
  }
  // Types `text` into the focused window, a key each `delay_ms`; presses keys named as
  // xdotool names them
  // ("Return", "BackSpace", "Escape", several with spaces between). Each gives xdotool's
  // exit status. 50 keys a second by default, faster than anyone types: the keyboard
  // buffer holds 15 keys, as the PC's did, so a typist who outruns the program's longest
  // busy moment (a piece pushed to the disk, a panel opening; longer under the sanitizers
  // on a loaded machine) by 15 keys loses keys, there as here.
  int type(const std::string& text, int delay_ms = 20) {
    if (text.empty()) return 0;
    return xdotool(xvfb.display(), "type --delay " + std::to_string(delay_ms) + " '" + text + "'");
  }
  int key(const std::string& names) { return xdotool(xvfb.display(), "key " + names); }
  // An answer: its text, then Enter.
  void answer(const std::string& text) {
    type(text);
    key("Return");
  }

  Xvfb xvfb;
  std::string win_;  // the program's window, once found
};

}  // namespace nixor::test
