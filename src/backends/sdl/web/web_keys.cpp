#include "backends/sdl/web/web_keys.h"

#include <emscripten.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "kit/cp437.h"

namespace nixor {
namespace {

// Waiting keys, oldest first. Far more than a form's longest answer (80 characters) and than
// a dictated paragraph; a paste beyond it loses its end rather than growing the page's memory.
// Plain storage with no destructor: the page may still type after the program has ended.
constexpr std::size_t kTypedCapacity = 4096;
SDL_Event g_typed[kTypedCapacity];
std::size_t g_first = 0;
std::size_t g_count = 0;

void queue(const SDL_Event& e) {
  if (g_count == kTypedCapacity) return;
  g_typed[(g_first + g_count) % kTypedCapacity] = e;
  ++g_count;
  // The program may be asleep in its event wait (web_wait.cpp); it takes the key when it
  // next waits for one.
  EM_ASM({ nixorWake(); });
}

}  // namespace

bool web_take_typed(SDL_Event& e) {
  if (g_count == 0) return false;
  e = g_typed[g_first];
  g_first = (g_first + 1) % kTypedCapacity;
  --g_count;
  return true;
}

}  // namespace nixor

// A character the field typed, by its Unicode code point.
extern "C" EMSCRIPTEN_KEEPALIVE void nixor_web_type_char(int code_point) {
  const auto c = static_cast<uint32_t>(code_point);
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return;
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // UTF-8, as SDL's own text input carries it.
  std::string utf8;
  nixor::append_utf8(c, utf8);
  utf8.copy(e.text.text, sizeof e.text.text - 1);
  nixor::queue(e);
}

// A key the field typed: 0 Enter, 1 Backspace, with no modifier held. Its key-down alone:
// the translator gives nothing for a key-up of these.
extern "C" EMSCRIPTEN_KEEPALIVE void nixor_web_type_key(int which) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.scancode = which == 0 ? SDL_SCANCODE_RETURN : SDL_SCANCODE_BACKSPACE;
  e.key.keysym.sym = which == 0 ? SDLK_RETURN : SDLK_BACKSPACE;
  e.key.keysym.mod = KMOD_NONE;
  nixor::queue(e);
}
