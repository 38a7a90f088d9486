#pragma once
// What an X server sends this program about the pointer, thinned at the server. Elsewhere
// (Wayland, Windows, the browser) nothing is done: their window systems already send at
// most one movement per input report or per read of the queue.
//
// An X server sends a window every movement of the pointer, and SDL asks for every raw
// movement on the whole screen as well (XInput 2's XI_RawMotion on the root window, which it
// needs only for relative mouse mode, never used here). An X client that moves the pointer
// through the test extension as fast as the server takes it (Xvfb: several hundred thousand a
// second) outran the program even with the movements folded as SDL queues them: what the
// program could not read waited in the server, and each frame's XSync pulled it into the X
// library's own queue (+45 to +70 MB in 3 s; 130 MB before the folding). Asked for motion
// hints instead (PointerMotionHintMask), the server sends one movement and then none until
// the program asks where the pointer is, which it does once for each movement it takes.
#include <SDL.h>

#include <optional>

#include "backends/sdl/motion_coalescer.h"

namespace nixor {

// A mouse button's place as the X server gave it, from SDL's copy of the X event (an
// SDL_SYSWMEVENT); none for any other event. SDL itself gives a button the place of the last
// movement it saw, which motion hints leave behind the pointer.
std::optional<PointerPlace> x11_button_place(const SDL_SysWMmsg* msg);

class X11Pointer {
 public:
  X11Pointer() = default;
  ~X11Pointer() { detach(); }
  X11Pointer(const X11Pointer&) = delete;
  X11Pointer& operator=(const X11Pointer&) = delete;

  // Thins the events of `window` when it is an X11 window (true); does nothing otherwise.
  bool attach(SDL_Window* window);
  void detach();
  // Where the pointer stands in the window now, asked of the server, which lets it send
  // the next movement; none when the window is not an X11 one or the pointer is on another
  // screen.
  std::optional<PointerPlace> rearm();

 private:
  void* x11_ = nullptr;  // the X library, as SDL loaded it
  void* display_ = nullptr;
  unsigned long window_ = 0;
  void* query_pointer_ = nullptr;
};

}  // namespace nixor
