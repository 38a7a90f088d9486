// Loaded with LD_PRELOAD into the program or its peer by bench/startup_memory.py: notes the
// monotonic time of every SDL_RenderPresent in the file named by PRESENT_PROBE_FILE, so that
// start-up can be measured to the presented frame itself instead of to the end of the
// process, whose shutdown (closing the sound device, for one) is no part of start-up.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  using Fn = void (*)(SDL_Renderer*);
  static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  if (real != nullptr) real(renderer);
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  if (const char* path = std::getenv("PRESENT_PROBE_FILE")) {
    if (FILE* f = std::fopen(path, "a")) {
      std::fprintf(f, "%lld\n", static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
      std::fclose(f);
    }
  }
}
