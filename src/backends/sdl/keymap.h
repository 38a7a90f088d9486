#pragma once
// Real keys to DOS console bytes. SDL key-down, key-up and text-input events go in; the
// bytes that the DOS console would have given for them come out, in order: characters as
// their code page 437 byte, Enter 13, Backspace 8, Ctrl+letter 1-26, and each extended key
// as the byte 0 followed by its IBM PC scan code.
//
// Who gives what:
// - Characters come only from text input, each code point as its code page 437 byte (code
//   points that code page 437 lacks, and raw control characters, are dropped). A key-down
//   that will produce text gives no byte itself, so no character arrives twice.
// - Key-downs give the keys that have no text: Enter, Backspace, Tab, Escape, Ctrl and Alt
//   combinations, the function keys, the grey cursor keys and the keypad without Num Lock.
//   Which key it is comes from the physical key (the scancode), as the PC's keyboard sent
//   it, with one exception: Ctrl+letter follows the layout's letter (the keycode), as under
//   a DOS keyboard driver, falling back to the physical key on non-Latin layouts.
// - Text is ignored while Ctrl or Alt is held, except AltGr text: text that arrives with
//   KMOD_MODE, or with the right Alt while the left Alt is up, is kept, because X11 reports
//   AltGr either way depending on the layout. For the same reason a right Alt alone does not
//   turn a character key into Alt+key; the left Alt does.
// - Alt with keypad digits builds a decimal number that is given, modulo 256, as one byte
//   when the last Alt is released, as the PC's keyboard handler did. A result of 0 gives
//   nothing (the PC's handler stored no key for it either), so Alt+0 and Alt+256 are silent.
//   Any other key pressed meanwhile drops the number.
// - The keypad follows Num Lock (KMOD_NUM) but trusts the text more: SDL's idea of Num Lock
//   can disagree with the X server's (seen under Xvfb when a client toggles it), so a keypad
//   key-down that should act as a grey key holds its code back until the next key event, and
//   if the key types text meanwhile (SDL sends the text straight after its key-down), the
//   text wins and the code is dropped. So no key gives both, at the price of the code coming
//   with the key-up rather than the key-down.
// - Repeated key-downs (the OS's key repeat) count as fresh presses, as the PC's typematic
//   repeat did; repeated text arrives as text of its own.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace nixor {

class KeyTranslator {
 public:
  // Appends the console bytes that `event` gives (none for most events). Events other than
  // SDL_KEYDOWN, SDL_KEYUP and SDL_TEXTINPUT give nothing.
  void translate(const SDL_Event& event, std::vector<uint8_t>& out);

  // Forgets the held modifiers, any Alt+keypad number typed so far and a held-back keypad key. For when the window
  // loses the keyboard focus and the key-ups of held keys will never arrive.
  void reset();

 private:
  void key_down(const SDL_Keysym& key, std::vector<uint8_t>& out);
  void text(const char* utf8, std::vector<uint8_t>& out);
  // Gives the Alt+keypad number once no Alt is held any more.
  void finish_alt_number(std::vector<uint8_t>& out);

  uint16_t mods_ = KMOD_NONE;  // modifiers held as of the latest key event
  int alt_number_ = -1;        // Alt + keypad digits typed so far (modulo 256), -1 when none
  int held_keypad_scan_ = -1;  // a keypad key's grey-key scan code held back, -1 when none
};

}  // namespace nixor
