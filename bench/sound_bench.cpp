// What the audio thread pays per callback: rendering one 1,024-frame buffer at 48 kHz
// (21.3 ms of sound) while a tone sounds, while silent, and for the whole of tune 0.
#include <benchmark/benchmark.h>

#include <vector>

#include "kit/tick_player.h"
#include "kit/tone_generator.h"
#include "kit/tune_text.h"

namespace {

constexpr int kRateHz = 48000;
constexpr std::size_t kFrames = 1024;

void BM_RenderSoundingBuffer(benchmark::State& state) {
  nixor::ToneGenerator gen;
  std::vector<int16_t> buffer(kFrames);
  const nixor::ToneSegment endless{static_cast<uint32_t>(state.range(0)), 1u << 30};
  gen.enqueue({&endless, 1});
  for (auto _ : state) {
    gen.render(buffer.data(), buffer.size(), kRateHz);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kFrames));
}
BENCHMARK(BM_RenderSoundingBuffer)->Arg(65)->Arg(523)->Arg(4000);

void BM_RenderSilentBuffer(benchmark::State& state) {
  nixor::ToneGenerator gen;
  std::vector<int16_t> buffer(kFrames);
  for (auto _ : state) {
    gen.render(buffer.data(), buffer.size(), kRateHz);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kFrames));
}
BENCHMARK(BM_RenderSilentBuffer);

// Parsing, scheduling and rendering tune 0 from its text to its last sample (0.44 s).
void BM_Tune0FromTextToSamples(benchmark::State& state) {
  std::vector<int16_t> buffer(kFrames);
  for (auto _ : state) {
    nixor::ToneGenerator gen;
    gen.enqueue(nixor::tick_schedule(nixor::parse_tune_text("T120 MB O3 C8 > C16").events));
    for (int i = 0; i < 21; ++i) gen.render(buffer.data(), buffer.size(), kRateHz);
    benchmark::DoNotOptimize(buffer.data());
  }
}
BENCHMARK(BM_Tune0FromTextToSamples);

}  // namespace
