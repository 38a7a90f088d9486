#pragma once
// The program's own drawing helpers, on top of the drawing layer.
#include <cstdint>

#include "kit/graphics.h"

namespace nixor {

// A rectangle with `depth` nested edge rings, light top and left, dark bottom and right
// (swapped when pressed is non-zero), around a solid face. Gives back the drawing colour and
// fill style it found; every status but get_color's goes into result_word in call order.
void draw_bevel_panel(Graphics& g, int16_t& result_word, int16_t x1, int16_t y1, int16_t x2,
                      int16_t y2, int16_t depth, int16_t light, int16_t dark, int16_t face,
                      int16_t pressed);

// Moves to (x, y) and draws the text there with the current settings.
Status draw_text_at(Graphics& g, const char* text, int16_t x, int16_t y);

// Draws ch again at (x, y) in light grey, which wipes a character drawn there on the light
// grey face; leaves drawing colour 0.
Status erase_char(Graphics& g, char ch, int16_t x, int16_t y);

}  // namespace nixor
