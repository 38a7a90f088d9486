// The key table, driven by hand-made SDL events: no window, no SDL_Init.
#include "backends/sdl/keymap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

namespace nixor {
namespace {

// One thing that happens at the keyboard.
struct Act {
  // A repeat is a further key-down of a key already held, as SDL reports it; text stands for an
  // SDL_TEXTINPUT event, which names no key.
  enum class Kind { down, up, repeat, text };
  Kind kind;
  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
  SDL_Keycode sym = SDLK_UNKNOWN;  // SDLK_UNKNOWN: the US layout's key for the scancode
  // UTF-8, read for text acts alone. The pointer is not owned, so the string must outlive the act;
  // the tables below pass literals.
  const char* text = "";
};

// The text member keeps its empty default here, and the same goes for up and repeat.
Act down(SDL_Scancode s, SDL_Keycode sym = SDLK_UNKNOWN) { return {Act::Kind::down, s, sym}; }
Act up(SDL_Scancode s, SDL_Keycode sym = SDLK_UNKNOWN) { return {Act::Kind::up, s, sym}; }
Act repeat(SDL_Scancode s) { return {Act::Kind::repeat, s}; }
Act text(const char* t) { return {Act::Kind::text, SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, t}; }

// A simulated keyboard that fills events the way SDL does: a modifier key's own bit is already
// set in its key-down and already clear in its key-up.
class Keyboard {
 public:
  // Num Lock is chosen here for the keyboard's whole life: modifier_bit has no entry for the Num
  // Lock key, so pressing it in a table does not toggle the state.
  explicit Keyboard(bool num_lock) : mods_(num_lock ? KMOD_NUM : KMOD_NONE) {}

  // Each call moves the simulated keyboard on by one act, because mods_ carries over to the next.
  // Acts must therefore be turned into events once each and in order.
  SDL_Event event(const Act& a) {
    SDL_Event e;
    // SDL_Event is a union, so the whole of it is zeroed. This also ends the text below with a
    // zero byte, since strncpy adds none when it fills the length it is given.
    std::memset(&e, 0, sizeof e);
    // Text leaves before the modifier handling: SDL's text event has no modifier field, so the
    // translator has to know from earlier key events whether Ctrl or Alt is held.
    if (a.kind == Act::Kind::text) {
      e.type = SDL_TEXTINPUT;
      std::strncpy(e.text.text, a.text, sizeof e.text.text - 1);
      return e;
    }
    // Zero for an ordinary key, which makes both branches below leave mods_ as it was.
    const uint16_t bit = modifier_bit(a.scancode);
    if (a.kind == Act::Kind::up) {
      // The left and right keys have separate bits, so releasing right Alt while left Alt is down
      // leaves KMOD_LALT set. The cast is there because ~ works on a promoted int.
      mods_ &= static_cast<uint16_t>(~bit);
    } else {
      mods_ |= bit;
    }
    // A repeat is an ordinary SDL_KEYDOWN that differs from the first one just in its repeat
    // field.
    e.type = a.kind == Act::Kind::up ? SDL_KEYUP : SDL_KEYDOWN;
    e.key.state = a.kind == Act::Kind::up ? SDL_RELEASED : SDL_PRESSED;
    e.key.repeat = a.kind == Act::Kind::repeat ? 1 : 0;
    e.key.keysym.scancode = a.scancode;
    // A sym given by the act stands for another layout: scancode Q with SDLK_a is the key at the
    // US Q position on a layout that has A there.
    e.key.keysym.sym = a.sym != SDLK_UNKNOWN ? a.sym : us_sym(a.scancode);
    // Taken after the update above, so a modifier's own bit is in its key-down and gone from its
    // key-up.
    e.key.keysym.mod = mods_;
    return e;
  }

