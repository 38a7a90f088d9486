// The cost of the drawing layer's work per frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/draw/draw_helpers.h"
#include "kit/graphics.h"
#include "backends/headless/headless_device.h"
#include "backends/present/sharp_scaler.h"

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

// The whole screen scaled into a window of the default size on a 1280 x 1024 screen
// (1280 x 960, 4:3: rows doubled, then blended), as after a resize; and one glyph cell.
void BM_ScaleWholeScreen1280x960(benchmark::State& state) {
  Screen s;
  SharpScaler scaler;
  scaler.set_layout(1280, 960, PixelAspect::ega_4_3);
  std::vector<uint32_t> out(1280 * 960);
  uint32_t palette[16];
  for (int i = 0; i < 16; ++i) palette[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x111111);
  const PixelRect whole{0, 0, kScreenWidthPx, kScreenHeightPx}, cell{100, 40, 8, 8};
  const PixelRect r = state.range(0) == 0 ? whole : cell;
  for (auto _ : state) {
    scaler.draw(s.g.pixels(), r, palette, out.data(), 1280 * 4);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ScaleWholeScreen1280x960)->Arg(0)->Arg(1)->ArgName("cell");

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
