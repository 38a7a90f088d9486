// The default window's size from the room the desktop leaves it, in both shapes.
#include <gtest/gtest.h>

#include "backends/present/window_size.h"

namespace nixor {
namespace {

TEST(DefaultWindowSize, TheLargestWholeMultipleUpToTwoElseTheLargestOfTheShapeThatFits) {
  struct Case {
    int w, h, unit_h;
    WindowSize want;
  } const cases[] = {
      {1280, 1024, 480, {1280, 960}},  // scale 2, 4:3
      {1280, 959, 480, {640, 480}},    // one row short of scale 2
      {3840, 2160, 480, {1280, 960}},  // never beyond 2
      {1280, 700, 350, {1280, 700}},   // square pixels
      {640, 480, 480, {640, 480}},
      {639, 480, 480, {639, 479}},     // a pixel narrower than the screen: the same shape
      {640, 440, 480, {586, 439}},     // 640 x 512 points less a panel and a title bar
      {426, 269, 480, {358, 268}},     // at 300 %
      {426, 269, 350, {426, 232}},
      {100, 80, 480, {320, 240}},      // never below the least size
      {100, 80, 350, {320, 175}},
      {0, -50, 480, {320, 240}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(default_window_size(c.w, c.h, c.unit_h), c.want) << c.w << " x " << c.h << ", unit " << c.unit_h;
  }
}

}  // namespace
}  // namespace nixor
