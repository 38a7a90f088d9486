#include "app/shell/input_loop.h"

#include "app/forms/forms.h"
#include "app/shell/menu.h"
#include "app/sound/tunes.h"

namespace nixor {
namespace {

constexpr int16_t kLeftButton = 1;
constexpr int16_t kArrowShape = 0;
constexpr int16_t kHandShape = 5;
constexpr int16_t kPointerColor = 15;  // white
// The hand's top-left corner goes 8 pixels right and down of the arrow's tip.
constexpr int16_t kHandOffsetPx = 8;
// How long a chosen button stays pressed after its forms, so that it is seen.
constexpr uint32_t kPressedPauseMs = 250;
constexpr int16_t kErrorTune = 1;

uint8_t upper_case(uint8_t key) {
  return key >= 'a' && key <= 'z' ? static_cast<uint8_t>(key - 'a' + 'A') : key;
}

bool inside_button(const MenuButton& b, int16_t x, int16_t y) {
  // Strict on both sides: the left column and the top row do not react, the right column
  // (x + 74) and the bottom row (y + 23) do.
  return b.x < x && x < b.x + kButtonWidthPx && b.y < y && y < b.y + kButtonHeightPx;
}

// Waits, on events, until no mouse button is held any more, so that a button still down
// from the click does not count again.
void wait_for_buttons_released(Program& p) {
  p.kit.poll();
  while (p.kit.mouse.get_mouse_buttons() != 0) p.kit.wait_for_event();
}

}  // namespace

int16_t type_for_key(uint8_t key) {
  for (std::size_t type = 0; type < std::size(kApplications); ++type) {
    if (kApplications[type].hot_keys.find(static_cast<char>(key)) != std::string_view::npos) {
      return static_cast<int16_t>(type);
    }
  }
  return -1;
}

void set_up_mouse(Program& p) {
  Mouse& m = p.kit.mouse;
  p.kit.discard_keys();
  const Status status = m.mouse_init();
  p.store(status);
  if (status == Status::ok) {
    m.set_pointer_shape(kArrowShape, kPointerColor);
    m.show_pointer();
    m.mouse_track(1);
    p.s.mouse_present_flag = 1;
  } else {
    p.s.mouse_present_flag = 0;
  }
}

void shut_down_mouse(Program& p) {
  p.kit.discard_keys();
  if (p.s.mouse_present_flag == 1) {
    p.kit.mouse.hide_pointer();
    p.kit.mouse.mouse_stop();
  }
}

void update_pointer(Program& p) {
  Mouse& m = p.kit.mouse;
  int16_t x = 0, y = 0;
  p.store(m.get_pointer_position(x, y));
  if (x == p.s.pointer_x && y == p.s.pointer_y) return;
  p.s.pointer_x = x;
  p.s.pointer_y = y;
  if (p.s.pointer_shape == kHandShape) return;
  m.set_pointer_position(static_cast<int16_t>(x + kHandOffsetPx), static_cast<int16_t>(y + kHandOffsetPx));
  p.s.pointer_shape = kHandShape;
  p.store(m.set_pointer_shape(kHandShape, kPointerColor));
}

void run_selection(Program& p, int16_t type) {
  draw_menu_button(p, type, ButtonLook::pressed);
  p.announcer.chosen(type);
  switch (kApplications[static_cast<std::size_t>(type)].choice) {
    case Choice::quit: p.s.quit_flag = 1; break;
    case Choice::forms: p.announcer.back_at_menu(type, run_application(p, type)); break;
  }
  p.kit.delay_ms(kPressedPauseMs);
  draw_menu_button(p, type, ButtonLook::raised);
}

void dispatch(Program& p) {
  if (p.s.press_count != 0) {
    // Every button is tested with the same position; they do not overlap, so at most one
    // is chosen.
    for (int16_t type = 0; type < kApplicationTypeCount; ++type) {
      if (inside_button(p.s.buttons[static_cast<std::size_t>(type)], p.s.press_x, p.s.press_y)) {
        run_selection(p, type);
      }
    }
  }
  if (p.kit.key_waiting()) {
    const uint8_t key = p.kit.read_key();
    p.s.last_key = upper_case(key);
    const int16_t type = type_for_key(p.s.last_key);
    if (type >= 0) {
      run_selection(p, type);
    } else {
      play_tune(p, kErrorTune);
      p.announcer.refused_key(key);
    }
  }
}

void run_input_loop(Program& p) {
  set_up_mouse(p);
  p.s.quit_flag = 0;
  for (;;) {
    const uint32_t mouse_events = p.kit.mouse.events_seen();
    p.kit.mouse.get_press_info(kLeftButton, p.s.press_count, p.s.press_x, p.s.press_y);
    update_pointer(p);
    if (p.s.press_count != 0 || p.kit.key_waiting()) {
      dispatch(p);
      if (p.s.mouse_present_flag == 1) wait_for_buttons_released(p);
      // A "Quit" chosen by the click takes effect only after the pass's key.
      if (p.s.quit_flag != 0) {
        shut_down_mouse(p);
        return;
      }
    } else if (p.kit.mouse.events_seen() == mouse_events) {
      // Nothing happened during the pass: sleep until the next event instead of polling
      // again at once, which would keep a core busy. The key test of this pass may have
      // collected a movement or a press; then the next pass runs at once, as the DOS
      // loop's next poll would have.
      p.kit.wait_for_event();
    }
  }
}

}  // namespace nixor
