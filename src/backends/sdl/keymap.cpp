// The key table: what each physical key gives in each shift state, after the IBM PC
// keyboard's BIOS tables (the scan codes and control codes of the 101/102-key keyboard).
#include "backends/sdl/keymap.h"

#include <cstddef>
#include <cstring>
#include <string_view>

#include "kit/cp437.h"

namespace nixor {

namespace {

// What a key gives in one shift state: nothing, one byte, or an extended key (the byte 0
// followed by a scan code).
struct KeyBytes {
  enum class Kind : uint8_t { none, byte, extended };
  Kind kind = Kind::none;
  uint8_t value = 0;
};

constexpr KeyBytes kNone{};
constexpr KeyBytes byte(uint8_t b) { return {KeyBytes::Kind::byte, b}; }
constexpr KeyBytes ext(uint8_t scan) { return {KeyBytes::Kind::extended, scan}; }

// Whether a key's unshifted and shifted characters come from text input (character keys) or
// from the key-down (keys without text).
enum class Source : uint8_t { text, key };

struct KeyRow {
  SDL_Scancode scancode;
  Source source;
  KeyBytes plain, shift, ctrl, alt;  // plain and shift are unused for Source::text
};

// Character keys. Ctrl gives the ASCII control codes the PC gave (Ctrl+2 is the NUL
// character, which the console passes on as 0 then 3, like an extended key); Alt gives the
// key's make code, Alt+digits 120-131.
constexpr KeyRow kCharacterKeys[] = {
    {SDL_SCANCODE_Q, Source::text, kNone, kNone, byte(17), ext(16)},
    {SDL_SCANCODE_W, Source::text, kNone, kNone, byte(23), ext(17)},
    {SDL_SCANCODE_E, Source::text, kNone, kNone, byte(5), ext(18)},
    {SDL_SCANCODE_R, Source::text, kNone, kNone, byte(18), ext(19)},
    {SDL_SCANCODE_T, Source::text, kNone, kNone, byte(20), ext(20)},
    {SDL_SCANCODE_Y, Source::text, kNone, kNone, byte(25), ext(21)},
    {SDL_SCANCODE_U, Source::text, kNone, kNone, byte(21), ext(22)},
    {SDL_SCANCODE_I, Source::text, kNone, kNone, byte(9), ext(23)},
    {SDL_SCANCODE_O, Source::text, kNone, kNone, byte(15), ext(24)},
    {SDL_SCANCODE_P, Source::text, kNone, kNone, byte(16), ext(25)},
    {SDL_SCANCODE_A, Source::text, kNone, kNone, byte(1), ext(30)},
    {SDL_SCANCODE_S, Source::text, kNone, kNone, byte(19), ext(31)},
    {SDL_SCANCODE_D, Source::text, kNone, kNone, byte(4), ext(32)},
    {SDL_SCANCODE_F, Source::text, kNone, kNone, byte(6), ext(33)},
    {SDL_SCANCODE_G, Source::text, kNone, kNone, byte(7), ext(34)},
    {SDL_SCANCODE_H, Source::text, kNone, kNone, byte(8), ext(35)},
    {SDL_SCANCODE_J, Source::text, kNone, kNone, byte(10), ext(36)},
    {SDL_SCANCODE_K, Source::text, kNone, kNone, byte(11), ext(37)},
    {SDL_SCANCODE_L, Source::text, kNone, kNone, byte(12), ext(38)},
    {SDL_SCANCODE_Z, Source::text, kNone, kNone, byte(26), ext(44)},
    {SDL_SCANCODE_X, Source::text, kNone, kNone, byte(24), ext(45)},
    {SDL_SCANCODE_C, Source::text, kNone, kNone, byte(3), ext(46)},
    {SDL_SCANCODE_V, Source::text, kNone, kNone, byte(22), ext(47)},
    {SDL_SCANCODE_B, Source::text, kNone, kNone, byte(2), ext(48)},
    {SDL_SCANCODE_N, Source::text, kNone, kNone, byte(14), ext(49)},
    {SDL_SCANCODE_M, Source::text, kNone, kNone, byte(13), ext(50)},
    {SDL_SCANCODE_1, Source::text, kNone, kNone, kNone, ext(120)},
    {SDL_SCANCODE_2, Source::text, kNone, kNone, ext(3), ext(121)},
    {SDL_SCANCODE_3, Source::text, kNone, kNone, kNone, ext(122)},
    {SDL_SCANCODE_4, Source::text, kNone, kNone, kNone, ext(123)},
    {SDL_SCANCODE_5, Source::text, kNone, kNone, kNone, ext(124)},
    {SDL_SCANCODE_6, Source::text, kNone, kNone, byte(30), ext(125)},
    {SDL_SCANCODE_7, Source::text, kNone, kNone, kNone, ext(126)},
    {SDL_SCANCODE_8, Source::text, kNone, kNone, kNone, ext(127)},
    {SDL_SCANCODE_9, Source::text, kNone, kNone, kNone, ext(128)},
    {SDL_SCANCODE_0, Source::text, kNone, kNone, kNone, ext(129)},
    {SDL_SCANCODE_MINUS, Source::text, kNone, kNone, byte(31), ext(130)},
    {SDL_SCANCODE_EQUALS, Source::text, kNone, kNone, kNone, ext(131)},
    {SDL_SCANCODE_LEFTBRACKET, Source::text, kNone, kNone, byte(27), ext(26)},
    {SDL_SCANCODE_RIGHTBRACKET, Source::text, kNone, kNone, byte(29), ext(27)},
    {SDL_SCANCODE_SEMICOLON, Source::text, kNone, kNone, kNone, ext(39)},
    {SDL_SCANCODE_APOSTROPHE, Source::text, kNone, kNone, kNone, ext(40)},
    {SDL_SCANCODE_GRAVE, Source::text, kNone, kNone, kNone, ext(41)},
    {SDL_SCANCODE_BACKSLASH, Source::text, kNone, kNone, byte(28), ext(43)},
    {SDL_SCANCODE_COMMA, Source::text, kNone, kNone, kNone, ext(51)},
    {SDL_SCANCODE_PERIOD, Source::text, kNone, kNone, kNone, ext(52)},
    {SDL_SCANCODE_SLASH, Source::text, kNone, kNone, kNone, ext(53)},
    {SDL_SCANCODE_SPACE, Source::text, kNone, kNone, byte(32), byte(32)},
    // The keypad's operator keys type their characters whether Num Lock is on or not.
    {SDL_SCANCODE_KP_DIVIDE, Source::text, kNone, kNone, ext(149), ext(164)},
    {SDL_SCANCODE_KP_MULTIPLY, Source::text, kNone, kNone, ext(150), ext(55)},
    {SDL_SCANCODE_KP_MINUS, Source::text, kNone, kNone, ext(142), ext(74)},
    {SDL_SCANCODE_KP_PLUS, Source::text, kNone, kNone, ext(144), ext(78)},
};

// Keys without text. Alt+Enter is the window's fullscreen switch, so it gives nothing.
constexpr KeyRow kControlKeys[] = {
    {SDL_SCANCODE_RETURN, Source::key, byte(13), byte(13), byte(10), kNone},
    {SDL_SCANCODE_KP_ENTER, Source::key, byte(13), byte(13), byte(10), kNone},
    {SDL_SCANCODE_BACKSPACE, Source::key, byte(8), byte(8), byte(127), ext(14)},
    {SDL_SCANCODE_TAB, Source::key, byte(9), ext(15), ext(148), ext(165)},
    {SDL_SCANCODE_ESCAPE, Source::key, byte(27), byte(27), byte(27), ext(1)},
    {SDL_SCANCODE_F1, Source::key, ext(59), ext(84), ext(94), ext(104)},
    {SDL_SCANCODE_F2, Source::key, ext(60), ext(85), ext(95), ext(105)},
    {SDL_SCANCODE_F3, Source::key, ext(61), ext(86), ext(96), ext(106)},
    {SDL_SCANCODE_F4, Source::key, ext(62), ext(87), ext(97), ext(107)},
    {SDL_SCANCODE_F5, Source::key, ext(63), ext(88), ext(98), ext(108)},
    {SDL_SCANCODE_F6, Source::key, ext(64), ext(89), ext(99), ext(109)},
    {SDL_SCANCODE_F7, Source::key, ext(65), ext(90), ext(100), ext(110)},
    {SDL_SCANCODE_F8, Source::key, ext(66), ext(91), ext(101), ext(111)},
    {SDL_SCANCODE_F9, Source::key, ext(67), ext(92), ext(102), ext(112)},
    {SDL_SCANCODE_F10, Source::key, ext(68), ext(93), ext(103), ext(113)},
    {SDL_SCANCODE_F11, Source::key, ext(133), ext(135), ext(137), ext(139)},
    {SDL_SCANCODE_F12, Source::key, ext(134), ext(136), ext(138), ext(140)},
};

// The grey cursor keys. Shift does not change their codes.
constexpr KeyRow kHome = {SDL_SCANCODE_HOME, Source::key, ext(71), ext(71), ext(119), ext(151)};
constexpr KeyRow kUp = {SDL_SCANCODE_UP, Source::key, ext(72), ext(72), ext(141), ext(152)};
constexpr KeyRow kPageUp = {SDL_SCANCODE_PAGEUP, Source::key, ext(73), ext(73), ext(132), ext(153)};
constexpr KeyRow kLeft = {SDL_SCANCODE_LEFT, Source::key, ext(75), ext(75), ext(115), ext(155)};
constexpr KeyRow kRight = {SDL_SCANCODE_RIGHT, Source::key, ext(77), ext(77), ext(116), ext(157)};
constexpr KeyRow kEnd = {SDL_SCANCODE_END, Source::key, ext(79), ext(79), ext(117), ext(159)};
constexpr KeyRow kDown = {SDL_SCANCODE_DOWN, Source::key, ext(80), ext(80), ext(145), ext(160)};
constexpr KeyRow kPageDown = {SDL_SCANCODE_PAGEDOWN, Source::key, ext(81), ext(81), ext(118), ext(161)};
constexpr KeyRow kInsert = {SDL_SCANCODE_INSERT, Source::key, ext(82), ext(82), ext(146), ext(162)};
constexpr KeyRow kDelete = {SDL_SCANCODE_DELETE, Source::key, ext(83), ext(83), ext(147), ext(163)};
// The keypad's middle key has no cursor function.
constexpr KeyRow kCentre = {SDL_SCANCODE_KP_5, Source::key, kNone, kNone, ext(143), kNone};

constexpr const KeyRow* kGreyKeys[] = {&kHome, &kUp,  &kPageUp,    &kLeft,   &kRight,
                                       &kEnd,  &kDown, &kPageDown, &kInsert, &kDelete};

// The keypad keys with a digit, the digit, and the grey key they act as without Num Lock.
struct KeypadKey {
  SDL_Scancode scancode;
  int digit;  // -1 for the keypad's full stop
  const KeyRow* grey;
};

constexpr KeypadKey kKeypad[] = {
    {SDL_SCANCODE_KP_0, 0, &kInsert}, {SDL_SCANCODE_KP_1, 1, &kEnd},
    {SDL_SCANCODE_KP_2, 2, &kDown},   {SDL_SCANCODE_KP_3, 3, &kPageDown},
    {SDL_SCANCODE_KP_4, 4, &kLeft},   {SDL_SCANCODE_KP_5, 5, &kCentre},
    {SDL_SCANCODE_KP_6, 6, &kRight},  {SDL_SCANCODE_KP_7, 7, &kHome},
    {SDL_SCANCODE_KP_8, 8, &kUp},     {SDL_SCANCODE_KP_9, 9, &kPageUp},
    {SDL_SCANCODE_KP_PERIOD, -1, &kDelete},
};

const KeyRow* find_row(SDL_Scancode scancode) {
  for (const KeyRow& row : kCharacterKeys) {
    if (row.scancode == scancode) return &row;
  }
  for (const KeyRow& row : kControlKeys) {
    if (row.scancode == scancode) return &row;
  }
  for (const KeyRow* row : kGreyKeys) {
    if (row->scancode == scancode) return row;
  }
  return nullptr;
}

const KeypadKey* find_keypad(SDL_Scancode scancode) {
  for (const KeypadKey& key : kKeypad) {
    if (key.scancode == scancode) return &key;
  }
  return nullptr;
}

// The modifier bit that a modifier key itself sets, or 0 for other keys.
uint16_t modifier_bit(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_LSHIFT: return KMOD_LSHIFT;
    case SDL_SCANCODE_RSHIFT: return KMOD_RSHIFT;
    case SDL_SCANCODE_LCTRL: return KMOD_LCTRL;
    case SDL_SCANCODE_RCTRL: return KMOD_RCTRL;
    case SDL_SCANCODE_LALT: return KMOD_LALT;
    case SDL_SCANCODE_RALT: return KMOD_RALT;
    case SDL_SCANCODE_LGUI: return KMOD_LGUI;
    case SDL_SCANCODE_RGUI: return KMOD_RGUI;
    case SDL_SCANCODE_MODE: return KMOD_MODE;
    default: return 0;
  }
}

bool is_modifier_or_lock(SDL_Scancode scancode) {
  return modifier_bit(scancode) != 0 || scancode == SDL_SCANCODE_CAPSLOCK ||
         scancode == SDL_SCANCODE_NUMLOCKCLEAR || scancode == SDL_SCANCODE_SCROLLLOCK;
}

// X11 reports AltGr as KMOD_MODE on some layouts and as the right Alt on others.
bool altgr_held(uint16_t mods) {
  return (mods & KMOD_MODE) != 0 || ((mods & KMOD_RALT) != 0 && (mods & KMOD_LALT) == 0);
}

void emit(KeyBytes k, std::vector<uint8_t>& out) {
  switch (k.kind) {
    case KeyBytes::Kind::none:
      break;
    case KeyBytes::Kind::byte:
      out.push_back(k.value);
      break;
    case KeyBytes::Kind::extended:
      out.push_back(0);
      out.push_back(k.value);
      break;
  }
}

}  // namespace

