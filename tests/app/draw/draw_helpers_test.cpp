// The program's drawing helpers, pixel by pixel on the real screen model: the bevelled
// panel of the buttons and the question panels, and erasing a character.
#include <gtest/gtest.h>

#include "app/draw/draw_helpers.h"
#include "support/draw_fixture.h"

namespace nixor {
namespace {

using test::DrawTest;

TEST_F(DrawTest, MenuButtonBevelRaisedAndPressed) {
  const int x = 265, y = 14;
  for (int16_t pressed : {0, 1}) {
    draw_bevel_panel(g, result, x, y, x + 74, y + 23, 4, 15, 8, 7, pressed);
    const int light = pressed ? 8 : 15, dark = pressed ? 15 : 8;
    EXPECT_EQ(g.pixel(x, y), light);
    EXPECT_EQ(g.pixel(x + 74, y), light);
    EXPECT_EQ(g.pixel(x, y + 23), light);
    EXPECT_EQ(g.pixel(x + 3, y + 20), light);
    EXPECT_EQ(g.pixel(x + 74, y + 23), dark);
    EXPECT_EQ(g.pixel(x + 71, y + 20), dark);
    for (int py = y + 4; py <= y + 19; ++py)
      for (int px = x + 4; px <= x + 70; ++px) ASSERT_EQ(g.pixel(px, py), 7) << px << "," << py;
    // Nothing outside the button.
    EXPECT_EQ(g.pixel(x - 1, y), 0);
    EXPECT_EQ(g.pixel(x + 75, y + 23), 0);
    EXPECT_EQ(g.pixel(x, y + 24), 0);
  }
}

TEST_F(DrawTest, BevelGivesBackColourAndFillAndLeavesResultWordZero) {
  g.set_color(12);
  g.set_fill_style(3, 9, 1);
  result = -26;
  draw_bevel_panel(g, result, 10, 10, 60, 40, 4, 15, 8, 7, 0);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(g.get_color(), 12);
  int16_t pattern, color, opaque;
  g.get_fill_style(pattern, color, opaque);
  EXPECT_EQ(pattern, 3);
  EXPECT_EQ(color, 9);
  EXPECT_EQ(opaque, 1);
  // The position is left where the last line ended.
  EXPECT_EQ(g.state().x, 10 + 4);
  EXPECT_EQ(g.state().y, 40 - 4 + 1);
}

TEST_F(DrawTest, DepthZeroPanelIsPlainFace) {
  draw_bevel_panel(g, result, 5, 6, 9, 8, 0, 15, 8, 7, 0);
  for (int y = 6; y <= 8; ++y)
    for (int x = 5; x <= 9; ++x) EXPECT_EQ(g.pixel(x, y), 7);
  EXPECT_EQ(g.pixel(4, 6), 0);
  EXPECT_EQ(g.pixel(10, 8), 0);
}

TEST_F(DrawTest, EraseCharRestoresFaceAndLeavesColourZero) {
  g.set_fill_style(0, 7, 0);
  g.draw_rectangle(0, 0, 40, 20, 2);
  g.select_font(3, 1);
  g.set_color(0);
  g.move_to(4, 4);
  g.draw_text("W");
  g.set_color(15);
  EXPECT_EQ(erase_char(g, 'W', 4, 4), Status::ok);
  for (int y = 4; y < 12; ++y)
    for (int x = 4; x < 12; ++x) EXPECT_EQ(g.pixel(x, y), 7);
  EXPECT_EQ(g.get_color(), 0);
  EXPECT_EQ(g.state().x, 12);
  // The zero character draws nothing and stays put.
  erase_char(g, '\0', 30, 6);
  EXPECT_EQ(g.state().x, 30);
}

}  // namespace
}  // namespace nixor
