#include "kit/pcx.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <vector>

namespace nixor {
namespace {

constexpr uint8_t kManufacturer = 10;
// A buffer descriptor holds the last column and row as signed 16-bit numbers.
constexpr long kMaxSidePx = 32767;

uint16_t le16(const uint8_t* h, int offset) {
  return static_cast<uint16_t>(h[offset] | (h[offset + 1] << 8));
}

// kSpread[b] holds the eight bits of b, most significant first, one per byte lane of a
// 64-bit word in memory order, each lane 0 or 1. OR-ing the four planes' words shifted by
// their plane number gives eight colour numbers at once; no lane ever carries into the next.
constexpr std::array<uint64_t, 256> make_spread() {
  std::array<uint64_t, 256> table{};
  for (int b = 0; b < 256; ++b) {
    std::array<uint8_t, 8> lanes{};
    for (int k = 0; k < 8; ++k) lanes[k] = static_cast<uint8_t>((b >> (7 - k)) & 1);
#ifdef __cpp_lib_bit_cast
    table[b] = std::bit_cast<uint64_t>(lanes);
#else
    // The C++ library of the WebAssembly build (emscripten 3.1.6) has no std::bit_cast yet;
    // its compiler has the builtin that std::bit_cast is made of.
    table[b] = __builtin_bit_cast(uint64_t, lanes);
#endif
  }
  return table;
}
constexpr std::array<uint64_t, 256> kSpread = make_spread();

class SpanSource final : public PcxSource {
 public:
  explicit SpanSource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  std::span<const uint8_t> next_chunk() override {
    std::span<const uint8_t> out = bytes_;
    bytes_ = {};
    return out;
  }

 private:
  std::span<const uint8_t> bytes_;
};

// The bytes of the source one at a time, pulling the next chunk when one is used up.
class Reader {
 public:
  explicit Reader(PcxSource& source) : source_(source) {}
  // False at the end of the data.
  bool next(uint8_t& byte) {
    if (pos_ == end_ && !refill()) return false;
    byte = *pos_++;
    return true;
  }

 private:
  bool refill() {
    while (!ended_) {
      std::span<const uint8_t> chunk = source_.next_chunk();
      if (chunk.empty()) {
        ended_ = true;
        break;
      }
      pos_ = chunk.data();
      end_ = pos_ + chunk.size();
      return true;
    }
    return false;
  }

  PcxSource& source_;
  const uint8_t* pos_ = nullptr;
  const uint8_t* end_ = nullptr;
  bool ended_ = false;
};

// The run-length decoding of the PCX standard: a byte with both top bits set repeats the
// next byte (its low six bits times, 0 included); any other byte stands for itself. The run
// state lives across plane lines and scan lines, since a run may cross either.
class RunDecoder {
 public:
  explicit RunDecoder(Reader& reader) : reader_(reader) {}

  // Decodes one plane line of `line_bytes` bytes and keeps the first `stored` of them in
  // `line`. When the data ends first, the rest of the stored part is zeroed and false is
  // returned.
  bool plane_line(uint8_t* line, int line_bytes, int stored) {
    int filled = 0;
    while (filled < line_bytes) {
      if (run_left_ == 0) {
        uint8_t c;
        if (!reader_.next(c)) break;
        if ((c & 0xC0) != 0xC0) {
          if (filled < stored) line[filled] = c;
          ++filled;
          continue;
        }
        if (!reader_.next(run_value_)) break;
        run_left_ = c & 0x3F;
        continue;
      }
      const int n = std::min(run_left_, line_bytes - filled);
      if (filled < stored) std::memset(line + filled, run_value_, std::min(n, stored - filled));
      filled += n;
      run_left_ -= n;
    }
    if (filled >= line_bytes) return true;
    if (filled < stored) std::memset(line + filled, 0, stored - filled);
    return false;
  }

