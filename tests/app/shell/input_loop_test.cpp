// The input loop on the headless device: which choice a click or a key makes, in which order
// the choices of one pass run, and what the pointer does. A choice is seen in the frame as
// its button drawn pressed during the 250 ms that follow its forms; the forms themselves are
// kept from opening by refusing their screen buffer, so that each choice returns at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/input_loop.h"
#include "app/shell/menu.h"
#include "app/shell/startup.h"
#include "backends/headless/headless_device.h"
#include "kit/pointer_shapes.h"
#include "support/menu_buttons.h"
#include "support/program.h"

namespace nixor {
namespace {

constexpr uint8_t kWhite = 15, kDarkGrey = 8;
using Pressed = std::vector<int>;
const Pressed kNone{};

using test::kButtonCorners;
int16_t centre_x(int t) { return static_cast<int16_t>(test::button_centre(t).x); }
int16_t centre_y(int t) { return static_cast<int16_t>(test::button_centre(t).y); }

// The buttons drawn pressed in the last presented frame: a pressed button's top-left
// corner is dark grey, a raised one's white.
Pressed pressed_buttons(const HeadlessDevice& d) {
  Pressed pressed;
  for (int t = 0; t < 7; ++t) {
    const uint8_t corner = d.at(kButtonCorners[t].x, kButtonCorners[t].y);
    EXPECT_TRUE(corner == kWhite || corner == kDarkGrey) << "button " << t << " is not shown";
    if (corner == kDarkGrey) pressed.push_back(t);
  }
  return pressed;
}

// One run of the menu: start-up as the program makes it, then the loop, on a scripted device.
struct Session {
  Session() {
    // From the first wait on the forms' screen buffers are refused, so that a chosen form
    // beeps and returns without opening.
    dev.then([](HeadlessDevice& d) {
      for (int k = 1; k <= 32; ++k) d.fail_allocation(k);
    });
  }
  // Records, at this point of the script, which buttons the frame shows pressed.
  HeadlessDevice& look() {
    return dev.then([this](HeadlessDevice& d) {
      looks.push_back(pressed_buttons(d));
      look_times.push_back(d.now_ms());
    });
  }
  // True when the loop ended by "Quit", false when the script ran out (the device then
  // reports a window close).
  bool run() {
    p.s.sound_flag = 0;
    EXPECT_TRUE(test::start_like_the_program(p));
    try {
      run_input_loop(p);
      return true;
    } catch (const QuitRequest&) {
      return false;
    }
  }

