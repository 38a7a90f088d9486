// The cost of one presented frame in a real window of the default size on a 1280 x 1024
// screen (1280 x 960), against the least a bare SDL2 program does to show the same frame:
// our presenter composites the pointer, scales the changed rectangles into the window
// surface and hands them over; the peer uploads a ready ARGB frame to its renderer's
// texture, scales and presents it. Both with every thread's CPU counted (the GPU peer's
// work is in Mesa's threads). Needs a display (DISPLAY, e.g. under Xvfb); without one both
// are skipped. bench/figures.sh runs them under Xvfb.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "backends/sdl/window_presenter.h"

namespace nixor {
namespace {

bool have_display(benchmark::State& state) {
  const char* d = std::getenv("DISPLAY");
  if (d != nullptr && *d != '\0') return true;
  state.SkipWithError("no DISPLAY");
  return false;
}

// Arg 0: the whole frame each time; arg 1: one 8 x 8 glyph cell and the pointer moved by a
// pixel, as a typed key or a mouse motion.
void BM_PresentOneFrame_Ours(benchmark::State& state) {
  if (!have_display(state)) return;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no video");
    return;
  }
  WindowPresenter::prefer_plain_surface();
  SDL_Window* window = SDL_CreateWindow("NIXOR Application", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        1280, 960, SDL_WINDOW_RESIZABLE);
  WindowPresenter presenter;
  presenter.attach(window, PixelAspect::ega_4_3);
  std::vector<uint8_t> frame(kScreenPixels);
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i % 16);
  static const uint16_t arrow[16] = {0x8000, 0xC000, 0xE000, 0xF000, 0xF800, 0xFC00, 0xFE00, 0xFF00,
                                     0xF800, 0xD800, 0x8C00, 0x0C00, 0x0600, 0x0600, 0, 0};
  PointerImage pointer{300, 100, 15, arrow};
  presenter.take(Frame{frame.data(), &pointer, nullptr});
  presenter.show(0);
  DirtyRegion cell;
  cell.add(100, 40, 108, 48);
  uint8_t colour = 0;
  for (auto _ : state) {
    frame[40 * kScreenWidthPx + 100] = ++colour & 15;
    pointer.left = static_cast<int16_t>(300 + (colour & 7));
    presenter.take(Frame{frame.data(), &pointer, state.range(0) == 0 ? nullptr : &cell});
    presenter.show(0);
  }
  presenter.detach();
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
// A fixed count: the iteration count the library would pick varies from repetition to
// repetition with the display server's pace, which its statistics do not allow.
BENCHMARK(BM_PresentOneFrame_Ours)->Arg(0)->Arg(1)->ArgName("cell")->Unit(benchmark::kMicrosecond)
    ->Iterations(300)->MeasureProcessCPUTime()->UseRealTime();

void BM_PresentOneFrame_MinimalSdl(benchmark::State& state) {
  if (!have_display(state)) return;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no video");
    return;
  }
  // The same window as the program's by default on a 1280 x 1024 screen.
  SDL_Window* window = SDL_CreateWindow("NIXOR Application", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, 1280, 960, SDL_WINDOW_RESIZABLE);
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
BENCHMARK(BM_PresentOneFrame_MinimalSdl)->Unit(benchmark::kMicrosecond)->Iterations(300)
    ->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
}  // namespace nixor