void KeyTranslator::translate(const SDL_Event& event, std::vector<uint8_t>& out) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_Keysym& key = event.key.keysym;
      // The event's own modifier state, made certain for the modifier key that changed: a
      // modifier's own key-up must never count it as still held.
      mods_ = key.mod;
      if (const uint16_t bit = modifier_bit(key.scancode); bit != 0) {
        if (event.type == SDL_KEYDOWN) {
          mods_ |= bit;
        } else {
          mods_ &= static_cast<uint16_t>(~bit);
        }
      }
      if (held_keypad_scan_ >= 0) {
        // No text came for the keypad key: it was a grey key after all.
        out.push_back(0);
        out.push_back(static_cast<uint8_t>(held_keypad_scan_));
        held_keypad_scan_ = -1;
      }
      finish_alt_number(out);
      if (event.type == SDL_KEYDOWN) key_down(key, out);
      return;
    }
    case SDL_TEXTINPUT:
      text(event.text.text, out);
      return;
    default:
      return;
  }
}

void KeyTranslator::reset() {
  mods_ = KMOD_NONE;
  alt_number_ = -1;
  held_keypad_scan_ = -1;
}

void KeyTranslator::finish_alt_number(std::vector<uint8_t>& out) {
  if (alt_number_ < 0 || (mods_ & KMOD_ALT) != 0) return;
  // The PC's keyboard handler stored no key when the number came to 0.
  if (alt_number_ != 0) out.push_back(static_cast<uint8_t>(alt_number_));
  alt_number_ = -1;
}

