// The drawing layer: every operation sets exactly the pixels its contract names and never
// one outside the 640 x 350 screen.
#include "kit/graphics.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "kit/font.h"

namespace nixor {

namespace {

// Display descriptors. The program draws only for type 3; the other types of the kit's
// range 0-5 can be selected but have no description here, as on a kit without their drivers.
constexpr DisplayInfo kEgaInfo{"EGA 640x350x16", 0x10, 640, 350, 16, 4, 80};

bool valid_justify(int16_t v) { return v == 1 || v == 2 || v == 4; }

// Any number but 2 and 6 counts as 8 rows, matching the default of glyph(), so a row loop bounded
// by this height stays inside the glyph it was given.
int font_height(int16_t font) { return font == 2 ? 14 : font == 6 ? 16 : 8; }

// A glyph starts at its code times its row count: 'A' (65) in font 2 starts at byte 910. The
// uint8_t code keeps the index within the 256 glyphs.
const uint8_t* glyph(int16_t font, uint8_t ch) {
  switch (font) {
    case 2: return &kFont8x14[ch * 14];
    case 6: return &kFont8x16[ch * 16];
    default: return &kFont8x8[ch * 8];
  }
}

}  // namespace

long buffer_store_bytes(int width, int height) {
  // A row 17 pixels wide needs 3 bytes in each plane, raised to 4, so 17 x 10 pixels count as 4 *
  // 4 * 10 = 160 bytes.
  long per_plane_row = (width + 7) / 8;
  per_plane_row += per_plane_row & 1;
  return per_plane_row * 4 * height;
}

// Only answers the question: the selection stays as it was until select_display_type() is called.
Status Graphics::check_display_type(int16_t type) {
  if (type != kEgaDisplayType) return Status::no_display;
  return monitor_.can_show_screen() ? Status::ok : Status::no_display;
}

Status Graphics::get_display_info(int16_t type, DisplayInfo& info) {
  if (type != kEgaDisplayType) return Status::no_description;
  info = kEgaInfo;
  return Status::ok;
}

Status Graphics::select_display_type(int16_t type) {
  // Types other than 3 pass here, but operations that go through described_display() then answer
  // no_description.
  if (type < 0 || type > 5) return Status::no_display;
  selected_ = type;
  return Status::ok;
}

Status Graphics::set_video_mode(int16_t mode) {
  if (mode != 0 && mode != 1) return Status::wrong_mode;
  if (const Status st = described_display(); st != Status::ok) return st;
  if (mode == 1) {
    if (graphics_mode_) return Status::ok;  // the BIOS is asked only when not in the mode
    // The flag is set only after the screen has opened, so a failed open leaves the mode, the
    // frame and the changed region as they were.
    if (!monitor_.open_screen()) return Status::no_display;
    graphics_mode_ = true;
  } else if (graphics_mode_) {
    graphics_mode_ = false;
    // The switch blanks the screen at once; the window stays open.
    monitor_.present_blank();
  }
  // Either switch goes through the BIOS set-mode service, which clears video memory.
  screen_.fill(0);
  // Every pixel may now differ from the frame last presented, so the whole screen is recorded.
  changed_.add_whole_screen();
  return Status::ok;
}

Status Graphics::clear_page(int16_t color, int16_t page) {
  (void)page;
  if (const Status st = described_display(); st != Status::ok) return st;
  if (!graphics_mode_) return Status::wrong_mode;
  // Only the low four bits count, so colour 16 clears to 0. The drawing state, current position
  // included, is left alone.
  screen_.fill(static_cast<uint8_t>(color & 15));
  changed_.add_whole_screen();
  return Status::ok;
}

Status Graphics::move_to(int16_t x, int16_t y) {
  state_.x = x;
  state_.y = y;
  return Status::ok;
}

Status Graphics::line_to(int16_t x, int16_t y) {
  if (!display_ok()) return Status::no_display;
  int x0 = state_.x, y0 = state_.y;
  // The end points are inclusive and the region is half-open, hence the + 1: a line from (10, 5)
  // to (20, 5) records x 10 to 21 and y 5 to 6. Parts off the screen are clipped by add() here and
  // by put() below.
  changed_.add(std::min<int>(x0, x), std::min<int>(y0, y), std::max<int>(x0, x) + 1, std::max<int>(y0, y) + 1);
  // Bresenham; the program draws only horizontal and vertical lines, for which this sets
  // every pixel between the end points, both included, whatever the direction.
  int dx = std::abs(x - x0), sx = x0 < x ? 1 : -1;
  int dy = -std::abs(y - y0), sy = y0 < y ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    put(x0, y0, state_.color);
    if (x0 == x && y0 == y) break;
    // Both tests use the error from before either step, so one pass can move diagonally. From (0,
    // 0) to (3, 1), dx = 3, dy = -1 and err starts at 2; the pixels set are (0, 0), (1, 0), (2, 1)
    // and (3, 1).
    int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x0 += sx; }
    if (e2 <= dx) { err += dx; y0 += sy; }
  }
  // The end point becomes the current position, so successive calls draw a connected line.
  state_.x = x;
  state_.y = y;
  return Status::ok;
}

