#include "backends/sdl/web/web_canvas.h"

#include <emscripten.h>

namespace {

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
    if (!s.image || s.image.data.buffer !== HEAPU8.buffer || s.imagePtr !== s.ptr ||
        s.image.width !== s.w || s.image.height !== s.h) {
      s.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, s.ptr, s.w * s.h * 4), s.w, s.h);
      s.imagePtr = s.ptr;
    }
    var rects = s.rects;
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

}  // namespace

namespace nixor {

void web_canvas_put(const void* pixels, int w, int h, const SDL_Rect* rects, int count) {
  static_assert(sizeof(SDL_Rect) == 4 * sizeof(int));
  nixor_canvas_put(pixels, w, h, reinterpret_cast<const int*>(rects), count);
}

void web_canvas_forget() { nixor_canvas_forget(); }

}  // namespace nixor