  HeadlessDevice dev;
  Kit kit{dev};
  Program p{kit};
  std::vector<Pressed> looks;
  std::vector<uint64_t> look_times;
};

class InputLoopTest : public test::TempDirTest {};

TEST_F(InputLoopTest, ClickBoundsLeaveOutTheLeftColumnAndTheTopRow) {
  struct Case {
    int16_t x, y;
    int chosen;  // -1: none
  };
  const Case cases[] = {
      {265, 25, -1}, {300, 14, -1}, {266, 15, 0},  {339, 25, 0},  {300, 37, 0},
      {339, 37, 0},  {340, 25, -1}, {300, 38, -1}, {264, 25, -1}, {629, 37, 3},
      {454, 60, -1}, {528, 73, 6},  {500, 45, -1}, {0, 0, -1},    {639, 349, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "click at " << c.x << "," << c.y);
    Session s;
    s.dev.wait(10).click(c.x, c.y).wait(100);
    s.look();
    const bool quit = s.run();
    ASSERT_EQ(s.looks.size(), 1u);
    EXPECT_EQ(s.looks[0], c.chosen < 0 ? kNone : Pressed{c.chosen});
    EXPECT_EQ(quit, c.chosen == kQuitType);
  }
}

TEST_F(InputLoopTest, KeyMapInBothCasesAndExtendedKeysAsTwoBytes) {
  struct Case {
    std::vector<uint8_t> bytes;
    int chosen;  // -1: none
  };
  const Case cases[] = {
      {{'v'}, 0},  {{'V'}, 0},  {{'c'}, 1},  {{'C'}, 1},  {{'a'}, 2},  {{'A'}, 2},
      {{'r'}, 3},  {{'R'}, 3},  {{'o'}, 4},  {{'O'}, 4},  {{'d'}, 5},  {{'D'}, 5},
      {{'q'}, 6},  {{'Q'}, 6},  {{'x'}, 6},  {{'X'}, 6},  {{27}, 6},
      {{'b'}, -1}, {{'s'}, -1}, {{'1'}, -1}, {{' '}, -1}, {{13}, -1}, {{0x84}, -1},
      // An extended key is 0, then its scan code as a key of its own.
      {{0, 68}, 5},   // F10: scan code 68 is "D"
      {{0, 81}, 6},   // Page Down: 81 is "Q"
      {{0, 72}, -1},  // Up: 72 is "H"
      {{0, 83}, -1},  // Delete: 83 is "S"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "keys " << ::testing::PrintToString(c.bytes));
    Session s;
    s.dev.wait(10);
    for (uint8_t b : c.bytes) s.dev.key(b);
    s.dev.wait(100);
    s.look();
    const bool quit = s.run();
    ASSERT_EQ(s.looks.size(), 1u);
    EXPECT_EQ(s.looks[0], c.chosen < 0 ? kNone : Pressed{c.chosen});
    EXPECT_EQ(quit, c.chosen == kQuitType);
    const uint8_t last = c.bytes.back();
    EXPECT_EQ(s.p.s.last_key, last >= 'a' && last <= 'z' ? last - 'a' + 'A' : last);
  }
}

TEST_F(InputLoopTest, QuitIsDrawnPressedThenRaisedAfter250MsAndOnlyThenTheLoopReturns) {
  Session s;
  s.dev.wait(10).key('q').wait(100);
  s.look();
  s.dev.wait(1000).key('v');  // never read: the loop is over by then
  ASSERT_TRUE(s.run());
  EXPECT_EQ(s.looks, std::vector<Pressed>{Pressed{6}});
  EXPECT_EQ(s.p.s.quit_flag, 1);
  // The virtual clock: the key came at 10, the pause ended 250 ms later.
  EXPECT_EQ(s.dev.now_ms(), 260u);
  EXPECT_EQ(pressed_buttons(s.dev), kNone);  // the last frame shown has it raised
  EXPECT_FALSE(s.kit.mouse.installed());
  EXPECT_EQ(s.kit.mouse.image(), nullptr);
  EXPECT_FALSE(s.dev.script_done());
}

TEST_F(InputLoopTest, ClicksDuringAChoiceActAfterItOnceByTheLatest) {
  Session s;
  s.dev.wait(10).key('v').wait(50);
  s.dev.click(centre_x(1), centre_y(1)).click(centre_x(2), centre_y(2)).wait(100);
  s.look();  // 160: still the VGA pause
  s.dev.wait(200);
  s.look();  // 360: the artist button, chosen by the later click, from 260 to 510
  s.dev.wait(400);
  s.look();  // 760: all raised again; the two clicks made one choice
  EXPECT_FALSE(s.run());
  EXPECT_EQ(s.looks, (std::vector<Pressed>{{0}, {2}, kNone}));
}

TEST_F(InputLoopTest, KeysTypedDuringThePauseAreHandledInOrder) {
  Session s;
  s.dev.wait(10).key('v').wait(50).keys("ca").wait(100);
  s.look();  // 160
  s.dev.wait(200);
  s.look();  // 360
  s.dev.wait(250);
  s.look();  // 610
  s.dev.wait(300);
  s.look();  // 910
  EXPECT_FALSE(s.run());
  EXPECT_EQ(s.looks, (std::vector<Pressed>{{0}, {1}, {2}, kNone}));
}

TEST_F(InputLoopTest, AClickAndAKeyInOnePassRunBothClickFirstAndQuitWaitsForTheKey) {
  Session s;
  s.dev.wait(10).key('c').wait(50);
  s.dev.click(centre_x(6), centre_y(6)).key('v').wait(240);
  s.look();  // 300: Quit, chosen by the click, from 260 to 510
  s.dev.wait(200);
  s.look();  // 500
  s.dev.wait(100);
  s.look();  // 600: the key's VGA choice still runs, from 510 to 760
  ASSERT_TRUE(s.run());
  EXPECT_EQ(s.looks, (std::vector<Pressed>{{6}, {6}, {0}}));
  EXPECT_EQ(s.dev.now_ms(), 760u);
}

TEST_F(InputLoopTest, AButtonStillHeldAfterTheChoiceHoldsTheLoopUntilReleased) {
  Session s;
  s.dev.wait(10).move(centre_x(0), centre_y(0)).press(centre_x(0), centre_y(0)).wait(100);
  s.look();  // 110: VGA chosen by the press alone
  s.dev.wait(290).key('c').wait(300);
  s.look();  // 700: the button is still down; the key waits
  s.dev.wait(300).release(centre_x(0), centre_y(0)).wait(100);
  s.look();  // 1100: released at 1000, the key chose the composer
  EXPECT_FALSE(s.run());
  EXPECT_EQ(s.looks, (std::vector<Pressed>{{0}, kNone, {1}}));
  EXPECT_EQ(s.look_times, (std::vector<uint64_t>{110, 700, 1100}));
}

TEST_F(InputLoopTest, WithoutAMouseClicksDoNothingKeysWorkAndNothingWaitsForButtons) {
  Session s;
  s.dev.mouse_available = false;
  s.dev.wait(10).move(centre_x(0), centre_y(0)).press(centre_x(0), centre_y(0)).wait(100);
  s.look();  // 110: nothing
  s.dev.wait(10).key('c').wait(100);
  s.look();  // 220: the composer, though the press was never released
  EXPECT_FALSE(s.run());
  EXPECT_EQ(s.looks, (std::vector<Pressed>{kNone, {1}}));
  EXPECT_EQ(s.p.s.mouse_present_flag, 0);
  EXPECT_FALSE(s.dev.pointer().has_value());
  EXPECT_TRUE(s.dev.warps().empty());
}

TEST_F(InputLoopTest, TheArrowBecomesTheHandOnTheFirstPassAndFollowsTheMouse) {
  Session s;
  std::optional<PointerImage> first, moved;
  s.dev.wait(10).then([&](HeadlessDevice& d) { first = d.pointer(); });
  s.dev.move(100, 200).wait(10).then([&](HeadlessDevice& d) { moved = d.pointer(); });
  EXPECT_FALSE(s.run());
  EXPECT_EQ(s.p.s.mouse_present_flag, 1);
  // Set up at the centre, the arrow's corner moved 8 right and 8 down, then the hand.
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->left, 328);
  EXPECT_EQ(first->top, 183);
  EXPECT_EQ(first->color, 15);
  ASSERT_NE(first->rows, nullptr);
  EXPECT_TRUE(std::equal(first->rows, first->rows + 16, kPointerShapes[5].rows.begin()));
  // The hand's hot spot, its fingertip, is where the mouse is.
  ASSERT_TRUE(moved.has_value());
  EXPECT_EQ(moved->left, 92);
  EXPECT_EQ(moved->top, 200);
  EXPECT_EQ(s.p.s.pointer_x, 100);
  EXPECT_EQ(s.p.s.pointer_y, 200);
  EXPECT_EQ(s.p.s.pointer_shape, 5);
  // The host cursor was taken to the centre, then along with the pointer's moves.
  ASSERT_GE(s.dev.warps().size(), 2u);
  EXPECT_EQ(s.dev.warps()[0], (std::pair<int16_t, int16_t>(320, 175)));
  EXPECT_EQ(s.dev.warps()[1], (std::pair<int16_t, int16_t>(328, 183)));
}

TEST_F(InputLoopTest, KeysTypedBeforeTheLoopStartsAreDiscarded) {
  Session s;
  s.dev.key('v').wait(100);  // arrives with the set-up's first look at the keyboard
  s.look();
  EXPECT_FALSE(s.run());
  EXPECT_EQ(s.looks, std::vector<Pressed>{kNone});
}

}  // namespace
}  // namespace nixor