Status Graphics::draw_rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t style) {
  (void)style;  // the program only ever fills (style 2)
  if (!display_ok()) return Status::no_display;
  // The corners may come in any order, and both belong to the rectangle.
  int left = std::min(x1, x2), right = std::max(x1, x2);
  int top = std::min(y1, y2), bottom = std::max(y1, y2);
  // Clip first, then fill what is left.
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, kScreenWidthPx - 1);
  bottom = std::min(bottom, kScreenHeightPx - 1);
  // A rectangle wholly outside ends up inverted: x from 700 to 800 leaves left 700 and right 639.
  // That counts as success, with nothing drawn or recorded.
  if (left > right || top > bottom) return Status::ok;
  const auto color = static_cast<uint8_t>(state_.fill_color & 15);
  for (int y = top; y <= bottom; ++y) {
    auto row = screen_.begin() + static_cast<std::ptrdiff_t>(y) * kScreenWidthPx;
    std::fill(row + left, row + right + 1, color);
  }
  changed_.add(left, top, right + 1, bottom + 1);
  return Status::ok;
}

Status Graphics::get_fill_style(int16_t& pattern, int16_t& color, int16_t& opaque) const {
  pattern = state_.fill_pattern;
  color = state_.fill_color;
  opaque = state_.fill_opaque;
  return Status::ok;
}

Status Graphics::set_fill_style(int16_t pattern, int16_t color, int16_t opaque) {
  // Checked before anything is stored, so a refused pattern leaves all three fill settings
  // unchanged.
  if (pattern < 0 || pattern > 11) return Status::bad_fill_pattern;
  state_.fill_pattern = pattern;
  state_.fill_color = color;
  state_.fill_opaque = opaque == 1 ? 1 : 0;
  return Status::ok;
}

Status Graphics::set_color(int16_t color) {
  // Stored unmasked, so get_color() returns exactly what was set; put() masks it when drawing, and
  // 17 draws as 1.
  state_.color = color;
  return Status::ok;
}

Status Graphics::set_back_color(int16_t color) {
  state_.back_color = color;
  return Status::ok;
}

Status Graphics::save_draw_state(DrawState& record) const {
  record = state_;
  return Status::ok;
}

Status Graphics::restore_draw_state(const DrawState& record) {
  // Replaces the whole state unchecked, position, font and justification included, so the record
  // should come from save_draw_state().
  state_ = record;
  return Status::ok;
}

Status Graphics::select_font(int16_t font, int16_t transparent) {
  if (font != 2 && font != 3 && font != 6) return Status::bad_font;
  state_.font = font;
  state_.transparent = transparent == 1 ? 1 : 0;
  return Status::ok;
}

