// The mouse stand-in on its own, over the headless device: whether a mouse is there, and
// where the host cursor was asked to go.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "backends/headless/headless_device.h"
#include "kit/mouse.h"
#include "kit/pointer_shapes.h"

namespace nixor {
namespace {

using Point = std::pair<int16_t, int16_t>;
Point pt(int x, int y) { return {static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

class MouseTest : public ::testing::Test {
 protected:
  // EXPECT is used because ASSERT cannot stand in a function that returns a value; the -1 start
  // values make an unfilled answer visible.
  Point position() const {
    int16_t x = -1, y = -1;
    EXPECT_EQ(mouse.get_pointer_position(x, y), Status::ok);
    return {x, y};
  }
  // A failed ASSERT here leaves only this helper, and the calling test runs on.
  void init_and_show() {
    ASSERT_EQ(mouse.mouse_init(), Status::ok);
    ASSERT_EQ(mouse.show_pointer(), Status::ok);
    ASSERT_EQ(mouse.mouse_track(1), Status::ok);
  }

  // Must stay declared before mouse, whose constructor is given it.
  HeadlessDevice device;
  Mouse mouse{device};
};

TEST_F(MouseTest, WithoutAMouseInitGivesNoDriverAndNothingIsEverShown) {
  // Has to be cleared before mouse_init, which reports whether a mouse is there.
  device.mouse_available = false;
  EXPECT_EQ(code(mouse.mouse_init()), -4002);
  EXPECT_EQ(mouse.show_pointer(), Status::ok);
  mouse.on_button(1, true, 300, 20);
  // Starts at -1 so that the 0 expected below must have been written by the call.
  int16_t count = -1, x, y;
  mouse.get_press_info(1, count, x, y);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(mouse.get_mouse_buttons(), 0);
  EXPECT_EQ(mouse.image(), nullptr);
  EXPECT_TRUE(device.warps().empty());
}

TEST_F(MouseTest, InitCentresTheHiddenArrowAndTakesTheHostCursorThere) {
  // A movement before the set-up must leave no trace: the position afterwards is the centre, 640 /
  // 2 and 350 / 2.
  mouse.on_move(10, 10);
  ASSERT_EQ(mouse.mouse_init(), Status::ok);
  EXPECT_EQ(position(), pt(320, 175));
  EXPECT_EQ(mouse.shape(), 0);
  EXPECT_EQ(mouse.counter(), -1);
  EXPECT_EQ(mouse.image(), nullptr);
  ASSERT_EQ(device.warps().size(), 1u);
  EXPECT_EQ(device.warps()[0], pt(320, 175));

  mouse.show_pointer();
  const PointerImage* img = mouse.image();
  ASSERT_NE(img, nullptr);
  // The arrow's hot spot is its corner (0, 0), so the image starts exactly at the pointer
  // position.
  EXPECT_EQ(img->left, 320);
  EXPECT_EQ(img->top, 175);
  EXPECT_EQ(img->color, 15);
  // Compares addresses, not contents: the image refers to the shape table's own rows.
  EXPECT_EQ(img->rows, kPointerShapes[0].rows.data());
}

TEST_F(MouseTest, ShowAndHideNestFromMinusOne) {
  ASSERT_EQ(mouse.mouse_init(), Status::ok);
  struct Step {
    bool show;
    int16_t counter;
  };
  // A show while shown does nothing; after two hides two shows are needed.
  const Step steps[] = {{true, 0},  {true, 0},   {false, -1}, {false, -2},
                        {true, -1}, {true, 0},   {false, -1}, {true, 0}};
  for (const Step& s : steps) {
    s.show ? mouse.show_pointer() : mouse.hide_pointer();
    EXPECT_EQ(mouse.counter(), s.counter);
    // An image exists at counter 0 only; at -1 or below there is nothing to draw.
    EXPECT_EQ(mouse.image() != nullptr, s.counter == 0);
  }
}

TEST_F(MouseTest, ShapeOutsideZeroToNineIsRefusedAndChangesNothing) {
  init_and_show();
  // -1 and 10 lie just outside the range. Colour 4 is passed along with them, so the 15 still
  // found below shows that a refused call does not store the colour either.
  for (int16_t bad : {-1, 10, 4004}) {
    EXPECT_EQ(code(mouse.set_pointer_shape(bad, 4)), -4004) << bad;
    EXPECT_EQ(mouse.shape(), 0);
    EXPECT_EQ(mouse.image()->color, 15);
  }
  for (int16_t good = 0; good <= 9; ++good) EXPECT_EQ(mouse.set_pointer_shape(good, 15), Status::ok);
}

TEST_F(MouseTest, TheHandKeepsTheArrowsCornerSoItsHotSpotLiesEightToTheRight) {
  init_and_show();
  // With the arrow, position and image corner are both (100, 60). Changing to the hand keeps that
  // corner and adds the hand's hot spot (8, 0), which gives (108, 60).
  mouse.set_pointer_position(100, 60);
  ASSERT_EQ(mouse.set_pointer_shape(5, 15), Status::ok);
  EXPECT_EQ(position(), pt(108, 60));
  const PointerImage* img = mouse.image();
  EXPECT_EQ(img->left, 100);
  EXPECT_EQ(img->top, 60);
  EXPECT_EQ(img->rows, kPointerShapes[5].rows.data());
  // The host cursor goes along, so the next movement does not make the hand jump.
  EXPECT_EQ(device.warps().back(), pt(108, 60));
  mouse.on_move(200, 30);
  EXPECT_EQ(position(), pt(200, 30));
  // The movement names the hot spot, so the corner lies 8 to its left: 200 - 8 = 192.
  EXPECT_EQ(mouse.image()->left, 192);
}

TEST_F(MouseTest, TheArrowAndTheHandHaveTheirHotSpotsOnTheirTips) {
  const PointerShape& arrow = kPointerShapes[0];
  const PointerShape& hand = kPointerShapes[5];
  EXPECT_EQ(pt(arrow.hot_x, arrow.hot_y), pt(0, 0));
  EXPECT_EQ(pt(hand.hot_x, hand.hot_y), pt(8, 0));
  EXPECT_TRUE(shape_pixel(arrow, 0, 0));
  EXPECT_TRUE(shape_pixel(hand, 8, 0));
  // Nothing of the hand stands above or beside its fingertip on the top row.
  for (int x = 0; x < 16; ++x) EXPECT_EQ(shape_pixel(hand, x, 0), x == 8) << x;
}

TEST_F(MouseTest, TheImageStaysInsideTheScreen) {
  init_and_show();
  mouse.set_pointer_shape(5, 15);
  struct Case {
    int16_t x, y;         // asked hot spot
    int16_t left, top;    // image corner
    int16_t hot_x, hot_y; // hot spot given back
  };
  // The corner is the asked point less the hot spot (8, 0), held within 0 to 639 and 0 to 349; the
  // position is then worked out again from that corner. Asking for x = 0 gives corner -8, held at
  // 0, and position 8. Asking for x = 1000 gives corner 992, held at 639, and position 647, which
  // is past the screen's edge.
  const Case cases[] = {
      {0, 0, 0, 0, 8, 0},
      {639, 349, 631, 349, 639, 349},
      {-50, -50, 0, 0, 8, 0},
      {1000, 1000, 639, 349, 647, 349},
  };
  for (const Case& c : cases) {
    mouse.set_pointer_position(c.x, c.y);
    EXPECT_EQ(mouse.image()->left, c.left) << c.x;
    EXPECT_EQ(mouse.image()->top, c.top) << c.y;
    EXPECT_EQ(position(), pt(c.hot_x, c.hot_y)) << c.x;
    // The host cursor is sent to the corrected hot spot, not to the point asked for.
    EXPECT_EQ(device.warps().back(), pt(c.hot_x, c.hot_y));
  }
}

TEST_F(MouseTest, PressesAreCountedSinceTheLastAskWithTheLatestPosition) {
  mouse.on_button(1, true, 5, 5);  // before the set-up: the driver has no callback yet
  mouse.on_button(1, false, 5, 5);
  init_and_show();
  mouse.on_button(1, true, 300, 20);
  mouse.on_button(1, false, 300, 20);
  mouse.on_button(2, true, 50, 50);
  mouse.on_button(2, false, 50, 50);
  mouse.on_button(1, true, 400, 60);
  // Button 2 is already up again, so only button 1, still held, is reported.
  EXPECT_EQ(mouse.get_mouse_buttons(), 1);
  // Released at another place on purpose: the position given back below must be that of the last
  // press, (400, 60).
  mouse.on_button(1, false, 410, 61);

  int16_t count, x, y;
  mouse.get_press_info(1, count, x, y);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(x, 400);
  EXPECT_EQ(y, 60);
  // Asking clears the count, so a second ask finds 0; button 2 keeps its own count, which is still
  // 1 afterwards.
  mouse.get_press_info(1, count, x, y);
  EXPECT_EQ(count, 0);
  mouse.get_press_info(2, count, x, y);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(x, 50);
  EXPECT_EQ(mouse.get_mouse_buttons(), 0);
}

TEST_F(MouseTest, TrackingDecidesWhetherTheShownPointerFollowsTheMouse) {
  ASSERT_EQ(mouse.mouse_init(), Status::ok);
  mouse.show_pointer();
  // Clears the mark left by showing the pointer; otherwise the check after the untracked movement
  // would see that one.
  mouse.take_dirty();
  mouse.on_move(10, 20);  // not tracking yet: the drawn pointer stays
  EXPECT_EQ(mouse.image()->left, 320);
  EXPECT_FALSE(mouse.take_dirty());
  // The position follows the mouse even without tracking; only the drawn image stays behind at
  // 320.
  EXPECT_EQ(position(), pt(10, 20));
  mouse.mouse_track(1);
  mouse.on_move(11, 21);
  EXPECT_EQ(mouse.image()->left, 11);
  EXPECT_TRUE(mouse.take_dirty());
  // While hidden it is not drawn; shown again it appears where the mouse is.
  mouse.hide_pointer();
  mouse.on_move(90, 80);
  EXPECT_EQ(mouse.image(), nullptr);
  // Showing takes up the current position, so the movement made while hidden is not lost.
  mouse.show_pointer();
  EXPECT_EQ(mouse.image()->left, 90);
  EXPECT_EQ(mouse.image()->top, 80);
}

TEST_F(MouseTest, StopTakesThePointerAwayAndStopsCounting) {
  init_and_show();
  ASSERT_EQ(mouse.mouse_stop(), Status::ok);
  EXPECT_EQ(mouse.image(), nullptr);
  // After the stop a press is neither counted nor reported as held, just as before the set-up.
  mouse.on_button(1, true, 300, 20);
  int16_t count, x, y;
  mouse.get_press_info(1, count, x, y);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(mouse.get_mouse_buttons(), 0);
}

}  // namespace
}  // namespace nixor
