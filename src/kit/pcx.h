#pragma once
// The kit's PCX loader: one picture of 1 bit per pixel in 1 to 4 planes, decoded into a new
// off-screen buffer of the picture's size, one colour number per pixel. The colour number of
// a pixel is its plane bits, plane 0 the lowest; planes the file lacks are 0. The palette in
// the header is never looked at: pixel value n shows in colour n of the EGA palette.
//
// What a file that lies is made to mean (nothing is ever read or written outside the file's
// bytes and the buffer, whatever its header says):
// - zero planes, or a window with Xmax < Xmin or Ymax < Ymin: refused (pcx_bad_header);
// - a bytes-per-line field smaller than ceil(width / 8): the bytes the lines lack are 0;
// - a picture whose buffer the kit cannot make (1 MiB of store or more, or a side longer than
//   a buffer descriptor's signed 16-bit coordinates can hold): refused with -26, like any
//   such buffer;
// - data that ends before the last scan line: the rest of the picture is 0 (black), and the
//   load still succeeds.
#include <cstddef>
#include <cstdint>
#include <span>

#include "kit/graphics.h"
#include "kit/status.h"

namespace nixor {

// The loader fails with the pcx_ codes of the kit's status vocabulary (kit/status.h) or with
// those of create_buffer (-24, -26, -6).
inline constexpr std::size_t kPcxHeaderBytes = 128;

// Where the loader's bytes come from: chunk after chunk, an empty span at the end. A source
// that fails sets failed(); the load then fails with pcx_read_failed.
class PcxSource {
 public:
  virtual ~PcxSource() = default;
  virtual std::span<const uint8_t> next_chunk() = 0;
  virtual bool failed() const { return false; }
  // Asked now and then while a picture decodes (after each kPcxCheckEveryBytes of decoded
  // plane lines, padding included): false stops the load with pcx_stopped. A header may ask
  // for gigabytes of padding that a small picture never shows; a program asked to end must
  // not wait for them.
  virtual bool keep_going() { return true; }
};
inline constexpr std::size_t kPcxCheckEveryBytes = std::size_t{1} << 20;

// Decodes the picture coming from `source` into a buffer made by
// gfx.create_buffer(memory_kind, desc, display_type, width, height). Stops pulling chunks
// once the last scan line is decoded. Status::ok when the buffer holds the picture (the kit
// operation that loads a PCX file then answers with the display type of the buffer); any
// other Status says why not, and then no buffer remains allocated.
Status decode_pcx(PcxSource& source, Graphics& gfx, int16_t memory_kind, BufferDescriptor& desc,
                  int16_t display_type);

// The same over a whole file's bytes in memory.
Status decode_pcx(std::span<const uint8_t> file, Graphics& gfx, int16_t memory_kind,
                  BufferDescriptor& desc, int16_t display_type);

}  // namespace nixor
