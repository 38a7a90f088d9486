/*
 * Runs the kit's waits through one pump: it presents pending changes, blocks for host events until
 * a deadline, hands them to the console, the mouse or the redraw flag, and presents again. Key
 * reads, delays and polls differ in the deadline they pass and in when they stop. A close event
 * leaves the pump as an exception.
 */
#include "kit/kit.h"

namespace nixor {

void Kit::present_if_dirty() {
  const bool frame_changed = !gfx.changed().empty();
  // Taken before the mode test, so a pointer change made outside graphics mode is used up there
  // and forces no present later.
  const bool pointer_changed = mouse.take_dirty();
  if (!gfx.in_graphics_mode()) {
    gfx.clear_changed();
    redraw_ = false;
    return;
  }
  if (frame_changed || pointer_changed || redraw_) {
    // A redraw asked for by the window gets the whole frame; otherwise the screen is told
    // what was drawn, and works out the pointer's old and new place itself.
    screen.present(Frame{gfx.pixels(), mouse.image(), redraw_ ? nullptr : &gfx.changed()});
    gfx.clear_changed();
    redraw_ = false;
  }
}

void Kit::pump(uint64_t deadline_ms) {
  present_if_dirty();
  arrived_.clear();
  events_.wait_events(deadline_ms, arrived_);
  for (const HostEvent& e : arrived_) {
    switch (e.kind) {
      case HostEvent::Kind::key_byte: console.push_key(e.byte); break;
      case HostEvent::Kind::mouse_move: mouse.on_move(e.x, e.y); break;
      case HostEvent::Kind::mouse_down: mouse.on_button(e.button, true, e.x, e.y); break;
      case HostEvent::Kind::mouse_up: mouse.on_button(e.button, false, e.x, e.y); break;
      case HostEvent::Kind::redraw: redraw_ = true; break;
      case HostEvent::Kind::close: throw QuitRequest{};
    }
  }
  present_if_dirty();
}

void Kit::wait_until(uint64_t deadline_ms) {
  // Pumps once even when the deadline has passed, so a delay of 0 ms still handles waiting events.
  do {
    pump(deadline_ms);
  } while (events_.now_ms() < deadline_ms);
}

Status Kit::delay_ms(uint32_t ms) {
  wait_until(events_.now_ms() + ms);
  return Status::ok;
}

bool Kit::key_waiting() {
  if (!console.has_key()) poll();
  return console.has_key();
}

uint8_t Kit::read_key() {
  while (!console.has_key()) wait_for_event();
  return console.pop_key();
}

void Kit::discard_keys() {
  poll();
  console.discard_keys();
}

}  // namespace nixor
