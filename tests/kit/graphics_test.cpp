// The kit's drawing layer, pixel by pixel on the real screen model: text cells and the
// current position, the setters' checks, buffers and copies, and what needs a display and
// a mode.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/draw_fixture.h"

namespace nixor {
namespace {

using test::DrawTest;

TEST_F(DrawTest, TextCellsAndCurrentPosition) {
  g.set_color(15);
  g.set_back_color(1);
  g.select_font(3, 0);
  g.move_to(4, 20);
  EXPECT_EQ(g.draw_text("Ab"), Status::ok);
  EXPECT_TRUE(cell_shows(4, 20, 'A', 15, 1));
  EXPECT_TRUE(cell_shows(12, 20, 'b', 15, 1));
  EXPECT_EQ(g.state().x, 20);
  EXPECT_EQ(g.state().y, 20);
  EXPECT_EQ(g.pixel(20, 20), 0);
  EXPECT_EQ(g.pixel(4, 28), 0);
}

TEST_F(DrawTest, EmptyTextDrawsNothingAndKeepsPosition) {
  g.move_to(33, 44);
  EXPECT_EQ(g.draw_text(""), Status::ok);
  EXPECT_EQ(g.state().x, 33);
  EXPECT_FALSE(g.changed().empty());  // from the mode switch
  g.clear_changed();
  g.draw_text("");
  EXPECT_TRUE(g.changed().empty());
}

TEST_F(DrawTest, CentredTextOccupiesItsCells) {
  const int x = 100, y = 50;
  g.set_color(0);
  g.set_back_color(7);
  g.select_font(3, 0);
  g.set_text_justify(2, 2);
  g.move_to(x + 37, y + 12);
  g.draw_text("Quit");
  // Columns x+21..x+52, rows y+8..y+15, painted opaque.
  for (int py = y + 8; py <= y + 15; ++py) {
    EXPECT_NE(g.pixel(x + 20, py), 7);
    EXPECT_NE(g.pixel(x + 53, py), 7);
  }
  EXPECT_TRUE(cell_shows(x + 21, y + 8, 'Q', 0, 7));
  EXPECT_TRUE(cell_shows(x + 45, y + 8, 't', 0, 7));
}

TEST_F(DrawTest, TransparentTextKeepsBackground) {
  g.set_fill_style(0, 5, 1);
  g.draw_rectangle(0, 0, 30, 30, 2);
  g.set_color(14);
  g.select_font(3, 1);
  g.move_to(2, 2);
  g.draw_text("#");
  EXPECT_TRUE(cell_shows(2, 2, '#', 14, 5));
}

TEST_F(DrawTest, TextStopsAt127CharactersAndClipsAtScreenEdge) {
  g.select_font(3, 0);
  g.set_color(15);
  g.set_back_color(4);
  std::string long_text(200, 'X');
  g.move_to(0, 100);
  g.draw_text(long_text.c_str());
  EXPECT_EQ(g.state().x, 127 * 8);
  // Nothing wraps onto another row.
  EXPECT_EQ(g.pixel(0, 108), 0);
  EXPECT_EQ(g.pixel(0, 99), 0);
  // An 80-character answer from x = 4 ends at 643: its last cell is cut at 639.
  g.set_back_color(2);
  g.move_to(4, 200);
  g.draw_text(std::string(80, ' ').c_str());
  EXPECT_EQ(g.pixel(639, 200), 2);
  EXPECT_EQ(g.pixel(0, 200), 0);
}

TEST_F(DrawTest, SettersValidateAsTheKitDoes) {
  EXPECT_EQ(g.select_font(4, 1), Status::bad_font);
  EXPECT_EQ(g.state().font, 3);
  EXPECT_EQ(g.set_fill_style(12, 1, 1), Status::bad_fill_pattern);
  EXPECT_EQ(g.state().fill_pattern, 0);
  EXPECT_EQ(g.set_text_justify(3, 1), Status::bad_justify);
  EXPECT_EQ(g.state().hjust, 1);
  // Horizontal is stored before vertical is checked.
  EXPECT_EQ(g.set_text_justify(4, 5), Status::bad_justify);
  EXPECT_EQ(g.state().hjust, 4);
  EXPECT_EQ(g.state().vjust, 1);
  DrawState start;
  EXPECT_EQ(DrawState{}.color, 1);
  g.save_draw_state(start);
  g.set_color(9);
  g.move_to(7, 7);
  g.restore_draw_state(start);
  EXPECT_EQ(g.state(), start);
}

TEST_F(DrawTest, BufferCreationAndFreeing) {
  EXPECT_EQ(buffer_store_bytes(640, 320), 102400);
  EXPECT_EQ(buffer_store_bytes(640, 350), 112000);
  BufferDescriptor d;
  EXPECT_EQ(g.create_buffer(0, d, 3, 640, 320), Status::ok);
  EXPECT_EQ(d.max_x, 639);
  EXPECT_EQ(d.max_y, 319);
  EXPECT_EQ(g.free_buffer(d), Status::ok);
  EXPECT_EQ(g.free_buffer(d), Status::not_live);
  BufferDescriptor e;
  EXPECT_EQ(g.create_buffer(1, e, 3, 10, 10), Status::bad_memory_kind);
  EXPECT_EQ(g.create_buffer(0, e, 6, 10, 10), Status::no_memory);
  // 2048 x 1024 needs 256 bytes per plane row, exactly 1 MiB: refused.
  EXPECT_EQ(g.create_buffer(0, e, 3, 2048, 1024), Status::no_memory);
  EXPECT_FALSE(e.live);
  dev.fail_allocation(1);
  EXPECT_EQ(g.create_buffer(0, e, 3, 640, 320), Status::no_memory);
  EXPECT_EQ(g.create_buffer(0, e, 3, 640, 320), Status::ok);
}

TEST_F(DrawTest, CopiesClipAsSpecified) {
  // A recognisable screen: colour = (x + y) % 16.
  for (int y = 0; y < 350; ++y) {
    g.set_color(static_cast<int16_t>(y % 16));
    g.move_to(0, static_cast<int16_t>(y));
    g.line_to(639, static_cast<int16_t>(y));
  }
  BufferDescriptor d;
  ASSERT_EQ(g.create_buffer(0, d, 3, 640, 320), Status::ok);
  EXPECT_EQ(g.screen_to_buffer(0, 0, 639, 319, 0, d, 0, 0), Status::ok);
  EXPECT_EQ(d.at(5, 319), 319 % 16);
  g.clear_page(0, 0);
  // The far corner one past the screen is harmless.
  EXPECT_EQ(g.buffer_to_screen(d, 0, 0, 0, 0, 640, 320, 0), Status::ok);
  EXPECT_EQ(g.pixel(639, 319), 319 % 16);
  EXPECT_EQ(g.pixel(0, 320), 0);
  // A negative corner moves the buffer origin by what is cut off.
  g.clear_page(0, 0);
  g.buffer_to_screen(d, 0, 0, -10, -5, 20, 20, 0);
  EXPECT_EQ(g.pixel(0, 0), 5 % 16);
  EXPECT_EQ(g.pixel(20, 20), 25 % 16);
  EXPECT_EQ(g.pixel(21, 20), 0);
  // Entirely off screen, or a buffer origin past the buffer: nothing, and still ok.
  g.clear_page(0, 0);
  EXPECT_EQ(g.buffer_to_screen(d, 0, 0, 640, 0, 700, 10, 0), Status::ok);
  EXPECT_EQ(g.buffer_to_screen(d, 640, 0, 0, 0, 10, 10, 0), Status::ok);
  EXPECT_EQ(g.pixel(0, 0), 0);
  // A block never runs past the buffer.
  EXPECT_EQ(g.buffer_to_screen(d, 630, 310, 0, 0, 639, 349, 0), Status::ok);
  EXPECT_EQ(g.pixel(9, 9), 319 % 16);
  EXPECT_EQ(g.pixel(10, 0), 0);
  EXPECT_EQ(g.pixel(0, 10), 0);
}

TEST_F(DrawTest, OperationsNeedDisplayAndMode) {
  HeadlessDevice other;
  Graphics fresh(other);
  EXPECT_EQ(fresh.draw_text("x"), Status::no_display);
  EXPECT_EQ(fresh.line_to(1, 1), Status::no_display);
  EXPECT_EQ(fresh.set_video_mode(1), Status::no_display);
  EXPECT_EQ(fresh.select_display_type(6), Status::no_display);
  EXPECT_EQ(fresh.select_display_type(3), Status::ok);
  EXPECT_EQ(fresh.clear_page(0, 0), Status::wrong_mode);
  EXPECT_EQ(fresh.set_video_mode(2), Status::wrong_mode);
  EXPECT_EQ(fresh.set_video_mode(1), Status::ok);
  EXPECT_EQ(other.screens_opened(), 1);
  // Text mode and back keeps the window.
  EXPECT_EQ(fresh.set_video_mode(0), Status::ok);
  EXPECT_EQ(fresh.set_video_mode(1), Status::ok);
  EXPECT_EQ(other.screens_opened(), 1);
  EXPECT_TRUE(other.screen_open());
}

}  // namespace
}  // namespace nixor
