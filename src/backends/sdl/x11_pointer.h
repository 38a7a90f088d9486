#pragma once
// What an X server sends this program about the pointer, thinned at the server. Elsewhere
// (Wayland, Windows, the browser) nothing is done: their window systems already send at
// most one movement per input report or per read of the queue.
//
// An X server sends a window every movement of the pointer, and SDL 2.26 asks for each one
// twice more through XInput 2 (XI_RawMotion on the root window, for relative mouse mode,
// never used here; XI_Motion on its window, to tell touches from the mouse, which takes the
// place of the core MotionNotify). An X client that moves the pointer through the test
// extension as fast as Xvfb takes it (about 400,000 a second) outran the program, even with
// the movements folded as SDL queues them: what it had not read waited in the server, and
// each frame's XSync pulled that into the X library's own queue, 208 bytes a movement, never
// given back (measured over 3 s of such a flood: +200 to +280 MB; folded, +100 to +130 MB;
// folded and without the raw ones, +45 to +70 MB). Without XInput 2's movements and with
// motion hints (PointerMotionHintMask) the server sends one movement and then none until the
// program asks where the pointer is, which it does once for each movement it takes: flat.
// Each hint must therefore be answered: SDL sends no movement for an X movement to the place
// of the last one it saw, and a hint that lands there (the pointer back where the previous
// hint caught it; the last hint of a 1.5 s flood in 2 to 3 runs of 10) went unanswered and
// left the pointer for good where the previous answer had put it. The program takes the
// hints from the X events themselves (x11_motion_place).
#include <SDL.h>

#include <optional>

#include "backends/sdl/motion_coalescer.h"

namespace nixor {

// A mouse button's place as the X server gave it, from SDL's copy of the X event (an
// SDL_SYSWMEVENT); none for any other event. SDL itself gives a button the place of the last
// movement it saw, which motion hints leave behind the pointer.
std::optional<PointerPlace> x11_button_place(const SDL_SysWMmsg* msg);
// A movement's place as the X server gave it (with motion hints, the first movement since the
// program last asked where the pointer is); none for any other event.
std::optional<PointerPlace> x11_motion_place(const SDL_SysWMmsg* msg);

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
