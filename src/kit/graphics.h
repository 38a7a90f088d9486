#pragma once
// The screen half of the graphics-kit stand-in: display types and video modes, the one
// global drawing state, the drawing operations and off-screen buffers. The program owns a
// 640 x 350 array of colour numbers; only the screen service turns it into colours and
// shows it.
#include <array>
#include <cstdint>
#include <vector>

#include "kit/device.h"
#include "kit/status.h"

namespace nixor {

// The display type the program is drawn for: EGA 640 x 350, 16 colours.
inline constexpr int16_t kEgaDisplayType = 3;

struct DisplayInfo {
  const char* name = "";     // "EGA 640x350x16" for type 3
  int16_t bios_mode = 0;     // 0x10 for type 3
  int16_t width_px = 0;
  int16_t height_px = 0;
  int16_t colors = 0;
  int16_t planes = 0;
  int16_t bytes_per_plane_row = 0;
};

// The drawing state with its values at start. The last five fields are settings the
// program never changes; they are kept so that a saved copy holds every field.
struct DrawState {
  int16_t x = 0, y = 0;          // current position
  int16_t color = 1;             // lines and glyph pixels
  int16_t back_color = 0;        // non-glyph pixels of opaque text
  int16_t fill_pattern = 0;      // 0 solid
  int16_t fill_color = 0;
  int16_t fill_opaque = 1;
  int16_t font = 3;              // 2 (8x14), 3 (8x8) or 6 (8x16)
  int16_t transparent = 1;       // 1: only glyph pixels are drawn
  int16_t hjust = 1, vjust = 1;  // 1 start, 2 centre, 4 end
  int16_t write_op = 0;          // replace
  int16_t line_style = 0;        // solid
  int16_t line_width = 1;
  int16_t origin_x = 0, origin_y = 0;
  int16_t active_page = 0;
  bool operator==(const DrawState&) const = default;
};

// An off-screen buffer. The caller owns the descriptor; create_buffer fills it and makes
// the store, free_buffer releases the store and invalidates the descriptor. The store keeps
// one colour number per pixel; its size in the kit's accounting is that of the EGA planar
// layout (see buffer_store_bytes), which decides whether it can be made at all.
struct BufferDescriptor {
  int16_t max_x = -1;  // width - 1
  int16_t max_y = -1;  // height - 1
  int16_t memory_kind = 0;
  int16_t display_type = -1;
  bool live = false;
  std::vector<uint8_t> pixels;  // (max_x + 1) * (max_y + 1) colour numbers, row by row

  int width() const { return max_x + 1; }
  int height() const { return max_y + 1; }
  uint8_t& at(int bx, int by) { return pixels[static_cast<std::size_t>(by) * width() + bx]; }
};

// Bytes of a planar store of width x height pixels: per row and each of four planes,
// ceil(width / 8) bytes raised to an even count. 102,400 for 640 x 320.
long buffer_store_bytes(int width, int height);
inline constexpr long kMaxBufferStoreBytes = 1048576;  // a store this large is refused

class Graphics {
 public:
  // The screen shows the frame and answers for the display; the memory may refuse a buffer.
  Graphics(Screen& screen, BufferMemory& memory) : monitor_(screen), memory_(memory) {}
  // Over a whole backend (tests and tools that draw without the rest of the kit).
  explicit Graphics(Device& device) : Graphics(device.screen(), device.buffer_memory()) {}

  // Display types and video modes.
  Status check_display_type(int16_t type);
  Status get_display_info(int16_t type, DisplayInfo& info);
  Status select_display_type(int16_t type);
  // 1: the selected type's graphics mode (set only when not in it already; a switch clears
  // the screen); 0: the 80 x 25 text mode, which blanks the window but keeps it open.
  Status set_video_mode(int16_t mode);
  bool in_graphics_mode() const { return graphics_mode_; }

  // Drawing operations.
  Status clear_page(int16_t color, int16_t page);
  Status move_to(int16_t x, int16_t y);
  Status line_to(int16_t x, int16_t y);
  Status draw_rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t style);
  Status get_fill_style(int16_t& pattern, int16_t& color, int16_t& opaque) const;
  Status set_fill_style(int16_t pattern, int16_t color, int16_t opaque);
  int16_t get_color() const { return state_.color; }
  Status set_color(int16_t color);
  int16_t get_back_color() const { return state_.back_color; }
  Status set_back_color(int16_t color);
  Status save_draw_state(DrawState& record) const;
  Status restore_draw_state(const DrawState& record);
  Status select_font(int16_t font, int16_t transparent);
  Status get_text_justify(int16_t& horizontal, int16_t& vertical) const;
  Status set_text_justify(int16_t horizontal, int16_t vertical);
  // Draws a zero-terminated text (at most its first 127 characters) at the current position.
  Status draw_text(const char* text);

  // Off-screen buffers.
  Status create_buffer(int16_t memory_kind, BufferDescriptor& desc, int16_t display_type,
                       int16_t width, int16_t height);
  Status free_buffer(BufferDescriptor& desc);
  Status screen_to_buffer(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t page,
                          BufferDescriptor& desc, int16_t bx, int16_t by);
  Status buffer_to_screen(const BufferDescriptor& desc, int16_t bx, int16_t by, int16_t x1,
                          int16_t y1, int16_t x2, int16_t y2, int16_t page);

  // The frame and the state, for presentation and for tests.
  const uint8_t* pixels() const { return screen_.data(); }
  uint8_t pixel(int x, int y) const { return screen_[static_cast<std::size_t>(y) * kScreenWidthPx + x]; }
  const DrawState& state() const { return state_; }
  // The parts of the frame drawn since the last clear_changed() (all of it at first).
  const DirtyRegion& changed() const { return changed_; }
  void clear_changed() { changed_.clear(); }

 private:
  void put(int x, int y, int color) {
    if (x >= 0 && x < kScreenWidthPx && y >= 0 && y < kScreenHeightPx) {
      screen_[static_cast<std::size_t>(y) * kScreenWidthPx + x] = static_cast<uint8_t>(color & 15);
    }
  }
  bool display_ok() const { return selected_ >= 0; }
  // Operations that need the display's description: no_display without a selected type,
  // no_description for a type other than the one described.
  Status described_display() const {
    if (!display_ok()) return Status::no_display;
    return selected_ == kEgaDisplayType ? Status::ok : Status::no_description;
  }

  Screen& monitor_;  // the screen service: the window that shows the frame
  BufferMemory& memory_;
  std::array<uint8_t, kScreenPixels> screen_{};
  DrawState state_{};
  int16_t selected_ = -1;
  bool graphics_mode_ = false;
  DirtyRegion changed_ = [] {
    DirtyRegion all;
    all.add_whole_screen();
    return all;
  }();
};

}  // namespace nixor
