#pragma once
// Real keys to DOS console bytes. SDL key-down, key-up and text-input events go in; the
// bytes that the DOS console would have given for them come out, in order: characters as
// their code page 437 byte, Enter 13, Backspace 8, Ctrl+letter 1-26, and each extended key
// as the byte 0 followed by its IBM PC scan code.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace nixor {

class KeyTranslator {
 public:
  // Appends the console bytes that `event` gives (none for most events).
  void translate(const SDL_Event& event, std::vector<uint8_t>& out);

 private:
  int alt_number_ = -1;  // Alt + keypad digits typed so far, -1 when none
  bool text_pending_ = false;
};

}  // namespace nixor
