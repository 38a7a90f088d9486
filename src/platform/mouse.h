#pragma once
// The mouse driver and the kit's pointer: press counting, the nested show/hide counter and
// the ten pointer shapes. The device reports movements and buttons; the kit composites the
// pointer over the presented frame while the counter is 0.
#include <cstdint>

#include "platform/device.h"
#include "platform/status.h"

namespace nixor {

class Mouse {
 public:
  explicit Mouse(Device& device) : device_(device) {}

  // Kit operations; the codes are those of the kit.
  Status mouse_init();
  Status mouse_stop();
  Status mouse_track(int16_t on);
  Status show_pointer();
  Status hide_pointer();
  Status get_press_info(int16_t button, int16_t& count, int16_t& x, int16_t& y);
  int16_t get_mouse_buttons() const;
  Status get_pointer_position(int16_t& x, int16_t& y) const;
  Status set_pointer_position(int16_t x, int16_t y);
  Status set_pointer_shape(int16_t shape, int16_t color);

  // Events from the device.
  void on_move(int16_t x, int16_t y);
  void on_button(uint8_t button, bool down, int16_t x, int16_t y);

  // The image to composite over the frame, or null while hidden or not set up.
  const PointerImage* image() const;
  int16_t counter() const { return counter_; }
  bool installed() const { return installed_; }
  int16_t shape() const { return shape_; }
  // True when what image() shows changed since the last take_dirty().
  bool take_dirty() { bool d = dirty_; dirty_ = false; return d; }

 private:
  void place_hot_spot(int16_t x, int16_t y);

  Device& device_;
  bool installed_ = false;
  bool tracking_ = false;
  int16_t counter_ = -1;   // -1 hidden; shown at 0
  int16_t shape_ = 0;
  int16_t color_ = 15;
  int16_t left_ = 0, top_ = 0;  // image's top-left corner
  uint8_t buttons_ = 0;         // bit 0 left, bit 1 right
  int16_t press_count_[2] = {0, 0};
  int16_t press_x_[2] = {0, 0}, press_y_[2] = {0, 0};
  mutable PointerImage image_{};
  bool dirty_ = false;
};

}  // namespace nixor
