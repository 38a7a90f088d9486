#pragma once
// The window's picture through SDL's window surface: the frame's colour numbers, with the
// pointer on top, scaled sharply (sharp_scaler.h) straight into the window's own pixels, and
// only the rectangles that changed handed to the window system
// (SDL_UpdateWindowSurfaceRects). No renderer: on X11 the surface is shared memory that the
// X server reads (XShmPutImage), so neither OpenGL nor its compiler is ever loaded.
//
// At most one picture goes out per display refresh; a frame taken sooner waits, merged with
// any that follow, until the refresh period since the last one is over (due_ms), so that a
// mouse moving at 1000 Hz costs 60 pictures a second and a key still shows at the next
// refresh at the latest.
//
// Where the window system has no surface of its own (Wayland in SDL 2.26), SDL makes the
// surface a texture of its renderer at the window's size in points and scales it to the
// display's pixels itself, by nearest neighbour: on a 200 % display every point is then two
// by two pixels, the picture as sharp as at 100 % and as large as the window.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "backends/present/sharp_scaler.h"
#include "kit/device.h"
#include "kit/dirty_region.h"

namespace nixor {

class WindowPresenter {
 public:
  // Before the window is made: on X11, asks SDL for the window system's own surface instead
  // of a texture of a GPU renderer (which would load OpenGL). Needs the video subsystem.
  static void prefer_plain_surface();

  void attach(SDL_Window* window, PixelAspect aspect);
  void detach();
  // The window's size changed or its pixels were lost (exposed): the next picture is drawn
  // whole, black borders included.
  void redraw_all();
  // Lays the picture out for the window's current size (call after a size change); the
  // surface is fetched again by prepare() or the next show().
  void relayout();
  // Fetches the window's surface and lays the picture out on it, if not done yet.
  bool prepare();

  // Keeps the frame's pixels and pointer and notes what changed, to be shown by show().
  void take(const Frame& frame);
  // Takes a black frame without the pointer (a mode switch's blank display), unless the
  // window shows one already and nothing has been taken since: answers whether a picture
  // is then waiting. Going through text mode twice in a row (a form opening another) is
  // then one picture, not two of the same black over the whole window.
  bool take_blank();
  // Whether a picture is waiting, and the clock time from which show() may send it.
  bool pending() const { return waiting_; }
  uint64_t due_ms() const { return last_shown_ms_ + period_ms_; }
  // Sends the waiting picture now, whatever the refresh; answers whether one went out. A
  // picture that cannot go out (no surface) is not retried until the next frame is taken.
  bool show(uint64_t now_ms);
  // Forgets the waiting picture; the next one taken is drawn whole.
  void drop_waiting() {
    waiting_ = false;
    full_ = true;
  }

  // Where the picture stands in the window, in the surface's pixels, and the surface's
  // size (its pixels per window point are the mouse's scale).
  const PixelRect& picture() const { return scaler_.layout().picture; }
  int surface_w() const { return surface_w_; }
  int surface_h() const { return surface_h_; }

 private:
  struct Pointer {
    bool shown = false;
    int16_t left = 0, top = 0;
    uint8_t color = 15;
    std::array<uint16_t, 16> rows{};
    bool operator==(const Pointer&) const = default;
  };
  void compose(const ScreenRect& r);  // frame_ and the pointer into composed_, within r

  SDL_Window* window_ = nullptr;
  PixelAspect aspect_ = PixelAspect::ega_4_3;
  SharpScaler scaler_;
  SDL_Surface* surface_ = nullptr;   // the window's, SDL's (in a page ours, web_canvas.h)
  SDL_Surface* staging_ = nullptr;   // ours, 32-bit, when the window's pixels are not
  int surface_w_ = 0, surface_h_ = 0;
  std::array<uint32_t, 16> palette_{};
  std::array<uint8_t, kScreenPixels> frame_{};     // the program's frame as last taken
  std::array<uint8_t, kScreenPixels> composed_{};  // with the pointer on top, as shown
  Pointer pointer_;
  DirtyRegion changed_;  // screen pixels to draw again
  bool full_ = true;     // the whole window, borders included
  bool waiting_ = false;  // a frame was taken and not shown yet
  bool blank_taken_ = false;  // the frame taken last is take_blank()'s
  bool blank_shown_ = false;  // the window shows that black frame
  uint64_t last_shown_ms_ = 0;
  uint64_t period_ms_ = 17;
  std::vector<SDL_Rect> window_rects_;
};

}  // namespace nixor
