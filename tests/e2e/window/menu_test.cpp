// The menu in a real X window, driven with xdotool as a user would: hot keys, clicks on the
// buttons, Page Down and the window's close request, on the real binary. The window is
// 640 x 350 with square pixels, so window and screen coordinates are the same.
#include <gtest/gtest.h>

#include <cstdio>

#include <memory>
#include <string>
#include <vector>

#include "app/shell/startup.h"
#include "support/menu_buttons.h"
#include "support/app_texts.h"
#include "support/posix/window_test.h"

namespace nixor {
namespace {

constexpr int kWhite = 15, kDarkGrey = 8;
using test::button_centre;
using test::kButtonCorners;
using test::Spot;

class E2eMenuTest : public test::WindowTest {
 protected:
  // Starts the binary and waits until its menu is on the screen with every button raised.
  void open_menu(std::unique_ptr<test::Process>& proc) {
    proc = start();
    ASSERT_TRUE(find(*proc)) << proc->err();
    ASSERT_TRUE(test::eventually([&] { return raised_everywhere(); }, 10000)) << "no menu";
    focus();
    // The loop starts by discarding keys typed during start-up; give it that moment.
    test::sleep_ms(200);
  }
  int colour(const test::Screenshot& s, Spot at) { return test::ega_index(s.at(at.x, at.y)); }
  bool shoot(test::Screenshot& s) {
    return test::screenshot(xvfb.display(), win_, s) && s.width == 640 && s.height == 350;
  }
  bool raised_everywhere() {
    test::Screenshot s;
    if (!shoot(s)) return false;
    for (const Spot& c : kButtonCorners)
      if (colour(s, c) != kWhite) return false;
    return true;
  }
  // True once the button has been seen drawn pressed, or a question panel (a white corner
  // at the top left and the dark bottom-right corner of its 495 x 300 bevel) has opened.
  bool chosen(int t) {
    test::Screenshot s;
    if (!shoot(s)) return false;
    const bool pressed = colour(s, kButtonCorners[t]) == kDarkGrey;
    const bool panel = colour(s, {0, 0}) == kWhite && colour(s, {494, 299}) == kDarkGrey;
    return pressed || panel;
  }
  // Makes the choice again (it shows only 250 ms) until a screenshot has caught it.
  template <class Action>
  bool choose_and_see(int t, Action action) {
    for (int attempt = 0; attempt < 5; ++attempt) {
      action();
      if (test::eventually([&] { return chosen(t); }, 600)) return true;
    }
    return false;
  }
  // Moves the pointer through `places` in the window, written to the X server in one piece.
  void move_through(const std::vector<Spot>& places) {
    std::vector<std::string> argv = {"/usr/bin/python3", NIXOR_SOURCE_DIR "/tests/support/posix/pointer_moves.py", win_};
    for (const Spot& p : places) {
      argv.push_back(std::to_string(p.x));
      argv.push_back(std::to_string(p.y));
    }
    test::Process moves(argv, dir_, env());
    ASSERT_EQ(moves.wait(20000), 0) << moves.err();
  }
  // The drawn pointer's fingertip is at `at`.
  bool pointer_at(Spot at) {
    test::Screenshot s;
    return shoot(s) && colour(s, at) == kWhite && colour(s, {at.x - 1, at.y}) != kWhite;
  }
  // Moves the mouse to `at` in the window and clicks.
  void click(Spot at) {
    test::xdotool(xvfb.display(), "mousemove --window " + win_ + " " + std::to_string(at.x) + " " +
                                      std::to_string(at.y) + " click 1");
  }
};

TEST_F(E2eMenuTest, AHotKeyAndAClickChooseTheirButtonsAndTheCloseRequestEndsTheRun) {
  std::unique_ptr<test::Process> proc;
  open_menu(proc);
  if (HasFatalFailure()) return;

  EXPECT_TRUE(choose_and_see(0, [&] { key("v"); })) << "the V key";
  if (raised_everywhere()) {
    EXPECT_TRUE(choose_and_see(1, [&] { click(button_centre(1)); })) << "a click on Composer";
    // The pointing hand is composited over the picture, its fingertip on the mouse.
    test::xdotool(xvfb.display(), "mousemove --window " + win_ + " 100 300");
    EXPECT_TRUE(test::eventually([&] { return pointer_at({100, 300}); }, 5000)) << "the pointer";
  }
  EXPECT_EQ(test::close_window(xvfb.display(), win_), 0);
  EXPECT_EQ(proc->wait(20000), 0) << proc->err();
  EXPECT_EQ(proc->out(), test::closing_lines(dir_));
}

TEST_F(E2eMenuTest, QKeyPageDownAndAClickOnQuitEachEndTheProgram) {
  for (const char* way : {"q", "Next", "a click on Quit"}) {
    SCOPED_TRACE(way);
    std::unique_ptr<test::Process> proc;
    open_menu(proc);
    if (HasFatalFailure()) return;
    if (std::string(way) == "a click on Quit") {
      click(button_centre(6));
    } else {
      key(way);
    }
    EXPECT_EQ(proc->wait(20000), 0) << proc->err();
    EXPECT_EQ(proc->out(), test::closing_lines(dir_));
  }
}

// Movements folded where they are queued, and on X11 sent by the server one at a time: after
// a flood the pointer stands where the flood left it, and a click lands where it is made.
TEST_F(E2eMenuTest, AfterAFloodOfMovementsThePointerStandsWhereItWasLeftAndAClickLandsThere) {
  std::unique_ptr<test::Process> proc;
  open_menu(proc);
  if (HasFatalFailure()) return;
  test::Process flood({"/usr/bin/python3", NIXOR_SOURCE_DIR "/tests/support/posix/motion_flood.py",
                       win_, "1.5"},
                      dir_, env());
  ASSERT_EQ(flood.wait(20000), 0) << flood.err();
  int sent = 0;
  Spot last;
  ASSERT_EQ(std::sscanf(flood.out().c_str(), "%d %d %d", &sent, &last.x, &last.y), 3) << flood.out();
  std::printf("%d movements in 1.5 s, the last at (%d, %d)\n", sent, last.x, last.y);
  if (raised_everywhere()) {
    EXPECT_TRUE(test::eventually([&] { return pointer_at(last); }, 5000))
        << "the pointer is not where the flood left it";
  }
  click(button_centre(6));
  EXPECT_EQ(proc->wait(20000), 0) << proc->err();
  EXPECT_EQ(proc->out(), test::closing_lines(dir_));
}

// With motion hints the X server sends one movement and then none until the program asks
// where the pointer is. The pointer that moves on before the program asks, and then back to
// where that movement caught it, makes a movement that SDL reports as no movement at all; it
// must be answered still, or the server sends no more and the drawn pointer stops for good.
TEST_F(E2eMenuTest, APointerThatComesBackWhereAMovementLastCaughtItIsStillFollowed) {
  std::unique_ptr<test::Process> proc;
  open_menu(proc);
  if (HasFatalFailure()) return;
  const Spot caught{100, 300}, asked{388, 142}, after{250, 320};
  // The server carries out both moves before the program can ask: the movement it sends is
  // at the first place, the answer the second.
  move_through({caught, asked});
  if (HasFatalFailure()) return;
  EXPECT_TRUE(test::eventually([&] { return pointer_at(asked); }, 5000)) << "the pointer did not follow";
  move_through({caught});
  if (HasFatalFailure()) return;
  test::sleep_ms(100);
  move_through({after});
  if (HasFatalFailure()) return;
  EXPECT_TRUE(test::eventually([&] { return pointer_at(after); }, 5000))
      << "the pointer stopped where it was when it came back";
  EXPECT_EQ(test::close_window(xvfb.display(), win_), 0);
  EXPECT_EQ(proc->wait(20000), 0) << proc->err();
}

}  // namespace
}  // namespace nixor
