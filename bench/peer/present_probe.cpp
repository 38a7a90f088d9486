// Loaded with LD_PRELOAD into the program or its SDL2 peer by bench/present_figures.py: notes
// the monotonic time of every presented frame — SDL_RenderPresent, SDL_UpdateWindowSurface
// and SDL_UpdateWindowSurfaceRects, after the real call has returned (on X11 the surface
// calls end with XSync, so the pixels are at the server) — one line each, in the file named
// by PRESENT_PROBE_FILE. Start-up is then measured to the presented frame itself instead of
// to the end of the process, and a key's latency to the frame that shows it.
#include <SDL.h>
#include <dlfcn.h>

#include "present_note.h"

namespace {

template <typename Fn>
Fn real(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  using Fn = void (*)(SDL_Renderer*);
  static Fn fn = real<Fn>("SDL_RenderPresent");
  if (fn != nullptr) fn(renderer);
  note_present();
}

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
  using Fn = int (*)(SDL_Window*);
  static Fn fn = real<Fn>("SDL_UpdateWindowSurface");
  const int result = fn != nullptr ? fn(window) : -1;
  note_present();
  return result;
}

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
  using Fn = int (*)(SDL_Window*, const SDL_Rect*, int);
  static Fn fn = real<Fn>("SDL_UpdateWindowSurfaceRects");
  const int result = fn != nullptr ? fn(window, rects, count) : -1;
  note_present();
  return result;
}
