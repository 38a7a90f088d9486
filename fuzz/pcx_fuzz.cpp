// libFuzzer target for the PCX loader: any bytes, decoded whole and in chunks of a size the
// input chooses. Both decodings must agree, and a success must leave a buffer of the
// header's size holding colour numbers only; ASan and UBSan watch every access.
#include <cstdlib>
#include <span>
#include <vector>

#include "backends/headless/headless_device.h"
#include "kit/graphics.h"
#include "kit/pcx.h"

namespace {

class ChunkSource final : public nixor::PcxSource {
 public:
  ChunkSource(std::span<const uint8_t> bytes, std::size_t chunk) : bytes_(bytes), chunk_(chunk) {}
  std::span<const uint8_t> next_chunk() override {
    const std::size_t n = std::min(chunk_, bytes_.size());
    std::span<const uint8_t> out = bytes_.first(n);
    bytes_ = bytes_.subspan(n);
    return out;
  }

 private:
  std::span<const uint8_t> bytes_;
  std::size_t chunk_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // The tests' device, made once: nothing is ever shown, and its frame is large to clear.
  static nixor::HeadlessDevice device;
  nixor::Graphics gfx(device);
  const std::span<const uint8_t> file(data, size);

  nixor::BufferDescriptor whole;
  const nixor::Status a = nixor::decode_pcx(file, gfx, 0, whole, nixor::kEgaDisplayType);

  // The chunk size comes from a header byte the loader never looks at (the reserved byte).
  const std::size_t chunk = size > 64 ? 1 + data[64] % 61 : 1;
  ChunkSource source(file, chunk);
  nixor::BufferDescriptor chunked;
  const nixor::Status b = nixor::decode_pcx(source, gfx, 0, chunked, nixor::kEgaDisplayType);

  if (a != b) std::abort();
  if (a != nixor::Status::ok) {
    if (whole.live || chunked.live) std::abort();
    return 0;
  }
  const long w = (data[8] | data[9] << 8) - (data[4] | data[5] << 8) + 1;
  const long h = (data[10] | data[11] << 8) - (data[6] | data[7] << 8) + 1;
  if (!whole.live || whole.width() != w || whole.height() != h) std::abort();
  if (whole.pixels != chunked.pixels) std::abort();
  const uint8_t limit = static_cast<uint8_t>(1u << data[65]);
  for (uint8_t v : whole.pixels)
    if (v >= limit) std::abort();
  gfx.free_buffer(whole);
  gfx.free_buffer(chunked);
  return 0;
}
