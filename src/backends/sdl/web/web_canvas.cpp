#include "backends/sdl/web/web_canvas.h"

#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

Uint32 g_window_id = 0;

// The page's side. `image` is an ImageData over the surface's own bytes (no copy), made again
// when the surface or the program's memory (which grows by being replaced) is another. The
// rectangles waiting for the animation frame are kept whole; past 64 of them (a tab in the
// background gets no animation frames) they become the whole surface.
EM_JS(void, nixor_canvas_put, (const void* pixels, int w, int h, const int* rects, int count), {
  var s = Module['nixorCanvas'];
  if (!s) s = Module['nixorCanvas'] = { rects: [], frame: 0 };
  s.ptr = pixels;
  s.w = w;
  s.h = h;
  for (var i = 0; i < count; i++) {
    var r = (rects >> 2) + i * 4;
    s.rects.push([HEAP32[r], HEAP32[r + 1], HEAP32[r + 2], HEAP32[r + 3]]);
  }
  if (s.rects.length > 64) s.rects = [[0, 0, w, h]];
  if (s.frame) return;
  s.frame = requestAnimationFrame(function () {
    s.frame = 0;
    var canvas = Module['canvas'];
    if (s.canvas !== canvas) {
      s.ctx = canvas.getContext('2d');
      s.canvas = canvas;
    }
    // The drawing buffer takes the surface's size here, just before the picture that fills
    // it: setting it clears the canvas, so it is then put whole.
    var rects = s.rects;
    if (canvas.width !== s.w || canvas.height !== s.h) {
      canvas.width = s.w;
      canvas.height = s.h;
      rects = [[0, 0, s.w, s.h]];
    }
    if (!s.image || s.image.data.buffer !== HEAPU8.buffer || s.imagePtr !== s.ptr ||
        s.image.width !== s.w || s.image.height !== s.h) {
      s.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, s.ptr, s.w * s.h * 4), s.w, s.h);
      s.imagePtr = s.ptr;
    }
    s.rects = [];
    for (var j = 0; j < rects.length; j++) {
      var q = rects[j];
      s.ctx.putImageData(s.image, 0, 0, q[0], q[1], q[2], q[3]);
    }
  });
});

EM_JS(void, nixor_canvas_forget, (), {
  var s = Module['nixorCanvas'];
  if (!s) return;
  if (s.frame) cancelAnimationFrame(s.frame);
  s.frame = 0;
  s.rects = [];
  s.image = null;
});

EM_JS(void, nixor_canvas_watch, (), {
  Module['nixorWatchCanvas'](function() { Module['_nixor_web_canvas_resized'](); });
});

EM_JS(void, nixor_canvas_pixels, (int* w, int* h), {
  var p = Module['nixorCanvasPixels']();
  HEAP32[w >> 2] = p[0];
  HEAP32[h >> 2] = p[1];
});

EM_JS(int, nixor_pointer_place, (float* x, float* y), {
  var p = Module['nixorPointerPlace']();
  if (!p) return 0;
  HEAPF32[x >> 2] = p[0];
  HEAPF32[y >> 2] = p[1];
  return 1;
});

}  // namespace

// Called by the page when the canvas's size in screen pixels has changed.
extern "C" EMSCRIPTEN_KEEPALIVE void nixor_web_canvas_resized() {
  if (g_window_id == 0) return;
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  e.window.windowID = g_window_id;
  SDL_PushEvent(&e);
}

namespace nixor {

void web_canvas_put(const void* pixels, int w, int h, const SDL_Rect* rects, int count) {
  static_assert(sizeof(SDL_Rect) == 4 * sizeof(int));
  nixor_canvas_put(pixels, w, h, reinterpret_cast<const int*>(rects), count);
}

void web_canvas_forget() { nixor_canvas_forget(); }

void web_canvas_attach(SDL_Window* window) {
  // SDL's own handler of the window's resize sets the drawing buffer to the CSS size times
  // the ratio, truncated, and clears it; the page's watch of the canvas replaces it.
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, 0, nullptr);
  g_window_id = SDL_GetWindowID(window);
  nixor_canvas_watch();
}

void web_canvas_pixels(int& w, int& h) { nixor_canvas_pixels(&w, &h); }

bool web_pointer_place(float& x, float& y) { return nixor_pointer_place(&x, &y) != 0; }

}  // namespace nixor
