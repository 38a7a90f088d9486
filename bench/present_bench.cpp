// The cost of one presented frame in a real window, against the least an SDL2 program does
// to show the same frame: our device converts the 640 x 350 colour numbers (and the pointer)
// to texture pixels, uploads, scales and presents; the peer uploads a ready ARGB frame and
// presents it. Needs a display (DISPLAY, e.g. under Xvfb); without one both are skipped.
// bench/figures.sh runs them under Xvfb.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "backends/sdl/sdl_device.h"

namespace nixor {
namespace {

bool have_display(benchmark::State& state) {
  const char* d = std::getenv("DISPLAY");
  if (d != nullptr && *d != '\0') return true;
  state.SkipWithError("no DISPLAY");
  return false;
}

void BM_PresentOneFrame_Ours(benchmark::State& state) {
  if (!have_display(state)) return;
  ScreenOptions options;
  options.scale = 1;
  SdlDevice device(options);
  if (!device.open_screen()) {
    state.SkipWithError("no window");
    return;
  }
  std::vector<uint8_t> frame(kScreenPixels);
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i % 16);
  static const uint16_t arrow[16] = {0x8000, 0xC000, 0xE000, 0xF000, 0xF800, 0xFC00, 0xFE00, 0xFF00,
                                     0xF800, 0xD800, 0x8C00, 0x0C00, 0x0600, 0x0600, 0, 0};
  const PointerImage pointer{300, 100, 15, arrow};
  const Frame shown{frame.data(), &pointer};
  for (auto _ : state) device.present(shown);
  device.close_screen();
}
// A fixed count: the iteration count the library would pick varies from repetition to
// repetition with the display server's pace, which its statistics do not allow.
BENCHMARK(BM_PresentOneFrame_Ours)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_PresentOneFrame_MinimalSdl(benchmark::State& state) {
  if (!have_display(state)) return;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no video");
    return;
  }
  // The same window as the program's at --scale=1: 640 x 480, the 4:3 picture.
  SDL_Window* window = SDL_CreateWindow("NIXOR Application", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, 640, 480, SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, 640, 350);
  std::vector<uint32_t> frame(640 * 350);
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u);
  for (auto _ : state) {
    SDL_UpdateTexture(texture, nullptr, frame.data(), 640 * 4);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_PresentOneFrame_MinimalSdl)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
}  // namespace nixor
