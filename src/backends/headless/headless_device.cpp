/*
 * Plays a queue of scripted items against a virtual clock and records what the program shows. The
 * script calls append to the back of one queue, and wait_events() takes from its front, moving the
 * clock instead of sleeping. present() checks each frame against the stored copy of the last one
 * before replacing it, so its result depends on the order of presents. Allocation refusals work by
 * a running count.
 */
#include "backends/headless/headless_device.h"

#include <algorithm>
#include <cstring>

namespace nixor {

HeadlessDevice& HeadlessDevice::push(HostEvent e) {
  Item item;
  item.event = e;
  script_.push_back(std::move(item));
  return *this;
}

HeadlessDevice& HeadlessDevice::keys(std::string_view bytes) {
  for (char c : bytes) key(static_cast<uint8_t>(c));
  return *this;
}

HeadlessDevice& HeadlessDevice::key(uint8_t byte) {
  HostEvent e;
  e.kind = HostEvent::Kind::key_byte;
  e.byte = byte;
  return push(e);
}

HeadlessDevice& HeadlessDevice::extended(uint8_t scan_code) { return key(0).key(scan_code); }

HeadlessDevice& HeadlessDevice::mouse_event(HostEvent::Kind kind, int16_t x, int16_t y,
                                            uint8_t button) {
  HostEvent e;
  e.kind = kind;
  e.button = button;
  e.x = x;
  e.y = y;
  return push(e);
}

HeadlessDevice& HeadlessDevice::move(int16_t x, int16_t y) {
  return mouse_event(HostEvent::Kind::mouse_move, x, y, 0);
}

HeadlessDevice& HeadlessDevice::press(int16_t x, int16_t y, uint8_t button) {
  return mouse_event(HostEvent::Kind::mouse_down, x, y, button);
}

HeadlessDevice& HeadlessDevice::release(int16_t x, int16_t y, uint8_t button) {
  return mouse_event(HostEvent::Kind::mouse_up, x, y, button);
}

HeadlessDevice& HeadlessDevice::click(int16_t x, int16_t y, uint8_t button) {
  return move(x, y).press(x, y, button).release(x, y, button);
}

HeadlessDevice& HeadlessDevice::wait(uint32_t ms) {
  Item item;
  item.kind = Item::Kind::pause;
  item.pause_ms = ms;
  script_.push_back(std::move(item));
  return *this;
}

HeadlessDevice& HeadlessDevice::close() {
  HostEvent e;
  e.kind = HostEvent::Kind::close;
  return push(e);
}

HeadlessDevice& HeadlessDevice::then(Step step) {
  Item item;
  item.kind = Item::Kind::step;
  item.step = std::move(step);
  script_.push_back(std::move(item));
  return *this;
}

// Stored as an absolute number: after 5 allocations, k = 1 refuses number 6. This relies on
// allow_allocation() counting before it looks.
void HeadlessDevice::fail_allocation(int k) { failing_.push_back(allocations_ + k); }

bool HeadlessDevice::allow_allocation(std::size_t) {
  ++allocations_;
  auto it = std::find(failing_.begin(), failing_.end(), allocations_);
  if (it == failing_.end()) return true;
  failing_.erase(it);
  return false;
}

bool HeadlessDevice::open_screen() {
  if (!display_available) return false;
  // Opening a screen that is already open succeeds but is not counted again.
  if (!screen_open_) ++screens_opened_;
  screen_open_ = true;
  return true;
}

void HeadlessDevice::present(const Frame& frame) {
  if (frame.changed != nullptr) {
    // A presenter that redraws only what it is told would miss a pixel changed elsewhere.
    // Most rows of a present are unchanged, so each row is compared whole first: the key
    // storm's thousands of presents took 4.6 s compared pixel by pixel, 0.9 s so.
    const auto rects = frame.changed->rects();
    for (int y = 0; y < kScreenHeightPx; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * kScreenWidthPx;
      if (std::memcmp(frame.pixels + row, frame_.data() + row, kScreenWidthPx) == 0) continue;
      for (int x = 0; x < kScreenWidthPx; ++x) {
        if (frame.pixels[row + x] == frame_[row + x]) continue;
        const bool told = std::any_of(rects.begin(), rects.end(), [x, y](const ScreenRect& r) {
          return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
        });
        // Rectangles are half-open, so x = r.x + r.w is already outside. The first present is
        // compared with a frame of zeros.
        if (!told) ++untold_changes_;
      }
    }
  }
  // Must follow the comparison, which needs the old frame.
  std::memcpy(frame_.data(), frame.pixels, frame_.size());
  const PointerImage* pointer = frame.pointer;
  if (pointer != nullptr) {
    pointer_ = *pointer;
    if (pointer->rows != nullptr) {
      // The rows are copied and the pointer redirected to them, so that pointer_ does not depend
      // on the caller's memory after this call.
      std::copy(pointer->rows, pointer->rows + 16, pointer_rows_.begin());
      pointer_->rows = pointer_rows_.data();
    }
  } else {
    pointer_.reset();
  }
  ++presents_;
}

bool HeadlessDevice::open_audio(AudioSource& source) {
  if (!audio_available) return false;
  // The first source stays until close_audio(); a second open succeeds without replacing it.
  if (audio_source_ == nullptr) audio_source_ = &source;
  return true;
}

void HeadlessDevice::wait_events(uint64_t deadline_ms, std::vector<HostEvent>& out) {
  for (;;) {
    if (script_.empty()) {
      if (deadline_ms == kWaitForever) {
        // Nothing more will ever happen: end the run as a user closing the window would.
        HostEvent e;
        e.kind = HostEvent::Kind::close;
        out.push_back(e);
      } else {
        // The maximum keeps the clock from running backwards when the deadline has already passed.
        clock_ms_ = std::max(clock_ms_, deadline_ms);
      }
      return;
    }
    Item& item = script_.front();
    if (item.kind == Item::Kind::pause) {
      // A pause counts from the later of the clock and the previous due time, so pauses in a row
      // add up: at clock 100, pauses of 50 and 30 make the next item due at 180.
      due_ms_ = std::max(due_ms_, clock_ms_) + item.pause_ms;
      script_.pop_front();
      continue;
    }
    if (due_ms_ > clock_ms_) {
      // The deadline comes first, so the item stays queued for a later call: due at 180 with
      // deadline 120, the clock stops at 120 and nothing is delivered. A deadline equal to the due
      // time still delivers it.
      if (deadline_ms < due_ms_) {
        clock_ms_ = std::max(clock_ms_, deadline_ms);
        return;
      }
      clock_ms_ = due_ms_;
    }
    if (item.kind == Item::Kind::step) {
      // Moved out and removed before it runs, because the step gets the device and may itself
      // change the script; item is dangling after the pop.
      Step step = std::move(item.step);
      script_.pop_front();
      step(*this);
      continue;
    }
    out.push_back(item.event);
    script_.pop_front();
    return;
  }
}

}  // namespace nixor