 private:
  static uint16_t modifier_bit(SDL_Scancode s) {
    switch (s) {
      case SDL_SCANCODE_LSHIFT: return KMOD_LSHIFT;
      case SDL_SCANCODE_RSHIFT: return KMOD_RSHIFT;
      case SDL_SCANCODE_LCTRL: return KMOD_LCTRL;
      case SDL_SCANCODE_RCTRL: return KMOD_RCTRL;
      case SDL_SCANCODE_LALT: return KMOD_LALT;
      case SDL_SCANCODE_RALT: return KMOD_RALT;
      case SDL_SCANCODE_MODE: return KMOD_MODE;
      default: return 0;
    }
  }
  // Only the letters matter to the translator (Ctrl+letter follows the keycode).
  static SDL_Keycode us_sym(SDL_Scancode s) {
    // SDL numbers the letter scancodes in alphabetical order from 4, so scancode C, which is 6,
    // gives 'a' + 2 = 'c'.
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return SDLK_a + (s - SDL_SCANCODE_A);
    // This sets a high bit beside the scancode, so a key that is not a letter cannot pass for a
    // Latin one. The digit and punctuation keys do not get their ASCII keycodes here.
    return SDL_SCANCODE_TO_KEYCODE(s);
  }
  // The modifiers held after the last key event, plus the fixed Num Lock bit.
  uint16_t mods_;
};

// One row of the table: the acts are played in order to a fresh translator, and the bytes are
// everything it must have produced by the end.
struct Case {
  const char* name;
  std::vector<Act> acts;
  // Empty means that the acts must produce nothing at all. A key without a character is two bytes,
  // 0 and then its code.
  std::vector<uint8_t> bytes;
  bool num_lock = false;
};

constexpr auto kLShift = SDL_SCANCODE_LSHIFT;
constexpr auto kLCtrl = SDL_SCANCODE_LCTRL;
constexpr auto kLAlt = SDL_SCANCODE_LALT;
constexpr auto kRAlt = SDL_SCANCODE_RALT;

// Key-down, text, key-up.
std::vector<Act> type(SDL_Scancode s, const char* t, SDL_Keycode sym = SDLK_UNKNOWN) {
  // The text stands between the two key events, where SDL delivers it. A keypad key depends on
  // this order: text that comes before the next key event claims the key, otherwise it counts as a
  // grey key.
  return {down(s, sym), text(t), up(s, sym)};
}
// Key-down, key-up.
std::vector<Act> press(SDL_Scancode s, SDL_Keycode sym = SDLK_UNKNOWN) { return {down(s, sym), up(s, sym)}; }
// `inner` with modifier `m` held around it.
std::vector<Act> with(SDL_Scancode m, std::vector<Act> inner) {
  // inner is a copy, so the caller's list stays as it was. Nested calls release in reverse:
  // with(kLAlt, with(kRAlt, x)) gives left down, right down, x, right up, left up.
  inner.insert(inner.begin(), down(m));
  inner.push_back(up(m));
  return inner;
}
// Where cat stands matters for Alt numbers. Inside one with, Alt stays down across all the parts
// and 6, 6 makes 66; two with calls joined by cat release Alt in between and give two separate
// bytes.
std::vector<Act> cat(std::initializer_list<std::vector<Act>> parts) {
  std::vector<Act> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Alt+keypad digits build a decimal number kept modulo 256: 3, 0, 0 gives 300 - 256 = 44, and 2,
// 5, 6 gives 0, which sends nothing. Leading zeros do no harm, so 0, 6, 5 is 65, 'A'. Another
// ordinary key drops the number, while a Shift pressed between the digits does not.
std::vector<Case> cases() {
  // Some literals are split because a hex escape takes every hex digit that follows: "\xAC"
  // directly before b would be read as one escape, \xACb. In the malformed text the lone \xC3 is
  // dropped but the x after it must survive. Function keys run in tens: F1 is 59, with Shift 84,
  // with Ctrl 94 and with Alt 104. In the non-Latin row 0x442 is a Cyrillic letter, so Ctrl falls
  // back to the key's position, N, the 14th letter.
  std::vector<Case> c = {
      // Characters come from text input, as code page 437 bytes.
      {"LetterKeyTypesOnce", type(SDL_SCANCODE_A, "a"), {'a'}},
      {"ShiftedLetterTypesOnce", with(kLShift, type(SDL_SCANCODE_A, "A")), {'A'}},
      {"SpaceTypesOnce", type(SDL_SCANCODE_SPACE, " "), {' '}},
      {"TildeAndBraceAreAscii", cat({type(SDL_SCANCODE_GRAVE, "~"), type(SDL_SCANCODE_LEFTBRACKET, "{")}), {'~', '{'}},
      {"AccentedLettersGiveTheirCp437Bytes",
       cat({type(SDL_SCANCODE_2, "\xC3\xA9"), type(SDL_SCANCODE_LEFTBRACKET, "\xC3\xBC"),
            type(SDL_SCANCODE_9, "\xC3\x87"), type(SDL_SCANCODE_3, "\xC2\xA3")}),
       {130, 129, 128, 156}},
      {"BoxAndShadeCharactersGiveTheirBytes", {text("\xE2\x96\x91\xE2\x95\x90")}, {176, 205}},
      {"HouseGlyphGives127", {text("\xE2\x8C\x82")}, {127}},
      {"CharactersCp437LacksAreDropped", {text("a\xE2\x82\xAC" "b\xE6\x97\xA5")}, {'a', 'b'}},
      {"RawControlCharactersInTextAreDropped", {text("\r\x1b\x7f")}, {}},
      {"MalformedUtf8IsDropped", {text("\xC3x\xFF")}, {'x'}},
      // Ctrl and Alt suppress text; AltGr does not.
      {"CtrlLetterGivesItsCodeAndNoText", with(kLCtrl, type(SDL_SCANCODE_A, "a")), {1}},
      {"CtrlDigitGivesNothing", with(kLCtrl, type(SDL_SCANCODE_1, "1")), {}},
      {"AltLetterGivesScanCodeAndNoText", with(kLAlt, type(SDL_SCANCODE_Q, "q")), {0, 16}},
      {"AltGrAsModeKeepsText", with(SDL_SCANCODE_MODE, type(SDL_SCANCODE_Q, "@")), {'@'}},
      {"AltGrAsRightAltKeepsText", with(kRAlt, type(SDL_SCANCODE_E, "\xE2\x82\xAC" "\xC3\xA9")), {130}},
      {"RightAltWithLeftAltIsAlt", with(kLAlt, with(kRAlt, type(SDL_SCANCODE_Q, "q"))), {0, 16}},
      {"CtrlWithAltGrKeepsText", with(kLCtrl, with(kRAlt, type(SDL_SCANCODE_Q, "@"))), {'@'}},
      {"TextAfterCtrlReleasedIsKept", cat({with(kLCtrl, press(SDL_SCANCODE_B)), type(SDL_SCANCODE_B, "b")}), {2, 'b'}},
      // Keys without text.
      {"EnterGives13", press(SDL_SCANCODE_RETURN), {13}},
      {"KeypadEnterGives13", press(SDL_SCANCODE_KP_ENTER), {13}},
      {"BackspaceGives8", press(SDL_SCANCODE_BACKSPACE), {8}},
      {"TabGives9", press(SDL_SCANCODE_TAB), {9}},
      {"ShiftTabIsExtended15", with(kLShift, press(SDL_SCANCODE_TAB)), {0, 15}},
      {"EscapeGives27", press(SDL_SCANCODE_ESCAPE), {27}},
      {"CtrlAAndZGive1And26", with(kLCtrl, cat({press(SDL_SCANCODE_A), press(SDL_SCANCODE_Z)})), {1, 26}},
      {"CtrlHMNCGiveTheirCodes",
       with(kLCtrl, cat({press(SDL_SCANCODE_H), press(SDL_SCANCODE_M), press(SDL_SCANCODE_N), press(SDL_SCANCODE_C)})),
       {8, 13, 14, 3}},
      {"CtrlShiftLetterIsStillControlCode", with(kLShift, with(kLCtrl, press(SDL_SCANCODE_N))), {14}},
      {"CtrlLetterFollowsLayoutLetter", with(kLCtrl, press(SDL_SCANCODE_Q, SDLK_a)), {1}},
      {"CtrlLetterMovedOntoPunctuationKey", with(kLCtrl, press(SDL_SCANCODE_SEMICOLON, SDLK_m)), {13}},
      {"CtrlLetterOnNonLatinLayoutUsesPosition", with(kLCtrl, press(SDL_SCANCODE_N, 0x442)), {14}},
      {"AltEnterGivesNothing", with(kLAlt, press(SDL_SCANCODE_RETURN)), {}},
      {"AltKeypadEnterGivesNothing", with(kRAlt, press(SDL_SCANCODE_KP_ENTER)), {}},
      // Function keys.
      {"F1ToF10", cat({press(SDL_SCANCODE_F1), press(SDL_SCANCODE_F10)}), {0, 59, 0, 68}},
      {"F11AndF12", cat({press(SDL_SCANCODE_F11), press(SDL_SCANCODE_F12)}), {0, 133, 0, 134}},
      {"ShiftF1ToF10", with(kLShift, cat({press(SDL_SCANCODE_F1), press(SDL_SCANCODE_F10)})), {0, 84, 0, 93}},
      {"CtrlF1ToF10", with(kLCtrl, cat({press(SDL_SCANCODE_F1), press(SDL_SCANCODE_F10)})), {0, 94, 0, 103}},
      {"AltF1ToF10", with(kLAlt, cat({press(SDL_SCANCODE_F1), press(SDL_SCANCODE_F10)})), {0, 104, 0, 113}},
      {"RightAltF5IsAltF5", with(kRAlt, press(SDL_SCANCODE_F5)), {0, 108}},
      // Grey cursor keys.
      {"GreyKeys",
       cat({press(SDL_SCANCODE_HOME), press(SDL_SCANCODE_UP), press(SDL_SCANCODE_PAGEUP), press(SDL_SCANCODE_LEFT),
            press(SDL_SCANCODE_RIGHT), press(SDL_SCANCODE_END), press(SDL_SCANCODE_DOWN),
            press(SDL_SCANCODE_PAGEDOWN), press(SDL_SCANCODE_INSERT), press(SDL_SCANCODE_DELETE)}),
       {0, 71, 0, 72, 0, 73, 0, 75, 0, 77, 0, 79, 0, 80, 0, 81, 0, 82, 0, 83}},
      {"ShiftDoesNotChangeGreyKeys", with(kLShift, press(SDL_SCANCODE_DELETE)), {0, 83}},
      // Alt+letter and Alt+digit by physical key.
      {"AltLetterRowEnds",
       with(kLAlt, cat({press(SDL_SCANCODE_Q), press(SDL_SCANCODE_P), press(SDL_SCANCODE_A), press(SDL_SCANCODE_L),
                        press(SDL_SCANCODE_Z), press(SDL_SCANCODE_M)})),
       {0, 16, 0, 25, 0, 30, 0, 38, 0, 44, 0, 50}},
      {"AltLetterUsesPhysicalKey", with(kLAlt, press(SDL_SCANCODE_Q, SDLK_a)), {0, 16}},
      {"AltDigits", with(kLAlt, cat({press(SDL_SCANCODE_1), press(SDL_SCANCODE_9), press(SDL_SCANCODE_0)})),
       {0, 120, 0, 128, 0, 129}},
      // The keypad.
      {"KeypadWithoutNumLockActsAsGreyKeys",
       cat({press(SDL_SCANCODE_KP_7), press(SDL_SCANCODE_KP_8), press(SDL_SCANCODE_KP_9), press(SDL_SCANCODE_KP_4),
            press(SDL_SCANCODE_KP_5), press(SDL_SCANCODE_KP_6), press(SDL_SCANCODE_KP_1), press(SDL_SCANCODE_KP_2),
            press(SDL_SCANCODE_KP_3), press(SDL_SCANCODE_KP_0), press(SDL_SCANCODE_KP_PERIOD)}),
       {0, 71, 0, 72, 0, 73, 0, 75, 0, 77, 0, 79, 0, 80, 0, 81, 0, 82, 0, 83}},
      {"KeypadWithNumLockTypesDigitsOnce", cat({type(SDL_SCANCODE_KP_7, "7"), type(SDL_SCANCODE_KP_PERIOD, ".")}),
       {'7', '.'}, true},
      {"ShiftInvertsNumLockOn", with(kLShift, press(SDL_SCANCODE_KP_7)), {0, 71}, true},
      {"ShiftInvertsNumLockOff", with(kLShift, type(SDL_SCANCODE_KP_7, "7")), {'7'}},
      {"KeypadTextWinsOverStaleNumLockState", cat({type(SDL_SCANCODE_KP_PERIOD, "."), type(SDL_SCANCODE_KP_3, "3")}),
       {'.', '3'}},
      {"RepeatedKeypadGreyKey", {down(SDL_SCANCODE_KP_8), repeat(SDL_SCANCODE_KP_8), up(SDL_SCANCODE_KP_8)},
       {0, 72, 0, 72}},
      {"KeypadGreyKeyThenOverlappingLetter",
       {down(SDL_SCANCODE_KP_4), down(SDL_SCANCODE_A), text("a"), up(SDL_SCANCODE_KP_4), up(SDL_SCANCODE_A)},
       {0, 75, 'a'}},
      {"KeypadOperatorsTypeText", type(SDL_SCANCODE_KP_PLUS, "+"), {'+'}},
      // Alt + keypad digits: one byte when Alt is released.
      {"AltKeypad130", with(kLAlt, cat({press(SDL_SCANCODE_KP_1), press(SDL_SCANCODE_KP_3), press(SDL_SCANCODE_KP_0)})),
       {130}},
      {"AltKeypad256IsZeroAndGivesNothing",
       with(kLAlt, cat({press(SDL_SCANCODE_KP_2), press(SDL_SCANCODE_KP_5), press(SDL_SCANCODE_KP_6)})), {}},
      {"AltKeypad0GivesNothing", with(kLAlt, press(SDL_SCANCODE_KP_0)), {}},
      {"AltKeypadIsModulo256",
       with(kLAlt, cat({press(SDL_SCANCODE_KP_3), press(SDL_SCANCODE_KP_0), press(SDL_SCANCODE_KP_0)})), {44}},
      {"AltKeypadLeadingZeros",
       with(kLAlt, cat({press(SDL_SCANCODE_KP_0), press(SDL_SCANCODE_KP_6), press(SDL_SCANCODE_KP_5)})), {'A'}},
      {"AltKeypadWithNumLockIgnoresDigitText",
       with(kLAlt, cat({type(SDL_SCANCODE_KP_2, "2"), type(SDL_SCANCODE_KP_5, "5"), type(SDL_SCANCODE_KP_5, "5")})),
       {255}, true},
      {"RightAltKeypadWorksAndIgnoresText",
       with(kRAlt, cat({type(SDL_SCANCODE_KP_1, "1"), type(SDL_SCANCODE_KP_7, "7"), type(SDL_SCANCODE_KP_6, "6")})),
       {176}, true},
      {"AltKeypadTwoNumbersInARow",
       cat({with(kLAlt, press(SDL_SCANCODE_KP_6)), with(kLAlt, cat({press(SDL_SCANCODE_KP_6), press(SDL_SCANCODE_KP_6)}))}),
       {6, 66}},
      {"OtherKeyAbandonsAltNumber", with(kLAlt, cat({press(SDL_SCANCODE_KP_6), press(SDL_SCANCODE_Q)})), {0, 16}},
      {"AltKeypadSurvivesOtherModifier",
       with(kLAlt, cat({press(SDL_SCANCODE_KP_6), press(kLShift), press(SDL_SCANCODE_KP_5)})), {'A'}},
      // Key repeat.
      {"RepeatedBackspace", {down(SDL_SCANCODE_BACKSPACE), repeat(SDL_SCANCODE_BACKSPACE),
                             repeat(SDL_SCANCODE_BACKSPACE), up(SDL_SCANCODE_BACKSPACE)},
       {8, 8, 8}},
      {"RepeatedArrow", {down(SDL_SCANCODE_RIGHT), repeat(SDL_SCANCODE_RIGHT), up(SDL_SCANCODE_RIGHT)}, {0, 77, 0, 77}},
      {"RepeatedLetterTypesOncePerText",
       {down(SDL_SCANCODE_X), text("x"), repeat(SDL_SCANCODE_X), text("x"), up(SDL_SCANCODE_X)}, {'x', 'x'}},
      {"RepeatedCtrlLetter", with(kLCtrl, {down(SDL_SCANCODE_C), repeat(SDL_SCANCODE_C), up(SDL_SCANCODE_C)}), {3, 3}},
      // Nothing else.
      {"ModifiersAloneGiveNothing",
       cat({press(kLShift), press(SDL_SCANCODE_RSHIFT), press(kLCtrl), press(SDL_SCANCODE_RCTRL), press(kLAlt),
            press(kRAlt), press(SDL_SCANCODE_LGUI), press(SDL_SCANCODE_MODE), press(SDL_SCANCODE_CAPSLOCK),
            press(SDL_SCANCODE_NUMLOCKCLEAR), press(SDL_SCANCODE_SCROLLLOCK)}),
       {}},
      {"UnknownKeysGiveNothing", cat({press(SDL_SCANCODE_F13), press(SDL_SCANCODE_APPLICATION),
                                      press(SDL_SCANCODE_PRINTSCREEN), press(SDL_SCANCODE_PAUSE)}),
       {}},
      {"CharacterKeyDownWithoutTextGivesNothing", press(SDL_SCANCODE_A), {}},
  };
  return c;
}

// Compares the complete output of each row, so a missing byte, an extra one or a wrong order all
// fail. It does not show which event produced a byte; the timing has tests of its own below.
TEST(KeyTranslator, TranslatesEachCaseOfTheTable) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    // Both objects are made anew for each row, since held modifiers, a waiting keypad key or a
    // half-typed Alt number would otherwise leak into the next.
    KeyTranslator keys;
    Keyboard board(c.num_lock);
    std::vector<uint8_t> out;
    // The translator appends to out, so the bytes of all the acts gather in one list.
    for (const Act& a : c.acts) keys.translate(board.event(a), out);
    EXPECT_EQ(out, c.bytes);
  }
  // The table ran on bare events: nothing was initialised.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
}

// An Alt+keypad number is one byte, and it arrives only when the last Alt held is released,
// as the BIOS gave it: nothing while the digits are typed or while one of two Alts is held.
TEST(KeyTranslator, AltKeypadNumberArrivesWhenTheLastAltIsReleased) {
  struct AltCase {
    const char* name;
    std::vector<Act> held;  // everything up to the last release
    // The Alt still down once held has been played; its release is sent separately so that the
    // output can be looked at before and after.
    SDL_Scancode last_alt;
    uint8_t byte;
  };
  // In the first row the digits make 1, 13 and then 130. In the second, right Alt goes up while
  // left Alt is still down, so the 9 has to wait.
  const std::vector<AltCase> table = {
      {"OneAltThreeDigits",
       {down(kLAlt), down(SDL_SCANCODE_KP_1), up(SDL_SCANCODE_KP_1), down(SDL_SCANCODE_KP_3),
        up(SDL_SCANCODE_KP_3), down(SDL_SCANCODE_KP_0), up(SDL_SCANCODE_KP_0)},
       kLAlt, 130},
      {"BothAltsTheRightOneReleasedFirst",
       {down(kLAlt), down(kRAlt), down(SDL_SCANCODE_KP_9), up(SDL_SCANCODE_KP_9), up(kRAlt)},
       kLAlt, 9},
  };
  for (const AltCase& c : table) {
    SCOPED_TRACE(c.name);
    KeyTranslator keys;
    Keyboard board(false);
    std::vector<uint8_t> out;
    for (const Act& a : c.held) keys.translate(board.event(a), out);
    EXPECT_TRUE(out.empty());
    // The same board is used, so this key-up has the last Alt bit already cleared.
    keys.translate(board.event(up(c.last_alt)), out);
    EXPECT_EQ(out, std::vector<uint8_t>{c.byte});
  }
}

// With Num Lock off a keypad key may still turn out to be a digit, so its key-down is held back
// until the next event settles it.
TEST(KeyTranslator, KeypadGreyKeyArrivesWithTheNextKeyEvent) {
  KeyTranslator keys;
  Keyboard board(false);
  std::vector<uint8_t> out;
  keys.translate(board.event(down(SDL_SCANCODE_KP_2)), out);
  EXPECT_TRUE(out.empty());  // a text event may still claim the key
  // The key's own release is enough to settle it. 80 is the code of the grey Down key.
  keys.translate(board.event(up(SDL_SCANCODE_KP_2)), out);
  EXPECT_EQ(out, (std::vector<uint8_t>{0, 80}));
}

// Some backends report a modifier's key-up with its own bit still set; the key-up must
// still count as the release.
TEST(KeyTranslator, ModifierKeyUpCountsAsReleaseWhateverItsModSays) {
  KeyTranslator keys;
  std::vector<uint8_t> out;
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_KEYDOWN;
  // Set once and left alone, so the Alt key-up below still claims that Alt is held.
  e.key.keysym.mod = KMOD_LALT;
  e.key.keysym.scancode = SDL_SCANCODE_LALT;
  keys.translate(e, out);
  // With Alt down this key is a digit of an Alt number, not the grey Home key. Its own key-up is
  // not needed for the number to arrive.
  e.key.keysym.scancode = SDL_SCANCODE_KP_7;
  keys.translate(e, out);
  e.type = SDL_KEYUP;
  e.key.keysym.scancode = SDL_SCANCODE_LALT;
  keys.translate(e, out);
  EXPECT_EQ(out, std::vector<uint8_t>{7});

  // And a held Ctrl reported so no longer suppresses text.
  out.clear();
  // No Ctrl key-down came before this one: the Ctrl bit in the release itself must not be taken
  // for a held Ctrl.
  e.type = SDL_KEYUP;
  e.key.keysym.mod = KMOD_LCTRL;
  e.key.keysym.scancode = SDL_SCANCODE_LCTRL;
  keys.translate(e, out);
  e.type = SDL_TEXTINPUT;
  // The text shares the union's memory with the key fields just used, so strcpy, which writes the
  // closing zero too, keeps the leftovers from being read as text.
  std::strcpy(e.text.text, "z");
  keys.translate(e, out);
  EXPECT_EQ(out, std::vector<uint8_t>{'z'});
}

// Three separate translators, one for each thing that reset must drop: a held Ctrl, an unfinished
// Alt number and a keypad key still waiting.
TEST(KeyTranslator, ResetForgetsHeldCtrlAndAltNumber) {
  KeyTranslator keys;
  Keyboard board(false);
  std::vector<uint8_t> out;
  keys.translate(board.event(down(kLCtrl)), out);
  keys.reset();  // the window lost the focus; the key-ups go elsewhere
  // Had Ctrl still counted as held, this text would be suppressed.
  keys.translate(board.event(text("k")), out);
  EXPECT_EQ(out, std::vector<uint8_t>{'k'});

  KeyTranslator alt;
  Keyboard board2(false);
  out.clear();
  alt.translate(board2.event(down(kLAlt)), out);
  alt.translate(board2.event(down(SDL_SCANCODE_KP_7)), out);
  alt.reset();
  // Without the reset this release would deliver the byte 7.
  alt.translate(board2.event(up(kLAlt)), out);
  EXPECT_TRUE(out.empty());

  KeyTranslator pad;
  Keyboard board3(false);
  pad.translate(board3.event(down(SDL_SCANCODE_KP_9)), out);
  pad.reset();
  // Without the reset this key-up would bring out the waiting key as 0, 73. out is not cleared
  // first, as the check above expects it to be empty already.
  pad.translate(board3.event(up(SDL_SCANCODE_KP_9)), out);
  EXPECT_TRUE(out.empty());
}

TEST(KeyTranslator, OtherEventsGiveNothing) {
  KeyTranslator keys;
  std::vector<uint8_t> out;
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  // SDL_TEXTEDITING is text still being composed in an input method; just the finished
  // SDL_TEXTINPUT may give bytes.
  for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_TEXTEDITING, SDL_WINDOWEVENT, SDL_QUIT}) {
    e.type = type;
    keys.translate(e, out);
  }
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace nixor
