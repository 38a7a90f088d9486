#include "app/shell/menu.h"

#include "app/draw/draw_helpers.h"

namespace nixor {
namespace {

// The first row stands 306 pixels above the screen height the program works with (320):
// at row 14. The second row is 36 pixels lower, so both fit above the picture's middle.
constexpr int16_t kFirstRowAboveScreenHeight = 306;
constexpr int16_t kRowStepPx = 36;

// The label, black on the bevel's face.
constexpr int16_t kLabelColor = 0;   // black
constexpr int16_t kLabelFont = 3;    // 8 x 8
constexpr int16_t kCentred = 2;      // justification, both ways

}  // namespace

void compute_layout(Program& p) {
  const int16_t top = static_cast<int16_t>(p.s.screen_height - kFirstRowAboveScreenHeight);
  for (std::size_t type = 0; type < std::size(kApplications); ++type) {
    MenuButton& b = p.s.buttons[type];
    b.x = kApplications[type].left_x;
    b.y = static_cast<int16_t>(top + kApplications[type].row * kRowStepPx);
  }
}

void draw_menu_button(Program& p, int16_t type, int16_t pressed) {
  Graphics& g = p.kit.gfx;
  const MenuButton& b = p.s.buttons[static_cast<std::size_t>(type)];

  p.hide_pointer();
  const int16_t old_color = g.get_color();
  const int16_t old_back = g.get_back_color();
  int16_t old_hjust = 1, old_vjust = 1;
  p.store(g.get_text_justify(old_hjust, old_vjust));

  p.store(g.set_color(kLabelColor));
  p.store(g.set_back_color(kBevelStyle.face));
  g.select_font(kLabelFont, 0);  // opaque: the label's cells are painted light grey
  p.store(g.set_text_justify(kCentred, kCentred));

  draw_bevel_panel(g, p.s.result_word, b.x, b.y, static_cast<int16_t>(b.x + kButtonWidthPx - 1),
                   static_cast<int16_t>(b.y + kButtonHeightPx - 1), kBevelStyle,
                   pressed != 0 ? ButtonLook::pressed : ButtonLook::raised);
  // Centred on (x + 37, y + 12): a label of n characters covers the columns x + 37 - 4n to
  // x + 36 + 4n and the rows y + 8 to y + 15, raised or pressed alike.
  g.move_to(static_cast<int16_t>(b.x + 37), static_cast<int16_t>(b.y + 12));
  g.draw_text(kApplications[static_cast<std::size_t>(type)].label);

  // The font stays: every later text of the program selects its own.
  p.store(g.set_text_justify(old_hjust, old_vjust));
  p.store(g.set_color(old_color));
  p.store(g.set_back_color(old_back));
  p.show_pointer();
}

void draw_menu_screen(Program& p) {
  compute_layout(p);
  for (int16_t type = 0; type < kApplicationTypeCount; ++type) {
    draw_menu_button(p, type, ButtonLook::raised);
  }
}

}  // namespace nixor
