// Decoding the 640 x 350 four-plane title picture: our loader against SDL2_image's PCX
// loader on the same bytes. Both produce one byte per pixel (SDL2_image an 8-bit indexed
// surface), and the setup checks that they agree before any timing.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include <benchmark/benchmark.h>

#include "kit/graphics.h"
#include "backends/headless/headless_device.h"
#include "kit/pcx.h"

namespace {

const std::vector<uint8_t>& title_bytes() {
  static const std::vector<uint8_t> bytes = [] {
    std::ifstream in(NIXOR_SOURCE_DIR "/assets/NIXORAPP.OVL", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  return bytes;
}

SDL_Surface* sdl_image_decode(const std::vector<uint8_t>& bytes) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  return IMG_LoadPCX_RW(rw);  // does not close rw
}

// True when SDL2_image reads the same colour numbers as we do.
bool decoders_agree(const std::vector<uint8_t>& bytes) {
  nixor::HeadlessDevice device;
  nixor::Graphics gfx(device);
  nixor::BufferDescriptor desc;
  if (nixor::decode_pcx(bytes, gfx, 0, desc, nixor::kEgaDisplayType) != nixor::Status::ok) return false;
  SDL_Surface* s = sdl_image_decode(bytes);
  if (s == nullptr) return false;
  bool same = s->w == desc.width() && s->h == desc.height() && s->format->BytesPerPixel == 1;
  for (int y = 0; same && y < s->h; ++y)
    same = std::memcmp(static_cast<const uint8_t*>(s->pixels) + y * s->pitch,
                       desc.pixels.data() + y * desc.width(), desc.width()) == 0;
  SDL_FreeSurface(s);
  return same;
}

void BM_PcxTitle_Ours(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = title_bytes();
  if (bytes.empty()) return state.SkipWithError("assets/NIXORAPP.OVL is missing");
  nixor::HeadlessDevice device;
  nixor::Graphics gfx(device);
  for (auto _ : state) {
    nixor::BufferDescriptor desc;
    const nixor::Status r = nixor::decode_pcx(bytes, gfx, 0, desc, nixor::kEgaDisplayType);
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(desc.pixels.data());
    gfx.free_buffer(desc);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 640 * 350);
}
BENCHMARK(BM_PcxTitle_Ours);

void BM_PcxTitle_SdlImage(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = title_bytes();
  if (bytes.empty()) return state.SkipWithError("assets/NIXORAPP.OVL is missing");
  if (!decoders_agree(bytes)) return state.SkipWithError("SDL2_image decodes the picture differently");
  for (auto _ : state) {
    SDL_Surface* s = sdl_image_decode(bytes);
    benchmark::DoNotOptimize(s);
    SDL_FreeSurface(s);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 640 * 350);
}
BENCHMARK(BM_PcxTitle_SdlImage);

}  // namespace