 private:
  Reader& reader_;
  int run_left_ = 0;
  uint8_t run_value_ = 0;
};

// Turns the four plane lines of one scan line into `width` colour numbers.
void combine_row(const uint8_t* lines, int stored, int width, uint8_t* out) {
  const uint8_t* p0 = lines;
  const uint8_t* p1 = lines + stored;
  const uint8_t* p2 = lines + 2 * stored;
  const uint8_t* p3 = lines + 3 * stored;
  const int whole = width / 8;
  for (int i = 0; i < whole; ++i) {
    const uint64_t v = kSpread[p0[i]] | (kSpread[p1[i]] << 1) | (kSpread[p2[i]] << 2) |
                       (kSpread[p3[i]] << 3);
    std::memcpy(out + 8 * i, &v, 8);
  }
  if (const int rest = width % 8; rest != 0) {
    const uint64_t v = kSpread[p0[whole]] | (kSpread[p1[whole]] << 1) |
                       (kSpread[p2[whole]] << 2) | (kSpread[p3[whole]] << 3);
    std::memcpy(out + 8 * whole, &v, rest);
  }
}

}  // namespace

Status decode_pcx(PcxSource& source, Graphics& gfx, int16_t memory_kind, BufferDescriptor& desc,
                  int16_t display_type) {
  Reader reader(source);
  std::array<uint8_t, kPcxHeaderBytes> h{};
  for (std::size_t i = 0; i < h.size(); ++i) {
    if (!reader.next(h[i])) {
      return source.failed() ? Status::pcx_read_failed : Status::pcx_short_header;
    }
  }
  if (h[0] != kManufacturer) return Status::pcx_not_pcx;
  const int bits_per_pixel = h[3];
  const int planes = h[65];
  if (bits_per_pixel != 1 || planes > 4) return Status::pcx_unsupported;
  if (planes == 0) return Status::pcx_bad_header;
  const long x_min = le16(h.data(), 4), y_min = le16(h.data(), 6);
  const long x_max = le16(h.data(), 8), y_max = le16(h.data(), 10);
  if (x_max < x_min || y_max < y_min) return Status::pcx_bad_header;
  const long width = x_max - x_min + 1;
  const long height = y_max - y_min + 1;
  if (width > kMaxSidePx || height > kMaxSidePx) return Status::no_memory;
  const int line_bytes = le16(h.data(), 66);

  const Status made = gfx.create_buffer(memory_kind, desc, display_type,
                                        static_cast<int16_t>(width), static_cast<int16_t>(height));
  if (made != Status::ok) return made;
  const std::size_t pixel_count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (desc.pixels.size() != pixel_count) {
    gfx.free_buffer(desc);
    return Status::no_memory;
  }

  const int w = static_cast<int>(width);
  const int stored = (w + 7) / 8;
  // Four plane lines, zero where the file has fewer planes or shorter lines.
  std::vector<uint8_t> lines(4 * static_cast<std::size_t>(stored), 0);
  RunDecoder runs(reader);
  std::size_t decoded_since_check = 0;
  for (long y = 0; y < height; ++y) {
    decoded_since_check += static_cast<std::size_t>(planes) * static_cast<std::size_t>(line_bytes);
    if (decoded_since_check >= kPcxCheckEveryBytes) {
      decoded_since_check = 0;
      if (!source.keep_going()) {
        gfx.free_buffer(desc);
        return Status::pcx_stopped;
      }
    }
    uint8_t* out = desc.pixels.data() + static_cast<std::size_t>(y) * w;
    for (int p = 0; p < planes; ++p) {
      if (runs.plane_line(lines.data() + p * stored, line_bytes, stored)) continue;
      // The data ended inside this scan line: what was decoded of it stays, the rest of the
      // picture is black.
      if (source.failed()) {
        gfx.free_buffer(desc);
        return Status::pcx_read_failed;
      }
      std::fill(lines.begin() + (p + 1) * stored, lines.end(), uint8_t{0});
      combine_row(lines.data(), stored, w, out);
      std::fill(out + w, desc.pixels.data() + pixel_count, uint8_t{0});
      return Status::ok;
    }
    combine_row(lines.data(), stored, w, out);
  }
  return Status::ok;
}

Status decode_pcx(std::span<const uint8_t> file, Graphics& gfx, int16_t memory_kind,
                  BufferDescriptor& desc, int16_t display_type) {
  SpanSource source(file);
  return decode_pcx(source, gfx, memory_kind, desc, display_type);
}

}  // namespace nixor
