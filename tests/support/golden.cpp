/*
 * Turns a screen of EGA colour numbers into a PNG and back, and compares a screen with a stored
 * one. matches_golden ties the two together: in update mode it encodes the screen over the golden
 * file, otherwise it decodes that file and compares colour numbers rather than file bytes. Both
 * directions share kEgaRgb, which the encoder writes as the palette and the decoder searches to
 * turn palette entries back into colour numbers.
 */
#include "support/golden.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "support/files.h"

namespace nixor::test {

namespace {

// The row number is the colour number a Screen holds, so the encoder can store colour numbers
// directly as palette indexes.
constexpr uint8_t kEgaRgb[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};
constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";

// PNG integers go high byte first: 640 becomes 00 00 02 80.
void put32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}
uint32_t get32(std::string_view s, std::size_t at) {
  uint32_t v = 0;
  // The cast keeps bytes from 0x80 up from being sign-extended over the higher bits.
  for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(s[at + i]);
  return v;
}

// The length counts the data alone while the CRC covers type and data, so those two are joined
// first.
void chunk(std::string& out, const char* type, std::string_view data) {
  put32(out, static_cast<uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + std::string(data);
  out += body;
  put32(out, static_cast<uint32_t>(
                 crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// Picks whichever of left, above and upper left lies nearest to a + b - c, ties going in that
// order. With 10, 20 and 12, p is 18, the distances are 8, 2 and 6, and b is returned.
int paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

}  // namespace

std::string encode_png(const Screen& screen, std::string_view comment) {
  std::string out(kSignature, 8);
  std::string ihdr;
  put32(ihdr, kScreenWidthPx);
  put32(ihdr, kScreenHeightPx);
  ihdr += std::string("\x04\x03\x00\x00\x00", 5);  // 4 bits, palette, deflate, filter 0, no interlace
  chunk(out, "IHDR", ihdr);
  chunk(out, "PLTE", std::string_view(reinterpret_cast<const char*>(kEgaRgb), sizeof kEgaRgb));
  chunk(out, "tEXt", "Comment" + std::string(1, '\0') + std::string(comment));
  // Each row: filter type 0, then two pixels a byte, the left one in the high half.
  std::string raw;
  for (int y = 0; y < kScreenHeightPx; ++y) {
    raw += '\0';
    const uint8_t* row = screen.data() + static_cast<std::size_t>(y) * kScreenWidthPx;
    // Colours 1 and 14 side by side become the byte 0x1E. Reading row[x + 1] relies on an even
    // width.
    for (int x = 0; x < kScreenWidthPx; x += 2)
      raw += static_cast<char>((row[x] & 15) << 4 | (row[x + 1] & 15));
  }
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), 9);
  // compress2 has set size to the bytes it used, so the rest of the worst-case buffer is cut off.
  packed.resize(size);
  chunk(out, "IDAT", packed);
  chunk(out, "IEND", "");
  return out;
}

std::optional<Screen> decode_png(std::string_view png) {
  if (png.size() < 8 || png.substr(0, 8) != std::string_view(kSignature, 8)) return std::nullopt;
  int depth = 0;
  std::vector<int> colour_of;  // palette entry -> EGA colour number
  std::string packed;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const uint32_t length = get32(png, at);
    // The loop condition guarantees 12 bytes for length, type and CRC, so this subtraction cannot
    // wrap around.
    if (length > png.size() - at - 12) return std::nullopt;
    const std::string_view type = png.substr(at + 4, 4), data = png.substr(at + 8, length);
    at += 12 + length;
    if (type == "IHDR") {
      if (length != 13 || get32(data, 0) != kScreenWidthPx || get32(data, 4) != kScreenHeightPx ||
          data[9] != 3 || data[10] != 0 || data[11] != 0 || data[12] != 0)
        return std::nullopt;
      depth = static_cast<uint8_t>(data[8]);
      if (depth != 1 && depth != 2 && depth != 4 && depth != 8) return std::nullopt;
    } else if (type == "PLTE") {
      for (std::size_t i = 0; i + 3 <= data.size(); i += 3) {
        // An entry that is no EGA colour stays -1 and fails the decode only if a pixel uses it.
        int colour = -1;
        for (int c = 0; c < 16; ++c)
          if (std::memcmp(data.data() + i, kEgaRgb[c], 3) == 0) colour = c;
        colour_of.push_back(colour);
      }
    } else if (type == "IDAT") {
      // The compressed stream may be split over several IDAT chunks and must be joined before it
      // is unpacked.
      packed += data;
    } else if (type == "IEND") {
      break;
    }
  }
  if (depth == 0 || colour_of.empty()) return std::nullopt;
  // Rounded up to whole bytes: at depth 4 a row of 640 pixels takes 320, and raw adds one per row
  // for the filter type.
  const std::size_t row_bytes = (static_cast<std::size_t>(kScreenWidthPx) * depth + 7) / 8;
  std::string raw((row_bytes + 1) * kScreenHeightPx, '\0');
  uLongf size = static_cast<uLongf>(raw.size());
  // Too much data makes uncompress fail and too little leaves size short, so only an exact fit
  // passes.
  if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                 static_cast<uLong>(packed.size())) != Z_OK ||
      size != raw.size())
    return std::nullopt;
  // Undo the row filters (a pixel is at most a byte here, so the byte to the left is the
  // "previous pixel" of the filters).
  std::vector<uint8_t> prev(row_bytes, 0), cur(row_bytes);
  Screen screen{};
  for (int y = 0; y < kScreenHeightPx; ++y) {
    const uint8_t* in = reinterpret_cast<const uint8_t*>(raw.data()) + y * (row_bytes + 1);
    const uint8_t filter = in[0];
    for (std::size_t i = 0; i < row_bytes; ++i) {
      // Neighbours left of the row or above the first one count as 0, which is why prev starts
      // zeroed.
      const int a = i > 0 ? cur[i - 1] : 0, b = prev[i], c = i > 0 ? prev[i - 1] : 0;
      int base = 0;
      switch (filter) {
        case 0: base = 0; break;
        case 1: base = a; break;
        case 2: base = b; break;
        case 3: base = (a + b) / 2; break;
        case 4: base = paeth(a, b, c); break;
        default: return std::nullopt;
      }
      // The sum wraps modulo 256, as the filters need: 200 + 100 gives 44.
      cur[i] = static_cast<uint8_t>(in[1 + i] + base);
    }
    for (int x = 0; x < kScreenWidthPx; ++x) {
      const int bit = x * depth;
      // Pixels fill a byte from its high bits down. At depth 4, pixel 3 starts at bit 12, so it is
      // byte 1 shifted by 8 - 4 - 4 = 0, the low half.
      const int index = cur[bit / 8] >> (8 - depth - bit % 8) & ((1 << depth) - 1);
      if (index >= static_cast<int>(colour_of.size()) || colour_of[index] < 0) return std::nullopt;
      screen[static_cast<std::size_t>(y) * kScreenWidthPx + x] = static_cast<uint8_t>(colour_of[index]);
    }
    // The finished row becomes the one above; the old one is fully overwritten next time round.
    std::swap(prev, cur);
  }
  return screen;
}

