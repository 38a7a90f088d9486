// The PCX loader against files of other tools, with netpbm's pcxtoppm as the reference
// decoder, and against files that lie.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <span>
#include <vector>

#include <gtest/gtest.h>

#include "backends/headless/headless_device.h"
#include "host/title_file.h"
#include "kit/graphics.h"
#include "kit/pcx.h"
#include "support/files.h"
#include "support/posix/pcx_fixtures.h"
#include "support/temp_dir.h"

namespace nixor {
namespace {

namespace fs = std::filesystem;
using test::Picture;

// The kit status of a failed load, Status::ok for a load that made the buffer.
Status status_of(const Result<void>& loaded) {
  return loaded ? Status::ok : loaded.error().kit_status().value();
}

struct Decoded {
  Status result = Status::ok;
  BufferDescriptor desc;
};

Decoded decode(const std::vector<uint8_t>& bytes, HeadlessDevice& device) {
  Graphics gfx(device);
  Decoded d;
  d.result = decode_pcx(bytes, gfx, 0, d.desc, kEgaDisplayType);
  return d;
}

Decoded decode(const std::vector<uint8_t>& bytes) {
  HeadlessDevice device;
  return decode(bytes, device);
}

// Reports the first pixel that differs, which says more than a vector dump.
::testing::AssertionResult same_picture(const BufferDescriptor& desc, const Picture& ref) {
  if (desc.width() != ref.width || desc.height() != ref.height)
    return ::testing::AssertionFailure() << "size " << desc.width() << "x" << desc.height()
                                         << ", reference " << ref.width << "x" << ref.height;
  for (int y = 0; y < ref.height; ++y)
    for (int x = 0; x < ref.width; ++x) {
      const int got = desc.pixels[static_cast<std::size_t>(y) * ref.width + x];
      if (got != ref.at(x, y))
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << got
                                             << ", reference " << int(ref.at(x, y));
    }
  return ::testing::AssertionSuccess();
}

void put16(std::vector<uint8_t>& bytes, int offset, int value) {
  bytes[offset] = static_cast<uint8_t>(value & 0xFF);
  bytes[offset + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// A bare 128-byte header of a picture w x h, 1 bit per pixel.
std::vector<uint8_t> header(int w, int h, int planes, int line_bytes) {
  std::vector<uint8_t> bytes(kPcxHeaderBytes, 0);
  bytes[0] = 10;
  bytes[1] = 5;
  bytes[2] = 1;
  bytes[3] = 1;
  put16(bytes, 8, w - 1);
  put16(bytes, 10, h - 1);
  bytes[65] = static_cast<uint8_t>(planes);
  put16(bytes, 66, line_bytes);
  return bytes;
}

TEST(PcxLoader, DecodesEveryFileOfOtherToolsLikePcxtoppm) {
  NIXOR_PCX_FIXTURES(dir);
  int accepted = 0;
  for (const auto& c : test::pcx_cases(dir)) {
    if (!c.accepted) continue;
    SCOPED_TRACE(c.name);
    ++accepted;
    const Picture ref = test::read_pgm(dir / (c.name + ".ref.pgm"));
    Decoded d = decode(test::bytes_of(test::read_file(dir / (c.name + ".pcx"))));
    ASSERT_EQ(d.result, Status::ok);
    EXPECT_TRUE(d.desc.live);
    EXPECT_EQ(d.desc.max_x, ref.width - 1);
    EXPECT_EQ(d.desc.max_y, ref.height - 1);
    EXPECT_TRUE(same_picture(d.desc, ref));

    // The file operation reads the same picture from the file, in chunks.
    HeadlessDevice device;
    Graphics gfx(device);
    BufferDescriptor desc;
    const std::string file = (dir / (c.name + ".pcx")).string();
    ASSERT_TRUE(load_pcx_file(gfx, 0, file.c_str(), desc, kEgaDisplayType));
    EXPECT_TRUE(same_picture(desc, ref));
  }
  EXPECT_GE(accepted, 17);
}

TEST(PcxLoader, RefusesEightBitTwentyFourBitAndPackedFilesWithoutAllocating) {
  NIXOR_PCX_FIXTURES(dir);
  int refused = 0;
  for (const auto& c : test::pcx_cases(dir)) {
    if (c.accepted) continue;
    SCOPED_TRACE(c.name);
    ++refused;
    HeadlessDevice device;
    Decoded d = decode(test::bytes_of(test::read_file(dir / (c.name + ".pcx"))), device);
    EXPECT_EQ(d.result, Status::pcx_unsupported);
    EXPECT_FALSE(d.desc.live);
    EXPECT_EQ(device.allocations(), 0);
  }
  EXPECT_EQ(refused, 5);
}

TEST(PcxLoader, RefusesHeadersThatLie) {
  NIXOR_PCX_FIXTURES(dir);
  const std::vector<uint8_t> good = test::bytes_of(test::read_file(dir / "odd_13x7_p4.pcx"));
  struct Case {
    const char* what;
    void (*patch)(std::vector<uint8_t>&);
    Status expected;
  };
  const Case cases[] = {
      {"empty file", [](std::vector<uint8_t>& b) { b.clear(); }, Status::pcx_short_header},
      {"127 bytes", [](std::vector<uint8_t>& b) { b.resize(127); }, Status::pcx_short_header},
      {"first byte 11", [](std::vector<uint8_t>& b) { b[0] = 11; }, Status::pcx_not_pcx},
      {"first byte 0", [](std::vector<uint8_t>& b) { b[0] = 0; }, Status::pcx_not_pcx},
      {"2 bits per pixel", [](std::vector<uint8_t>& b) { b[3] = 2; }, Status::pcx_unsupported},
      {"8 bits per pixel", [](std::vector<uint8_t>& b) { b[3] = 8; }, Status::pcx_unsupported},
      {"0 planes", [](std::vector<uint8_t>& b) { b[65] = 0; }, Status::pcx_bad_header},
      {"5 planes", [](std::vector<uint8_t>& b) { b[65] = 5; }, Status::pcx_unsupported},
      {"Xmax < Xmin", [](std::vector<uint8_t>& b) { put16(b, 4, 13); }, Status::pcx_bad_header},
      {"Ymax < Ymin", [](std::vector<uint8_t>& b) { put16(b, 6, 7); }, Status::pcx_bad_header},
      // 4000 x 600 needs 500 x 4 x 600 = 1,200,000 bytes of store.
      {"buffer of 1 MiB or more",
       [](std::vector<uint8_t>& b) { put16(b, 8, 3999); put16(b, 10, 599); }, Status::no_memory},
      // 4 x 80 x 3277 = 1,048,640 bytes: just over; 3276 rows (1,048,320 bytes) still fit.
      {"640 x 3277", [](std::vector<uint8_t>& b) { put16(b, 8, 639); put16(b, 10, 3276); },
       Status::no_memory},
      {"65536 wide", [](std::vector<uint8_t>& b) { put16(b, 8, 65535); put16(b, 10, 0); },
       Status::no_memory},
      {"40000 wide, 1 high", [](std::vector<uint8_t>& b) { put16(b, 8, 39999); put16(b, 10, 0); },
       Status::no_memory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = good;
    c.patch(bytes);
    HeadlessDevice device;
    Decoded d = decode(bytes, device);
    EXPECT_EQ(d.result, c.expected);
    EXPECT_FALSE(d.desc.live);
    EXPECT_TRUE(d.desc.pixels.empty());
  }
}

TEST(PcxLoader, PassesBufferRefusalsOnAndKeepsNothing) {
  NIXOR_PCX_FIXTURES(dir);
  const std::vector<uint8_t> bytes = test::bytes_of(test::read_file(dir / "design_640x350_p4.pcx"));
  {
    HeadlessDevice device;
    device.fail_allocation(1);
    Decoded d = decode(bytes, device);
    EXPECT_EQ(d.result, Status::no_memory);
    EXPECT_FALSE(d.desc.live);
  }
  {
    HeadlessDevice device;
    Graphics gfx(device);
    BufferDescriptor desc;
    EXPECT_EQ(decode_pcx(bytes, gfx, 1, desc, kEgaDisplayType), Status::bad_memory_kind);
    EXPECT_EQ(decode_pcx(bytes, gfx, 0, desc, 6), Status::no_memory);
    EXPECT_FALSE(desc.live);
  }
  {
    // 640 x 3276 is the tallest 640-wide picture below 1 MiB of store; its data is missing,
    // so it is black, and the load still succeeds.
    std::vector<uint8_t> tall = header(640, 3276, 4, 80);
    Decoded d = decode(tall);
    ASSERT_EQ(d.result, Status::ok);
    EXPECT_EQ(d.desc.height(), 3276);
    EXPECT_TRUE(std::all_of(d.desc.pixels.begin(), d.desc.pixels.end(), [](uint8_t v) { return v == 0; }));
  }
}

TEST(PcxLoader, FileCutAnywhereLeavesTheRestBlackWithoutError) {
  NIXOR_PCX_FIXTURES(dir);
  const std::vector<uint8_t> full = test::bytes_of(test::read_file(dir / "design_640x350_p4.pcx"));
  const Picture ref = test::read_pgm(dir / "design_640x350_p4.ref.pgm");
  std::vector<std::size_t> cuts = {128, 129, 130, 131, full.size() - 1, full.size()};
  for (std::size_t n = 128; n < full.size(); n += 331) cuts.push_back(n);
  std::sort(cuts.begin(), cuts.end());
  int last_complete_rows = 0;
  for (std::size_t n : cuts) {
    SCOPED_TRACE("cut at " + std::to_string(n));
    Decoded d = decode(std::vector<uint8_t>(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n)));
    ASSERT_EQ(d.result, Status::ok);
    ASSERT_EQ(d.desc.width(), 640);
    ASSERT_EQ(d.desc.height(), 350);
    // Rows before the cut are whole; in the row of the cut each pixel has at most the plane
    // bits of the reference (the planes after the cut are 0); the rows after it are black.
    int y = 0;
    auto row_is = [&](int row, auto pred) {
      for (int x = 0; x < 640; ++x)
        if (!pred(d.desc.at(x, row), ref.at(x, row))) return false;
      return true;
    };
    while (y < 350 && row_is(y, [](uint8_t a, uint8_t b) { return a == b; })) ++y;
    const int complete = y;
    if (y < 350) {
      EXPECT_TRUE(row_is(y, [](uint8_t a, uint8_t b) { return (a & ~b) == 0; })) << "row " << y;
      for (++y; y < 350; ++y) ASSERT_TRUE(row_is(y, [](uint8_t a, uint8_t) { return a == 0; })) << "row " << y;
    }
    EXPECT_GE(complete, last_complete_rows);
    last_complete_rows = complete;
  }
  EXPECT_EQ(last_complete_rows, 350);
}

TEST(PcxLoader, ShortLinesLeaveTheMissingBytesZero) {
  // 16 pixels wide needs 2 bytes a plane line, but the header says 1: each line brings one
  // byte, the second stays 0. One plane, so the pixels are 0 or 1.
  std::vector<uint8_t> bytes = header(16, 2, 1, 1);
  bytes.insert(bytes.end(), {0xA0, 0x05});
  Decoded d = decode(bytes);
  ASSERT_EQ(d.result, Status::ok);
  const std::vector<uint8_t> expected = {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                         0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(d.desc.pixels, expected);

  // No bytes a line at all: nothing is read, the picture is black.
  std::vector<uint8_t> none = header(9, 3, 4, 0);
  none.insert(none.end(), {0xC5, 0xFF, 0x12});
  Decoded z = decode(none);
  ASSERT_EQ(z.result, Status::ok);
  EXPECT_EQ(z.desc.pixels, std::vector<uint8_t>(27, 0));
}

TEST(PcxLoader, RunsCrossPlaneAndScanLinesAndBitsPastTheWidthAreIgnored) {
  // 3 x 2 pixels, 2 planes, 1 byte a line: one run of four 0xFF bytes covers both plane lines
  // of both scan lines; all six pixels are colour 3 whatever the five bits past the width.
  std::vector<uint8_t> bytes = header(3, 2, 2, 1);
  bytes.insert(bytes.end(), {0xC4, 0xFF});
  Decoded d = decode(bytes);
  ASSERT_EQ(d.result, Status::ok);
  EXPECT_EQ(d.desc.pixels, std::vector<uint8_t>(6, 3));

  // A literal 0xC0 and above must come as a run of one; a run of length 0 stands for nothing.
  std::vector<uint8_t> lit = header(8, 1, 4, 1);
  lit.insert(lit.end(), {0xC0, 0x55, 0xC1, 0xC0, 0x3F, 0xC1, 0xFF, 0x00});
  Decoded e = decode(lit);
  ASSERT_EQ(e.result, Status::ok);
  // plane 0 = 0xC0, plane 1 = 0x3F, plane 2 = 0xFF, plane 3 = 0x00
  EXPECT_EQ(e.desc.pixels, (std::vector<uint8_t>{5, 5, 6, 6, 6, 6, 6, 6}));
}

// Serves a file in chunks of `chunk` bytes, then endless garbage, and counts what it gave.
class EndlessSource final : public PcxSource {
 public:
  EndlessSource(std::vector<uint8_t> file, std::size_t chunk) : file_(std::move(file)), chunk_(chunk) {
    garbage_.assign(chunk, 0xC1);
  }
  std::span<const uint8_t> next_chunk() override {
    served_ += chunk_;
    if (pos_ < file_.size()) {
      const std::size_t n = std::min(chunk_, file_.size() - pos_);
      pos_ += n;
      return {file_.data() + pos_ - n, n};
    }
    return garbage_;
  }
  std::size_t served() const { return served_; }

 private:
  std::vector<uint8_t> file_, garbage_;
  std::size_t chunk_;
  std::size_t pos_ = 0;
  std::size_t served_ = 0;
};

TEST(PcxLoader, StopsReadingAfterTheLastScanLine) {
  NIXOR_PCX_FIXTURES(dir);
  const std::vector<uint8_t> file = test::bytes_of(test::read_file(dir / "design_640x350_p4.pcx"));
  const Picture ref = test::read_pgm(dir / "design_640x350_p4.ref.pgm");
  for (std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
    SCOPED_TRACE("chunks of " + std::to_string(chunk));
    EndlessSource source(file, chunk);
    HeadlessDevice device;
    Graphics gfx(device);
    BufferDescriptor desc;
    ASSERT_EQ(decode_pcx(source, gfx, 0, desc, kEgaDisplayType), Status::ok);
    EXPECT_TRUE(same_picture(desc, ref));
    EXPECT_LE(source.served(), file.size() + chunk);
  }
}

TEST(PcxLoader, OpensOnlyRegularFilesAndNeverBlocks) {
  test::TempDir cwd;
  HeadlessDevice device;
  Graphics gfx(device);
  BufferDescriptor desc;
  EXPECT_EQ(status_of(load_pcx_file(gfx, 0, "NIXORAPP.OVL", desc, kEgaDisplayType)), Status::pcx_cannot_open);
  EXPECT_EQ(status_of(load_pcx_file(gfx, 0, nullptr, desc, kEgaDisplayType)), Status::pcx_cannot_open);

  fs::create_directory("NIXORAPP.OVL");
  EXPECT_EQ(status_of(load_pcx_file(gfx, 0, "NIXORAPP.OVL", desc, kEgaDisplayType)), Status::pcx_not_regular);
  fs::remove("NIXORAPP.OVL");

  // A FIFO with no writer: a blocking open would wait for ever.
  ASSERT_EQ(::mkfifo("NIXORAPP.OVL", 0644), 0);
  EXPECT_EQ(status_of(load_pcx_file(gfx, 0, "NIXORAPP.OVL", desc, kEgaDisplayType)), Status::pcx_not_regular);
  fs::remove("NIXORAPP.OVL");

  fs::create_symlink("/dev/zero", "NIXORAPP.OVL");
  EXPECT_EQ(status_of(load_pcx_file(gfx, 0, "NIXORAPP.OVL", desc, kEgaDisplayType)), Status::pcx_not_regular);
  fs::remove("NIXORAPP.OVL");

  // A dangling link is no file.
  fs::create_symlink("nowhere.pcx", "NIXORAPP.OVL");
  EXPECT_EQ(status_of(load_pcx_file(gfx, 0, "NIXORAPP.OVL", desc, kEgaDisplayType)), Status::pcx_cannot_open);
  EXPECT_FALSE(desc.live);
  EXPECT_EQ(device.allocations(), 0);
}

// A header that asks for far more padding than the picture shows (8 x 32,767 pixels, plane
// lines of 65,535 bytes: 8.6 GB to decode): the loader asks to go on after each MiB of
// decoded lines, stops at once on a no, and keeps nothing.
TEST(PcxLoader, StopsWhenAskedDuringALongDecodingAndKeepsNothing) {
  class Padding final : public PcxSource {
   public:
    explicit Padding(std::vector<uint8_t> header) : header_(std::move(header)), zeros_(1 << 16, 0) {}
    std::span<const uint8_t> next_chunk() override {
      if (!header_sent_) {
        header_sent_ = true;
        return header_;
      }
      return zeros_;  // literal zero bytes, without end
    }
    bool keep_going() override { return ++asked_ < 3; }
    int asked_ = 0;

   private:
    std::vector<uint8_t> header_;
    std::vector<uint8_t> zeros_;
    bool header_sent_ = false;
  };
  Padding source(header(8, 32767, 4, 65535));
  HeadlessDevice device;
  Graphics gfx(device);
  BufferDescriptor desc;
  EXPECT_EQ(decode_pcx(source, gfx, 0, desc, kEgaDisplayType), Status::pcx_stopped);
  EXPECT_EQ(source.asked_, 3);
  EXPECT_FALSE(desc.live);
}

}  // namespace
}  // namespace nixor
