#pragma once
// The program's own drawing helpers, on top of the drawing layer.
#include <cstdint>

#include "kit/graphics.h"

namespace nixor {

// The one bevel of the program, on the menu buttons and on the question panel alike: four
// rings of edge, white top and left, dark grey bottom and right, around a light grey face.
struct BevelStyle {
  int16_t depth_px;  // edge rings, each one pixel wide
  int16_t light;     // top and left edges of a raised bevel
  int16_t shadow;    // bottom and right edges of a raised bevel
  int16_t face;      // the inside; text is wiped by drawing it again in this colour
};
inline constexpr BevelStyle kBevelStyle = {.depth_px = 4, .light = 15, .shadow = 8, .face = 7};

// Pressed exchanges the two edge colours; the face stays as it is.
enum class ButtonLook : int16_t { raised = 0, pressed = 1 };

// A rectangle with `depth` nested edge rings, light top and left, dark bottom and right
// (swapped when pressed is non-zero), around a solid face. Gives back the drawing colour and
// fill style it found; every status but get_color's goes into result_word in call order.
void draw_bevel_panel(Graphics& g, int16_t& result_word, int16_t x1, int16_t y1, int16_t x2,
                      int16_t y2, int16_t depth, int16_t light, int16_t dark, int16_t face,
                      int16_t pressed);
inline void draw_bevel_panel(Graphics& g, int16_t& result_word, int16_t x1, int16_t y1,
                             int16_t x2, int16_t y2, const BevelStyle& style, ButtonLook look) {
  draw_bevel_panel(g, result_word, x1, y1, x2, y2, style.depth_px, style.light, style.shadow,
                   style.face, static_cast<int16_t>(look));
}

// Moves to (x, y) and draws the text there with the current settings.
Status draw_text_at(Graphics& g, const char* text, int16_t x, int16_t y);

// Draws ch again at (x, y) in the bevel's face colour, which wipes a character drawn there
// on the face; leaves drawing colour 0.
Status erase_char(Graphics& g, char ch, int16_t x, int16_t y);

}  // namespace nixor
