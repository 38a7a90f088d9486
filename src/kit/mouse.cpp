/*
 * Keeps two pointer positions: where the mouse is, updated by each movement event, and where the
 * image was last drawn, which follows while tracking is on or when the program places or shows the
 * pointer. The image is visible when the driver is installed and the nesting counter is 0;
 * operations that alter what is visible set a dirty flag for the Kit to collect. Corners are
 * stored while callers deal in hot spots, so positions are converted by the current shape's offset
 * on the way in and out.
 */
#include "kit/mouse.h"

#include <algorithm>

#include "kit/pointer_shapes.h"

namespace nixor {
namespace {

// The image's top-left corner at the screen centre, where the driver's reset puts it.
constexpr int16_t kCentreLeft = kScreenWidthPx / 2;
constexpr int16_t kCentreTop = kScreenHeightPx / 2;

int16_t clamp16(int v, int lo, int hi) { return static_cast<int16_t>(std::clamp(v, lo, hi)); }

}  // namespace

int16_t Mouse::hot_x() const { return kPointerShapes[static_cast<std::size_t>(shape_)].hot_x; }
int16_t Mouse::hot_y() const { return kPointerShapes[static_cast<std::size_t>(shape_)].hot_y; }

// The corner is clamped, not the hot spot, so the position read back can differ from the one
// given: with shape 5, whose hot spot is (8, 0), x = 3 gives a corner of -5, clamped to 0, and
// get_pointer_position then reports 8.
void Mouse::place_hot_spot(int16_t x, int16_t y) {
  left_ = clamp16(x - hot_x(), 0, kScreenWidthPx - 1);
  top_ = clamp16(y - hot_y(), 0, kScreenHeightPx - 1);
}

void Mouse::redraw() {
  if (drawn_left_ == left_ && drawn_top_ == top_) return;
  drawn_left_ = left_;
  drawn_top_ = top_;
  if (installed_ && counter_ == 0) dirty_ = true;
}

Status Mouse::mouse_init() {
  if (!host_.has_mouse()) return Status::no_mouse_driver;
  // There is no driver whose reset could report a missing mouse: a window always comes
  // with a pointing device, so -4003 is never given here.
  bool was_shown = installed_ && counter_ == 0;
  installed_ = true;
  tracking_ = false;
  counter_ = -1;
  shape_ = static_cast<int16_t>(PointerShapeId::arrow);
  color_ = 15;
  press_count_[0] = press_count_[1] = 0;
  press_x_[0] = press_x_[1] = press_y_[0] = press_y_[1] = 0;
  left_ = drawn_left_ = kCentreLeft;
  top_ = drawn_top_ = kCentreTop;
  // The image was visible until now and the counter of -1 hides it, so the screen must be told to
  // take it away.
  if (was_shown) dirty_ = true;
  host_.warp_pointer(static_cast<int16_t>(left_ + hot_x()), static_cast<int16_t>(top_ + hot_y()));
  return Status::ok;
}

Status Mouse::mouse_stop() {
  if (!host_.has_mouse()) return Status::no_mouse_driver;
  if (installed_ && counter_ == 0) dirty_ = true;
  installed_ = false;
  tracking_ = false;
  counter_ = -1;
  press_count_[0] = press_count_[1] = 0;
  return Status::ok;
}

Status Mouse::mouse_track(int16_t on) {
  tracking_ = on == 1;
  return Status::ok;
}

Status Mouse::show_pointer() {
  if (counter_ == 0) return Status::ok;
  ++counter_;
  if (counter_ == 0) {
    // Movements made while hidden or untracked may have left the drawn corner behind, so it
    // catches up before the image appears.
    drawn_left_ = left_;
    drawn_top_ = top_;
    if (installed_) dirty_ = true;
  }
  return Status::ok;
}

Status Mouse::hide_pointer() {
  if (counter_ == 0 && installed_) dirty_ = true;
  // Nested hides add up: from 0, two hides give -2 and need two shows. Stopping at INT16_MIN keeps
  // the counter from wrapping to a positive value.
  if (counter_ > INT16_MIN) --counter_;
  return Status::ok;
}

Status Mouse::get_press_info(int16_t button, int16_t& count, int16_t& x, int16_t& y) {
  if (button != 1 && button != 2) {
    count = 0;
    x = y = 0;
    return Status::ok;
  }
  std::size_t b = static_cast<std::size_t>(button - 1);
  count = press_count_[b];
  x = press_x_[b];
  y = press_y_[b];
  press_count_[b] = 0;
  return Status::ok;
}

int16_t Mouse::get_mouse_buttons() const { return installed_ ? buttons_ : 0; }

Status Mouse::get_pointer_position(int16_t& x, int16_t& y) const {
  x = static_cast<int16_t>(left_ + hot_x());
  y = static_cast<int16_t>(top_ + hot_y());
  return Status::ok;
}

Status Mouse::set_pointer_position(int16_t x, int16_t y) {
  place_hot_spot(x, y);
  redraw();
  if (installed_) {
    host_.warp_pointer(static_cast<int16_t>(left_ + hot_x()), static_cast<int16_t>(top_ + hot_y()));
  }
  return Status::ok;
}

Status Mouse::set_pointer_shape(int16_t shape, int16_t color) {
  if (shape < 0 || shape >= kPointerShapeCount) return Status::bad_shape;
  bool changed = shape != shape_ || color != color_;
  int16_t old_hot_x = hot_x(), old_hot_y = hot_y();
  shape_ = shape;
  color_ = color;
  if (changed && installed_ && counter_ == 0) dirty_ = true;
  // The image keeps its corner, so the hot spot moves; the host cursor is taken along, or
  // the next movement of the mouse would make the pointer jump by the difference.
  if (installed_ && (old_hot_x != hot_x() || old_hot_y != hot_y())) {
    host_.warp_pointer(static_cast<int16_t>(left_ + hot_x()), static_cast<int16_t>(top_ + hot_y()));
  }
  return Status::ok;
}

void Mouse::on_move(int16_t x, int16_t y) {
  ++events_seen_;
  place_hot_spot(x, y);
  if (tracking_) redraw();
}

void Mouse::on_button(uint8_t button, bool down, int16_t x, int16_t y) {
  if (button != 1 && button != 2) return;
  on_move(x, y);  // counts the event
  uint8_t bit = static_cast<uint8_t>(1u << (button - 1));
  if (down) {
    buttons_ = static_cast<uint8_t>(buttons_ | bit);
  } else {
    buttons_ = static_cast<uint8_t>(buttons_ & ~bit);
  }
  // Held buttons are recorded even before mouse_init, but presses count only while installed.
  if (!installed_ || !down) return;
  std::size_t b = static_cast<std::size_t>(button - 1);
  if (press_count_[b] < INT16_MAX) ++press_count_[b];
  // on_move has already placed the corner, so this stores the clamped hot spot of this press.
  get_pointer_position(press_x_[b], press_y_[b]);
}

const PointerImage* Mouse::image() const {
  if (!installed_ || counter_ != 0) return nullptr;
  image_.left = drawn_left_;
  image_.top = drawn_top_;
  image_.color = static_cast<uint8_t>(color_ & 0x0f);
  image_.rows = kPointerShapes[static_cast<std::size_t>(shape_)].rows.data();
  return &image_;
}

}  // namespace nixor
