/*
 * Draws bevelled panels and places or wipes text through the Graphics layer. The panel routine
 * restores the colour and fill style it found, but the text helpers leave the drawing position
 * moved, so callers must set it again.
 */
#include "app/draw/draw_helpers.h"

#include <cstdio>
#include <utility>

namespace nixor {

void draw_bevel_panel(Graphics& g, int16_t& result_word, int16_t x1, int16_t y1, int16_t x2,
                      int16_t y2, int16_t depth, int16_t light, int16_t dark, int16_t face,
                      int16_t pressed) {
  // Each store overwrites the one before, so after return only the final set_color status remains.
  auto store = [&result_word](Status s) { result_word = code(s); };
  const int16_t old_color = g.get_color();
  int16_t old_pattern = 0, old_fill = 0, old_opaque = 0;
  store(g.get_fill_style(old_pattern, old_fill, old_opaque));
  if (pressed != 0) std::swap(light, dark);
  for (int16_t i = 0; i < depth; ++i) {
    // Highlight: the left edge upward, then the top edge rightward.
    store(g.set_color(light));
    store(g.move_to(x1 + i, y2 - i));
    store(g.line_to(x1 + i, y1 + i));
    store(g.line_to(x2 - i, y1 + i));
    // Shadow: the right edge downward, then the bottom edge leftward.
    store(g.set_color(dark));
    // Starting one pixel down keeps the ring's top-right corner in the highlight colour.
    store(g.move_to(x2 - i, y1 + i + 1));
    store(g.line_to(x2 - i, y2 - i));
    store(g.line_to(x1 + i + 1, y2 - i));
  }
  // Face: exactly the inside of the innermost ring.
  store(g.set_fill_style(0, face, 0));
  // With depth 4, a panel from 0,0 to 494,299 has its last ring at inset 3 and its face from 4,4
  // to 490,295.
  store(g.draw_rectangle(x1 + depth, y1 + depth, x2 - depth, y2 - depth, 2));
  store(g.set_fill_style(old_pattern, old_fill, old_opaque));
  store(g.set_color(old_color));
}

Status draw_text_at(Graphics& g, const char* text, int16_t x, int16_t y) {
  g.move_to(x, y);
  return g.draw_text(text);
}

Status erase_char(Graphics& g, char ch, int16_t x, int16_t y) {
  g.set_color(kBevelStyle.face);
  g.move_to(x, y);
  char text[2];
  std::snprintf(text, sizeof text, "%c", ch);
  g.draw_text(text);
  // Colour 0 is what the line editor's next typed character is drawn in.
  return g.set_color(0);
}

}  // namespace nixor
