// The menu screen drawn on the headless screen: the button table, the bevel raised and
// pressed, the labels' places and the settings each button gives back.
#include <gtest/gtest.h>

#include "app/shell/menu.h"
#include "app/shell/startup.h"
#include "backends/headless/headless_device.h"
#include "support/menu_buttons.h"

namespace nixor {
namespace {

constexpr uint8_t kBlack = 0, kLightGrey = 7, kDarkGrey = 8, kWhite = 15;

class MenuTest : public ::testing::Test {
 protected:
  // The start of every run; the menu itself is drawn by each test.
  MenuTest() { EXPECT_TRUE(start_graphics(p)); }
  uint8_t at(int x, int y) const { return kit.gfx.pixel(x, y); }
  // The columns of the face between x1 and x2 (inclusive) of rows y1..y2 that hold a pixel
  // other than the face colour: {leftmost, rightmost}, or {-1, -1}.
  std::pair<int, int> ink_columns(int x1, int y1, int x2, int y2) const {
    int lo = -1, hi = -1;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (at(x, y) != kLightGrey) {
          if (lo < 0 || x < lo) lo = x;
          if (x > hi) hi = x;
        }
    return {lo, hi};
  }

  HeadlessDevice dev;
  Kit kit{dev};
  Program p{kit};
};

TEST_F(MenuTest, LayoutPutsTwoRowsUnderTheTopFromTheScreenHeight) {
  compute_layout(p);
  for (int t = 0; t < 7; ++t) {
    EXPECT_EQ(p.s.buttons[t].x, test::kButtonCorners[t].x) << t;
    EXPECT_EQ(p.s.buttons[t].y, test::kButtonCorners[t].y) << t;
  }
  // The rows follow the screen height the program works with, not the display's 350.
  p.s.screen_height = 350;
  compute_layout(p);
  EXPECT_EQ(p.s.buttons[0].y, 44);
  EXPECT_EQ(p.s.buttons[6].y, 80);
}

TEST_F(MenuTest, RaisedButtonZeroHasWhiteTopLeftGreyFaceAndVgaInItsCells) {
  draw_menu_screen(p);
  EXPECT_EQ(at(265, 14), kWhite);
  EXPECT_EQ(at(339, 14), kWhite);  // top-right corner of the ring: light
  EXPECT_EQ(at(339, 37), kDarkGrey);
  EXPECT_EQ(at(268, 34), kWhite);  // innermost ring, left edge
  EXPECT_EQ(at(336, 34), kDarkGrey);
  // The face is light grey everywhere but in the label's cells, columns 290-313, rows 22-29.
  for (int y = 18; y <= 33; ++y)
    for (int x = 269; x <= 335; ++x) {
      const bool in_label = x >= 290 && x <= 313 && y >= 22 && y <= 29;
      if (!in_label) {
        ASSERT_EQ(at(x, y), kLightGrey) << x << "," << y;
      } else {
        ASSERT_TRUE(at(x, y) == kLightGrey || at(x, y) == kBlack) << x << "," << y;
      }
    }
  auto [lo, hi] = ink_columns(269, 18, 335, 33);
  EXPECT_GE(lo, 290);
  EXPECT_LE(hi, 313);
  EXPECT_LE(lo, 292);  // the "V" starts at the first cell's edge...
  EXPECT_GE(hi, 308);  // ...and the "a" fills the last cell
}

TEST_F(MenuTest, PressedButtonSwapsTheEdgesAndKeepsTheLabelInPlace) {
  draw_menu_screen(p);
  std::vector<uint8_t> raised_face;
  for (int y = 18; y <= 33; ++y)
    for (int x = 269; x <= 335; ++x) raised_face.push_back(at(x, y));

  draw_menu_button(p, 0, ButtonLook::pressed);
  EXPECT_EQ(at(265, 14), kDarkGrey);
  EXPECT_EQ(at(339, 37), kWhite);
  EXPECT_EQ(at(268, 18), kDarkGrey);
  std::vector<uint8_t> pressed_face;
  for (int y = 18; y <= 33; ++y)
    for (int x = 269; x <= 335; ++x) pressed_face.push_back(at(x, y));
  EXPECT_EQ(pressed_face, raised_face);

  // Raised again, it is as it was, and its neighbour was never touched.
  draw_menu_button(p, 0, ButtonLook::raised);
  EXPECT_EQ(at(265, 14), kWhite);
  EXPECT_EQ(at(366, 14), kWhite);
}

TEST_F(MenuTest, ComposerLabelStaysInsideItsFace) {
  draw_menu_screen(p);
  auto [lo, hi] = ink_columns(370, 18, 436, 33);
  EXPECT_GE(lo, 371);
  EXPECT_LE(hi, 434);
  EXPECT_LE(lo, 373);
  EXPECT_GE(hi, 428);
}

TEST_F(MenuTest, TheButtonsCoverTheirRectanglesAndNothingElse) {
  draw_menu_screen(p);
  // The rectangles come from the test's own table, not from the layout under test.
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x) {
      bool on_button = false;
      for (const test::Spot& c : test::kButtonCorners)
        on_button = on_button || (x >= c.x && x < c.x + test::kButtonWidthPx && y >= c.y &&
                                  y < c.y + test::kButtonHeightPx);
      if (on_button) continue;
      ASSERT_EQ(at(x, y), kBlack) << x << "," << y;
    }
  // Each button's corners: white top-left, top-right and bottom-left, dark grey bottom-right.
  for (const test::Spot& c : test::kButtonCorners) {
    const int x2 = c.x + test::kButtonWidthPx - 1, y2 = c.y + test::kButtonHeightPx - 1;
    EXPECT_EQ(at(c.x, c.y), kWhite) << c.x << "," << c.y;
    EXPECT_EQ(at(x2, c.y), kWhite) << x2 << "," << c.y;
    EXPECT_EQ(at(c.x, y2), kWhite) << c.x << "," << y2;
    EXPECT_EQ(at(x2, y2), kDarkGrey) << x2 << "," << y2;
  }
  // Button 3 is the rightmost and ends at column 629.
  EXPECT_EQ(at(629, 37), kDarkGrey);
  EXPECT_EQ(at(630, 37), kBlack);
  EXPECT_EQ(at(639, 14), kBlack);
}

TEST_F(MenuTest, AButtonGivesBackColoursAndJustificationAndLeavesFontThreeOpaque) {
  Graphics& g = kit.gfx;
  g.set_color(5);
  g.set_back_color(9);
  g.set_text_justify(4, 1);
  g.select_font(2, 1);
  g.set_fill_style(0, 12, 1);
  p.s.result_word = -4005;
  compute_layout(p);
  draw_menu_button(p, 3, ButtonLook::pressed);

  EXPECT_EQ(g.get_color(), 5);
  EXPECT_EQ(g.get_back_color(), 9);
  int16_t h = 0, v = 0, pattern = -1, fill = -1, opaque = -1;
  g.get_text_justify(h, v);
  EXPECT_EQ(h, 4);
  EXPECT_EQ(v, 1);
  g.get_fill_style(pattern, fill, opaque);
  EXPECT_EQ(fill, 12);
  EXPECT_EQ(g.state().font, 3);
  EXPECT_EQ(g.state().transparent, 0);
  EXPECT_EQ(p.s.result_word, 0);
}

TEST_F(MenuTest, WhileAMouseIsInUseTheButtonHidesAndShowsThePointerInPairs) {
  ASSERT_EQ(kit.mouse.mouse_init(), Status::ok);
  kit.mouse.show_pointer();
  p.s.mouse_present_flag = 1;
  kit.mouse.hide_pointer();  // a caller that has hidden it already: the button must not show it
  draw_menu_screen(p);
  EXPECT_EQ(kit.mouse.counter(), -1);
  kit.mouse.show_pointer();
  draw_menu_button(p, 2, ButtonLook::pressed);
  EXPECT_EQ(kit.mouse.counter(), 0);
  // The pointer is composited, never drawn into the frame.
  EXPECT_EQ(at(320, 175), kBlack);
}

}  // namespace
}  // namespace nixor
