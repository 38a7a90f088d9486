#pragma once
// The window's pixels to the page's canvas, only where they changed. SDL's own window surface
// in a browser copies the whole surface into an ImageData and puts all of it for every update,
// whatever rectangles it is given: a typed key cost the page's processes 17 ms of CPU for a
// 1280 x 865 canvas. Here the canvas is handed the changed rectangles alone
// (putImageData's dirty rectangle), read straight from the surface in the program's memory,
// and at most once per animation frame: rectangles that come sooner wait for the next one.
#include <SDL.h>

namespace nixor {

// Hands the rectangles of the 32-bit surface `pixels` (w x h pixels, rows w pixels apart,
// each pixel R, G, B, A in memory and opaque) to the canvas at its next animation frame.
void web_canvas_put(const void* pixels, int w, int h, const SDL_Rect* rects, int count);

// Forgets what waits for the next animation frame: the surface is about to go (a new size).
void web_canvas_forget();

}  // namespace nixor