Status Graphics::get_text_justify(int16_t& horizontal, int16_t& vertical) const {
  horizontal = state_.hjust;
  vertical = state_.vjust;
  return Status::ok;
}

Status Graphics::set_text_justify(int16_t horizontal, int16_t vertical) {
  if (!valid_justify(horizontal)) return Status::bad_justify;
  state_.hjust = horizontal;
  // The horizontal value is already in force here, so bad_justify for the vertical one does not
  // mean that nothing changed.
  if (!valid_justify(vertical)) return Status::bad_justify;
  state_.vjust = vertical;
  return Status::ok;
}

Status Graphics::draw_text(const char* text) {
  if (!display_ok()) return Status::no_display;
  int n = 0;
  while (n < 127 && text[n] != '\0') ++n;
  if (n == 0) return Status::ok;
  const int h = font_height(state_.font);
  int left = state_.x;
  // Each glyph is 8 pixels wide, so half the text is 4 * n. Three characters at x = 100 start at
  // 88 when centred and at 76 when end-justified.
  if (state_.hjust == 2) left -= 4 * n;
  if (state_.hjust == 4) left -= 8 * n;
  int top = state_.y;
  if (state_.vjust == 2) top -= h / 2;
  if (state_.vjust == 4) top -= h;
  const int fg = state_.color, bg = state_.back_color;
  const bool opaque = state_.transparent != 1;
  for (int k = 0; k < n; ++k) {
    const uint8_t* g = glyph(state_.font, static_cast<uint8_t>(text[k]));
    const int cell_x = left + 8 * k;
    // Skips cells wholly off the screen; one that is partly visible goes on, and put() drops its
    // outside pixels.
    if (cell_x >= kScreenWidthPx || cell_x + 8 <= 0) continue;
    for (int r = 0; r < h; ++r) {
      const int y = top + r;
      if (y < 0 || y >= kScreenHeightPx) continue;
      for (int c = 0; c < 8; ++c) {
        if (g[r] & (0x80 >> c)) {
          put(cell_x + c, y, fg);
        } else if (opaque) {
          put(cell_x + c, y, bg);
        }
      }
    }
  }
  // Whole cells are recorded even for transparent text, which may cover more than was drawn but
  // never less.
  changed_.add(left, top, left + 8 * n, top + h);
  // The position moves to the right edge of the text, whatever the justification, so
  // start-justified texts follow one another. y stays.
  state_.x = static_cast<int16_t>(left + 8 * n);
  return Status::ok;
}

Status Graphics::create_buffer(int16_t memory_kind, BufferDescriptor& desc, int16_t display_type,
                               int16_t width, int16_t height) {
  if (memory_kind != 0) return Status::bad_memory_kind;
  if (display_type < 0 || display_type > 5) return Status::no_memory;
  if (width < 1 || height < 1) return Status::no_memory;
  const long bytes = buffer_store_bytes(width, height);
  // 2048 x 1024 comes to exactly 1,048,576 bytes and is refused; 2048 x 1023 passes. This is the
  // planar count, not the size of the vector, which holds one byte per pixel.
  if (bytes >= kMaxBufferStoreBytes) return Status::no_memory;
  if (!memory_.allow_allocation(static_cast<std::size_t>(bytes))) return Status::no_memory;
  std::vector<uint8_t> store;
  try {
    store.assign(static_cast<std::size_t>(width) * height, 0);
  } catch (const std::bad_alloc&) {
    return Status::no_memory;
  }
  // The descriptor is touched only once the store exists, so a failure above leaves it as the
  // caller passed it.
  desc.pixels = std::move(store);
  desc.max_x = static_cast<int16_t>(width - 1);
  desc.max_y = static_cast<int16_t>(height - 1);
  desc.memory_kind = memory_kind;
  desc.display_type = display_type;
  desc.live = true;
  return Status::ok;
}