::testing::AssertionResult matches_golden(const Screen& screen, const std::string& name,
                                          std::string_view comment) {
  namespace fs = std::filesystem;
  const fs::path golden = fs::path(NIXOR_SOURCE_DIR) / "tests" / "e2e" / "golden" / (name + ".png");
  const char* update = std::getenv("NIXOR_UPDATE_GOLDEN");
  if (update != nullptr && std::string_view(update) == "1") {
    write_file(golden, encode_png(screen, comment));
    return ::testing::AssertionSuccess() << "wrote " << golden.string();
  }
  const std::optional<Screen> want = decode_png(read_file(golden));
  if (!want) {
    return ::testing::AssertionFailure()
           << golden.string() << " is missing or not a frame (make goldens writes it)";
  }
  int differing = 0, first = -1;
  for (int i = 0; i < kScreenPixels; ++i) {
    if (screen[i] == (*want)[i]) continue;
    // Kept as an index in row order: 1283 is reported as (3, 2).
    if (first < 0) first = i;
    ++differing;
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  const fs::path actual = fs::path(NIXOR_BINARY).parent_path() / "tests" / (name + ".actual.png");
  write_file(actual, encode_png(screen, comment));
  return ::testing::AssertionFailure()
         << differing << " pixels differ from " << golden.string() << ", the first at ("
         << first % kScreenWidthPx << ", " << first / kScreenWidthPx << "): colour "
         << int(screen[first]) << " instead of " << int((*want)[first]) << "; the frame shown is "
         << actual.string();
}

}  // namespace nixor::test
