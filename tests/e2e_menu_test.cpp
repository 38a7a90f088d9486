// The menu in a real X window, driven with xdotool as a user would: hot keys, clicks on the
// buttons, Page Down and the window's close request, on the real binary. The window is
// 640 x 350 with square pixels, so window and screen coordinates are the same.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/shell/startup.h"
#include "support/harness.h"
#include "support/window_test.h"
#include "support/xvfb.h"

namespace nixor {
namespace {

constexpr int kWhite = 15, kDarkGrey = 8;
struct Spot {
  int x, y;
};
// Button corners and centres as the menu lays them out.
constexpr Spot kCorner[7] = {{265, 14}, {366, 14}, {454, 14}, {555, 14},
                             {265, 50}, {366, 50}, {454, 50}};
Spot centre(int t) { return {kCorner[t].x + 37, kCorner[t].y + 12}; }

class E2eMenuTest : public test::WindowTest {
 protected:
  // Starts the binary and waits until its menu is on the screen with every button raised.
  void start(std::unique_ptr<test::Process>& proc) {
    const std::vector<std::string> argv = {NIXOR_BINARY, "--scale=1", "--square-pixels", "-S"};
    proc = std::make_unique<test::Process>(argv, dir_, env());
    win = test::find_window(xvfb.display(), "NIXOR Application", 20000, proc->pid());
    ASSERT_FALSE(win.empty()) << proc->err();
    ASSERT_TRUE(test::eventually([&] { return raised_everywhere(); }, 10000)) << "no menu";
    // The loop starts by discarding keys typed during start-up; give it that moment.
    test::sleep_ms(200);
  }
  int colour(const test::Screenshot& s, Spot at) { return test::ega_index(s.at(at.x, at.y)); }
  bool shoot(test::Screenshot& s) {
    return test::screenshot(xvfb.display(), win, s) && s.width == 640 && s.height == 350;
  }
  bool raised_everywhere() {
    test::Screenshot s;
    if (!shoot(s)) return false;
    for (const Spot& c : kCorner)
      if (colour(s, c) != kWhite) return false;
    return true;
  }
  // True once the button has been seen drawn pressed, or a question panel (a white corner
  // at the top left and the dark bottom-right corner of its 495 x 300 bevel) has opened.
  bool chosen(int t) {
    test::Screenshot s;
    if (!shoot(s)) return false;
    const bool pressed = colour(s, kCorner[t]) == kDarkGrey;
    const bool panel = colour(s, {0, 0}) == kWhite && colour(s, {494, 299}) == kDarkGrey;
    return pressed || panel;
  }
  // Makes the choice again (it shows only 250 ms) until a screenshot has caught it.
  bool choose_and_see(int t, const std::string& action) {
    for (int attempt = 0; attempt < 5; ++attempt) {
      test::xdotool(xvfb.display(), action);
      if (test::eventually([&] { return chosen(t); }, 600)) return true;
    }
    return false;
  }
  std::string click(Spot at) {
    return "mousemove --window " + win + " " + std::to_string(at.x) + " " + std::to_string(at.y) +
           " click 1";
  }

  std::string win;
};

TEST_F(E2eMenuTest, AHotKeyAndAClickChooseTheirButtonsAndTheCloseRequestEndsTheRun) {
  std::unique_ptr<test::Process> proc;
  start(proc);
  if (HasFatalFailure()) return;

  EXPECT_TRUE(choose_and_see(0, "key --window " + win + " v")) << "the V key";
  if (raised_everywhere()) {
    EXPECT_TRUE(choose_and_see(1, click(centre(1)))) << "a click on Composer";
    // The pointing hand is composited over the picture, its fingertip on the mouse.
    test::xdotool(xvfb.display(), "mousemove --window " + win + " 100 300");
    EXPECT_TRUE(test::eventually([&] {
      test::Screenshot s;
      return shoot(s) && colour(s, {100, 300}) == kWhite && colour(s, {99, 300}) != kWhite;
    }, 5000)) << "the pointer";
  }
  EXPECT_EQ(test::close_window(xvfb.display(), win), 0);
  EXPECT_EQ(proc->wait(20000), 0) << proc->err();
  EXPECT_EQ(proc->out(), std::string(kCreditLines));
}

TEST_F(E2eMenuTest, QKeyPageDownAndAClickOnQuitEachEndTheProgram) {
  const std::vector<std::string> ways = {"key --window WIN q", "key --window WIN Next", "CLICK"};
  for (const std::string& way : ways) {
    SCOPED_TRACE(way);
    std::unique_ptr<test::Process> proc;
    start(proc);
    if (HasFatalFailure()) return;
    std::string action = way == "CLICK" ? click(centre(6)) : way;
    if (way != "CLICK") action.replace(action.find("WIN"), 3, win);
    test::xdotool(xvfb.display(), action);
    EXPECT_EQ(proc->wait(20000), 0) << proc->err();
    EXPECT_EQ(proc->out(), std::string(kCreditLines));
  }
}

}  // namespace
}  // namespace nixor
