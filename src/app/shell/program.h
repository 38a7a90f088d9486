#pragma once
// The running program: the kit it draws and reads through, and its shared values.
#include "kit/kit.h"
#include "app/shell/shared_state.h"
#include "app/speech/announcer.h"

namespace nixor {

struct Program {
  explicit Program(Kit& k) : kit(k), announcer(k.speech) {}

  Kit& kit;
  SharedState s;
  // What the screen means, said through the device's speech service.
  Announcer announcer;

  // Stores a status in the result word, replacing the one before.
  void store(Status status) { s.result_word = code(status); }
  void store(int16_t value) { s.result_word = value; }

  // Drawing code brackets its drawing with these; they touch the pointer only while a
  // mouse is in use, and nest.
  void hide_pointer() {
    if (s.mouse_present_flag == 1) kit.mouse.hide_pointer();
  }
  void show_pointer() {
    if (s.mouse_present_flag == 1) kit.mouse.show_pointer();
  }
};

}  // namespace nixor
