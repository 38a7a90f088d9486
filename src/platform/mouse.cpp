// Minimal mouse driver (present when the device has one, no pointer drawn) until the full
// driver lands.
#include "platform/mouse.h"

namespace nixor {

// Until this succeeds, on_move() and on_button() drop the device's events, so position, buttons
// and press counts keep their old values.
Status Mouse::mouse_init() {
  if (!device_.has_mouse()) return Status::no_mouse_driver;
  installed_ = true;
  return Status::ok;
}
Status Mouse::mouse_stop() { installed_ = false; return Status::ok; }
Status Mouse::mouse_track(int16_t on) { tracking_ = on != 0; return Status::ok; }
// The counter stops at 0, so surplus shows are not saved up, while hides nest: after two hides
// from 0 it is -2, and two shows are needed to reach 0 again.
Status Mouse::show_pointer() { if (counter_ < 0) ++counter_; dirty_ = true; return Status::ok; }
Status Mouse::hide_pointer() { --counter_; dirty_ = true; return Status::ok; }
Status Mouse::get_press_info(int16_t button, int16_t& count, int16_t& x, int16_t& y) {
  int i = button == 2 ? 1 : 0;
  count = press_count_[i]; x = press_x_[i]; y = press_y_[i];
  // Reading a button's count restarts it at zero; the place of its last press stays and is given
  // again next time.
  press_count_[i] = 0;
  return Status::ok;
}
int16_t Mouse::get_mouse_buttons() const { return buttons_; }
Status Mouse::get_pointer_position(int16_t& x, int16_t& y) const { x = left_; y = top_; return Status::ok; }
Status Mouse::set_pointer_position(int16_t x, int16_t y) { place_hot_spot(x, y); return Status::ok; }
Status Mouse::set_pointer_shape(int16_t shape, int16_t color) {
  // A shape outside 0 to 9 is refused before anything is stored, so the earlier shape and colour
  // both stay.
  if (shape < 0 || shape > 9) return Status::bad_shape;
  shape_ = shape; color_ = color; return Status::ok;
}
void Mouse::on_move(int16_t x, int16_t y) { if (installed_) { left_ = x; top_ = y; } }
void Mouse::on_button(uint8_t button, bool down, int16_t x, int16_t y) {
  if (!installed_) return;
  // Button 2 uses slot 1 and bit value 2; any other number uses slot 0 and bit value 1, matching
  // get_press_info().
  int i = button == 2 ? 1 : 0;
  if (down) { buttons_ |= 1 << i; ++press_count_[i]; press_x_[i] = x; press_y_[i] = y; }
  else buttons_ &= ~(1 << i);
}
const PointerImage* Mouse::image() const { return nullptr; }
void Mouse::place_hot_spot(int16_t x, int16_t y) { left_ = x; top_ = y; }

}  // namespace nixor