Status Graphics::free_buffer(BufferDescriptor& desc) {
  // A second call on the same descriptor ends here with not_live.
  if (!desc.live) return Status::not_live;
  if (desc.memory_kind != 0) return Status::bad_memory_kind;
  desc.pixels = {};
  desc.live = false;
  desc.max_x = desc.max_y = -1;
  return Status::ok;
}

namespace {

// The clipping both copies share. Returns false when nothing is to be copied; otherwise
// leaves the screen origin in (x1, y1), the buffer origin in (bx, by) and the block size.
bool clip_copy(int& x1, int& y1, int x2, int y2, int& bx, int& by, const BufferDescriptor& d,
               int& w, int& h) {
  // Columns cut off at the left are skipped in the buffer too: x1 = -5 with bx = 0 becomes x1 = 0
  // with bx = 5, which keeps both sides aligned.
  if (x1 < 0) { bx -= x1; x1 = 0; }
  if (y1 < 0) { by -= y1; y1 = 0; }
  if (x1 >= kScreenWidthPx || x2 < 0) return false;
  if (y1 >= kScreenHeightPx || y2 < 0) return false;
  x2 = std::min(x2, kScreenWidthPx - 1);
  y2 = std::min(y2, kScreenHeightPx - 1);
  if (bx > d.max_x || by > d.max_y) return false;
  // A negative buffer origin would read before the store; the kit's buffers start at 0.
  if (bx < 0 || by < 0) return false;
  // The block ends at whichever edge comes first, the buffer's or the screen's, both inclusive.
  // With max_x 99, bx 5, x1 0 and x2 49, w is min(95, 50) = 50.
  w = std::min(d.max_x - bx + 1, x2 - x1 + 1);
  h = std::min(d.max_y - by + 1, y2 - y1 + 1);
  // Corners given in reverse order yield a size of zero or less, so nothing is copied.
  return w > 0 && h > 0;
}

}  // namespace

Status Graphics::screen_to_buffer(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t page,
                                  BufferDescriptor& desc, int16_t bx, int16_t by) {
  (void)page;
  if (const Status st = described_display(); st != Status::ok) return st;
  if (!graphics_mode_) return Status::wrong_mode;
  // The buffer must have been made for the type selected now, not merely be live.
  if (!desc.live || desc.display_type != selected_) return Status::no_display;
  int sx = x1, sy = y1, ibx = bx, iby = by, w = 0, h = 0;
  // An empty block is a success and leaves the buffer untouched; after a partial copy, pixels
  // outside the block keep their old colours.
  if (!clip_copy(sx, sy, x2, y2, ibx, iby, desc, w, h)) return Status::ok;
  for (int r = 0; r < h; ++r) {
    const uint8_t* src = &screen_[static_cast<std::size_t>(sy + r) * kScreenWidthPx + sx];
    std::copy(src, src + w, &desc.at(ibx, iby + r));
  }
  return Status::ok;
}

Status Graphics::buffer_to_screen(const BufferDescriptor& desc, int16_t bx, int16_t by, int16_t x1,
                                  int16_t y1, int16_t x2, int16_t y2, int16_t page) {
  (void)page;
  if (const Status st = described_display(); st != Status::ok) return st;
  if (!desc.live || desc.display_type != selected_) return Status::no_display;
  int sx = x1, sy = y1, ibx = bx, iby = by, w = 0, h = 0;
  // The clipped origins and size keep each row copy below inside both arrays, which the copy
  // itself does not check.
  if (!clip_copy(sx, sy, x2, y2, ibx, iby, desc, w, h)) return Status::ok;
  for (int r = 0; r < h; ++r) {
    const uint8_t* src =
        &desc.pixels[static_cast<std::size_t>(iby + r) * desc.width() + ibx];
    std::copy(src, src + w, &screen_[static_cast<std::size_t>(sy + r) * kScreenWidthPx + sx]);
  }
  // Only the clipped block is recorded, since no other pixel of the frame was written.
  changed_.add(sx, sy, sx + w, sy + h);
  return Status::ok;
}

}  // namespace nixor
