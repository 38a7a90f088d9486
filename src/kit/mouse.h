#pragma once
// The mouse driver and the kit's pointer: press counting, the nested show/hide counter and
// the ten pointer shapes. Movements and buttons arrive as events, which the Kit hands to
// on_move and on_button; of the host the mouse needs only the host pointer service, to ask
// whether there is a mouse and to take the host cursor along when the program moves the
// pointer. The kit composites the pointer over the presented frame while the counter is 0,
// so the pointer never lands in the 640 x 350 frame and a saved screen never holds it.
#include <cstdint>

#include "kit/device.h"
#include "kit/status.h"

namespace nixor {

class Mouse {
 public:
  explicit Mouse(HostPointer& host) : host_(host) {}

  // Kit operations; the codes are those of the kit. Positions taken and given are those of
  // the current shape's hot spot.

  // Checks for a mouse (-4002 when there is none), resets the driver, selects shape 0 in
  // colour 15, places the pointer's top-left corner at the screen centre (320, 175) and
  // starts counting presses. The pointer stays hidden (counter -1).
  Status mouse_init();
  // Resets the driver: no more counting, the pointer disappears.
  Status mouse_stop();
  // 1: the pointer follows each movement while it is shown; 0: it stays where it was drawn.
  Status mouse_track(int16_t on);
  // The nesting counter starts at -1. show raises it unless it is 0 already (the pointer is
  // drawn when it reaches 0); hide takes the pointer away and lowers it.
  Status show_pointer();
  Status hide_pointer();
  // Presses of button 1 (left) or 2 (right) since the previous call, with the hot-spot
  // position at the latest of them; the count starts again from 0.
  Status get_press_info(int16_t button, int16_t& count, int16_t& x, int16_t& y);
  // The buttons held down now: bit 0 left, bit 1 right; 0 without a mouse.
  int16_t get_mouse_buttons() const;
  Status get_pointer_position(int16_t& x, int16_t& y) const;
  // Moves the hot spot to (x, y), kept so that the image's top-left corner is on the
  // screen, and moves the host cursor along when it is inside the focused window.
  Status set_pointer_position(int16_t x, int16_t y);
  // Selects shape 0-9 (-4004 otherwise, nothing changes) in a colour. The image's top-left
  // corner stays, so the hot spot moves by the difference of the two shapes' hot spots.
  Status set_pointer_shape(int16_t shape, int16_t color);

  // Events from the device, in hot-spot positions (0-639, 0-349).
  void on_move(int16_t x, int16_t y);
  void on_button(uint8_t button, bool down, int16_t x, int16_t y);

  // The image to composite over the frame, or null while hidden or not set up.
  const PointerImage* image() const;
  int16_t counter() const { return counter_; }
  bool installed() const { return installed_; }
  int16_t shape() const { return shape_; }
  // How many movements and button events the device has reported: a caller that saw the
  // number change knows that something happened since it last looked.
  uint32_t events_seen() const { return events_seen_; }
  // True when what image() shows changed since the last take_dirty().
  bool take_dirty() {
    bool d = dirty_;
    dirty_ = false;
    return d;
  }

 private:
  // Puts the hot spot at (x, y), keeping the image's top-left corner on the screen.
  void place_hot_spot(int16_t x, int16_t y);
  // The shown pointer is drawn again at the current place.
  void redraw();
  int16_t hot_x() const;
  int16_t hot_y() const;

  HostPointer& host_;
  bool installed_ = false;
  bool tracking_ = false;
  int16_t counter_ = -1;  // -1 hidden; shown at 0
  int16_t shape_ = 0;
  int16_t color_ = 15;
  int16_t left_ = 0, top_ = 0;              // image's top-left corner, where the mouse is
  int16_t drawn_left_ = 0, drawn_top_ = 0;  // where the pointer was last drawn
  uint8_t buttons_ = 0;                     // bit 0 left, bit 1 right
  int16_t press_count_[2] = {0, 0};
  int16_t press_x_[2] = {0, 0}, press_y_[2] = {0, 0};
  mutable PointerImage image_{};
  bool dirty_ = false;
  uint32_t events_seen_ = 0;
};

}  // namespace nixor
