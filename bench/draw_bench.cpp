// The cost of the drawing layer's work per frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/draw/draw_helpers.h"
#include "kit/graphics.h"
#include "backends/headless/headless_device.h"
#include "backends/sdl/frame_convert.h"

namespace nixor {
namespace {

struct Screen {
  Screen() {
    g.select_display_type(3);
    g.set_video_mode(1);
  }
  HeadlessDevice dev;
  Graphics g{dev};
};

void BM_FrameToTexturePixels(benchmark::State& state) {
  Screen s;
  std::vector<uint32_t> out(kScreenPixels);
  static const uint16_t arrow[16] = {0x8000, 0xC000, 0xE000, 0xF000, 0xF800, 0xFC00, 0xFE00, 0xFF00,
                                     0xF800, 0xD800, 0x8C00, 0x0C00, 0x0600, 0x0600, 0, 0};
  PointerImage pointer{300, 100, 15, arrow};
  for (auto _ : state) {
    convert_frame(s.g.pixels(), &pointer, out.data());
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_FrameToTexturePixels);

void BM_DrawText80Characters(benchmark::State& state) {
  Screen s;
  s.g.select_font(3, 1);
  const std::string text(80, 'W');
  for (auto _ : state) {
    s.g.move_to(4, 20);
    s.g.draw_text(text.c_str());
  }
}
BENCHMARK(BM_DrawText80Characters);

void BM_QuestionPanel495x300(benchmark::State& state) {
  Screen s;
  int16_t result = 0;
  for (auto _ : state) draw_bevel_panel(s.g, result, 0, 0, 494, 299, 4, 15, 8, 7, 0);
}
BENCHMARK(BM_QuestionPanel495x300);

void BM_SaveAndRestore640x320(benchmark::State& state) {
  Screen s;
  BufferDescriptor d;
  s.g.create_buffer(0, d, 3, 640, 320);
  for (auto _ : state) {
    s.g.screen_to_buffer(0, 0, 639, 319, 0, d, 0, 0);
    s.g.buffer_to_screen(d, 0, 0, 0, 0, 640, 320, 0);
  }
}
BENCHMARK(BM_SaveAndRestore640x320);

}  // namespace
}  // namespace nixor
