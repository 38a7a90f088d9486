#include "backends/sdl/web/web_keys.h"

#include <emscripten.h>

#include <cstdint>
#include <string>

#include "kit/cp437.h"

namespace nixor {
namespace {

// The event type of typed keys; its code is a character's code point, or one of these.
Uint32 typed_type() {
  static const Uint32 type = SDL_RegisterEvents(1);
  return type;
}
constexpr Sint32 kEnter = -1;
constexpr Sint32 kBackspace = -2;

void queue(Sint32 code) {
  SDL_Event e{};
  e.type = typed_type();
  e.user.code = code;
  if (e.type == static_cast<Uint32>(-1) || SDL_PushEvent(&e) != 1) return;
  // The program may be asleep in its event wait (web_wait.cpp), which the page's own input
  // events end but a pushed event does not.
  EM_ASM({ nixorWake(); });
}

}  // namespace

bool web_is_typed(const SDL_Event& e) {
  return e.type == typed_type() && e.type != static_cast<Uint32>(-1);
}

SDL_Event web_typed_key(const SDL_Event& typed) {
  SDL_Event e{};
  const Sint32 code = typed.user.code;
  if (code == kEnter || code == kBackspace) {
    // The key-down alone: the translator gives nothing for a key-up of these.
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = code == kEnter ? SDL_SCANCODE_RETURN : SDL_SCANCODE_BACKSPACE;
    e.key.keysym.sym = code == kEnter ? SDLK_RETURN : SDLK_BACKSPACE;
    e.key.keysym.mod = KMOD_NONE;
    return e;
  }
  // UTF-8, as SDL's own text input carries it.
  e.type = SDL_TEXTINPUT;
  std::string utf8;
  append_utf8(static_cast<char32_t>(code), utf8);
  utf8.copy(e.text.text, sizeof e.text.text - 1);
  return e;
}

}  // namespace nixor

// A character the field typed, by its Unicode code point.
extern "C" EMSCRIPTEN_KEEPALIVE void nixor_web_type_char(int code_point) {
  const bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
  if (code_point < 0 || code_point > 0x10FFFF || surrogate) return;
  nixor::queue(code_point);
}

// A key the field typed: 0 Enter, 1 Backspace, with no modifier held.
extern "C" EMSCRIPTEN_KEEPALIVE void nixor_web_type_key(int which) {
  nixor::queue(which == 0 ? nixor::kEnter : nixor::kBackspace);
}
