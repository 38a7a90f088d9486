// Loaded with LD_PRELOAD beside the present probe by bench/first_frame.py --stages: notes the
// monotonic time at which the program (or its SDL2 peer) reaches each step of its start, one
// line "NANOSECONDS STEP" each in the file named by STAGE_PROBE_FILE, so that the first frame
// can be taken apart: the libraries loaded (this library's constructor runs once the dynamic
// loader has mapped and relocated them), SDL's video start, libX11's input method (its
// Compose table) within it, the window, the window surface, the sound driver's start, and the
// first picture handed over.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

FILE* out() {
  static FILE* f = [] {
    const char* path = std::getenv("STAGE_PROBE_FILE");
    FILE* file = path != nullptr ? std::fopen(path, "a") : nullptr;
    if (file != nullptr) setvbuf(file, nullptr, _IOLBF, 0);
    return file;
  }();
  return f;
}

void note(const char* step) {
  if (out() == nullptr) return;
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  std::fprintf(out(), "%lld %s\n", static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec, step);
}

template <typename Fn>
Fn real(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

__attribute__((constructor)) void loaded() { note("loaded"); }

}  // namespace

extern "C" int SDL_InitSubSystem(Uint32 flags) {
  static auto fn = real<int (*)(Uint32)>("SDL_InitSubSystem");
  note("video-start");
  const int r = fn(flags);
  note("video-started");
  return r;
}

// libX11's, declared with plain pointers: this library needs no X11 headers.
extern "C" void* XOpenIM(void* display, void* db, char* name, char* cls) {
  static auto fn = real<void* (*)(void*, void*, char*, char*)>("XOpenIM");
  note("input-method");
  void* r = fn(display, db, name, cls);
  note("input-method-open");
  return r;
}

extern "C" SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
  static auto fn = real<SDL_Window* (*)(const char*, int, int, int, int, Uint32)>("SDL_CreateWindow");
  note("window");
  SDL_Window* r = fn(title, x, y, w, h, flags);
  note("window-mapped");
  return r;
}

extern "C" SDL_Surface* SDL_GetWindowSurface(SDL_Window* window) {
  static auto fn = real<SDL_Surface* (*)(SDL_Window*)>("SDL_GetWindowSurface");
  static bool first = true;
  SDL_Surface* r = fn(window);
  if (first) note("surface");
  first = false;
  return r;
}

extern "C" int SDL_AudioInit(const char* driver) {
  static auto fn = real<int (*)(const char*)>("SDL_AudioInit");
  note("sound-driver");
  const int r = fn(driver);
  note("sound-driver-started");
  return r;
}

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
  static auto fn = real<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
  note("picture");
  const int r = fn(window, rects, count);
  note("picture-handed-over");
  return r;
}