void KeyTranslator::key_down(const SDL_Keysym& key, std::vector<uint8_t>& out) {
  if (is_modifier_or_lock(key.scancode)) return;
  const bool alt = (mods_ & KMOD_ALT) != 0;
  const bool ctrl = (mods_ & KMOD_CTRL) != 0;
  const bool shift = (mods_ & KMOD_SHIFT) != 0;

  const KeypadKey* pad = find_keypad(key.scancode);
  if (alt && pad != nullptr && pad->digit >= 0) {
    // Either Alt works here, as both did on the PC; the digits count whatever Num Lock is.
    alt_number_ = ((alt_number_ < 0 ? 0 : alt_number_) * 10 + pad->digit) % 256;
    return;
  }
  alt_number_ = -1;  // any other key abandons a number being typed

  const KeyRow* row = nullptr;
  if (pad != nullptr) {
    // Num Lock makes the keypad type digits through text input; Shift inverts Num Lock, as
    // on the PC and in X11's keypad levels. Ctrl and Alt always give the grey key's codes.
    const bool digits = ((mods_ & KMOD_NUM) != 0) != shift;
    if (digits && !ctrl && !alt) return;
    row = pad->grey;
    if (!ctrl && !alt) {
      if (row->plain.kind == KeyBytes::Kind::extended) held_keypad_scan_ = row->plain.value;
      return;
    }
  } else {
    row = find_row(key.scancode);
  }

  if (row != nullptr && row->source == Source::text) {
    // A character key types through text input unless a real Alt or Ctrl is held; with
    // AltGr it types its AltGr character.
    if (altgr_held(mods_)) return;
    if (alt) {
      emit(row->alt, out);
      return;
    }
    if (ctrl) {
      // Ctrl+letter follows the layout's letter, the rest of the keys their position.
      if (key.sym >= SDLK_a && key.sym <= SDLK_z) {
        out.push_back(static_cast<uint8_t>(key.sym - SDLK_a + 1));
      } else {
        emit(row->ctrl, out);
      }
    }
    return;
  }
  if (row == nullptr) {
    // A key the table does not know types through text input if it types at all; only
    // Ctrl with a layout letter (a letter moved onto another key) still gives its code.
    if (ctrl && !alt && !altgr_held(mods_) && key.sym >= SDLK_a && key.sym <= SDLK_z) {
      out.push_back(static_cast<uint8_t>(key.sym - SDLK_a + 1));
    }
    return;
  }
  if (alt) {
    emit(row->alt, out);
  } else if (ctrl) {
    emit(row->ctrl, out);
  } else if (shift) {
    emit(row->shift, out);
  } else {
    emit(row->plain, out);
  }
}

void KeyTranslator::text(const char* utf8, std::vector<uint8_t>& out) {
  held_keypad_scan_ = -1;  // the keypad key typed a character, so it was no grey key
  // Alt+keypad digits type nothing else; Ctrl and Alt combinations are keys, not text.
  if (alt_number_ >= 0) return;
  if ((mods_ & (KMOD_CTRL | KMOD_ALT)) != 0 && !altgr_held(mods_)) return;
  // The text is zero-terminated within its fixed-size field.
  const void* end = std::memchr(utf8, 0, SDL_TEXTINPUTEVENT_TEXT_SIZE);
  const std::string_view s(utf8, end != nullptr ? static_cast<const char*>(end) - utf8
                                                : SDL_TEXTINPUTEVENT_TEXT_SIZE);
  std::size_t pos = 0;
  char32_t cp = 0;
  while (next_utf8(s, pos, cp)) {
    // Control characters are the key-downs' business; SDL sends none, but a stray one must
    // not act as Enter or Escape.
    if (cp < 0x20 || cp == 0x7F) continue;
    const int b = unicode_to_cp437(cp);
    if (b >= 0) out.push_back(static_cast<uint8_t>(b));
  }
}

}  // namespace nixor
