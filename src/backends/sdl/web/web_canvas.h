#pragma once
// The window's pixels to the page's canvas, only where they changed. SDL's own window surface
// in a browser copies the whole surface into an ImageData and puts all of it for every update,
// whatever rectangles it is given: a typed key cost the page's processes 17 ms of CPU for a
// 1280 x 865 canvas. Here the canvas is handed the changed rectangles alone
// (putImageData's dirty rectangle), read straight from the surface in the program's memory,
// and at most once per animation frame: rectangles that come sooner wait for the next one.
//
// The canvas's drawing buffer is sized here too, to the screen's own pixels under its box on
// the page (devicePixelRatio times its CSS size, as the browser snaps it), and the pointer is
// read here in those pixels. SDL 2.26 sizes the buffer at the window's CSS size times the ratio
// but its window surface at the CSS size alone, so at a ratio of 2 the picture filled the top
// left quarter of the canvas while the pointer was laid out on the whole of it; and its mouse
// and touch places are whole CSS pixels, three screen pixels apart at a ratio of 3, too coarse
// for a picture pixel of a phone's screen.
#include <SDL.h>

namespace nixor {

// Hands the rectangles of the 32-bit surface `pixels` (w x h pixels, rows w pixels apart,
// each pixel R, G, B, A in memory and opaque) to the canvas at its next animation frame.
void web_canvas_put(const void* pixels, int w, int h, const SDL_Rect* rects, int count);

// Forgets what waits for the next animation frame: the surface is about to go (a new size).
void web_canvas_forget();

// Takes the canvas's size from SDL: from now on a change of the canvas's size in screen
// pixels (a resize, a rotation, another devicePixelRatio) reaches the program as an
// SDL_WINDOWEVENT_SIZE_CHANGED of `window`, and nothing else sets the drawing buffer's size.
void web_canvas_attach(SDL_Window* window);

// The canvas's size in the screen's own pixels, which the picture is drawn at.
void web_canvas_pixels(int& w, int& h);

// Where the pointer (mouse, finger or pen) last was, in the canvas's pixels as given by
// web_canvas_pixels, with the fraction the browser knows; false before it has been seen.
bool web_pointer_place(float& x, float& y);

}  // namespace nixor
