#include "backends/sdl/web/web_speech.h"

#include <SDL.h>
#include <emscripten.h>

namespace {

EM_JS(void, nixor_page_say, (const char* text, int length, int interrupt), {
  if (Module['nixorSay']) Module['nixorSay'](UTF8ToString(text, length), interrupt !== 0);
});

EM_JS(void, nixor_page_offer_begin, (), { Module['nixorOffered'] = []; });

EM_JS(void, nixor_page_offer_add, (const char* name, int length, int key), {
  // The key's name as aria-keyshortcuts spells it (Escape would be "Escape").
  var keyName = key === 27 ? 'Escape' : String.fromCharCode(key);
  Module['nixorOffered'].push({ name: UTF8ToString(name, length), key: key, keyName: keyName });
});

EM_JS(void, nixor_page_offer_end, (), {
  if (Module['nixorOffer']) Module['nixorOffer'](Module['nixorOffered']);
  Module['nixorOffered'] = null;
});

}  // namespace

// Called by the page when a person presses one of the offered choices: its key byte reaches
// the program as typed text does, through SDL's queue and the same key translation.
extern "C" EMSCRIPTEN_KEEPALIVE void nixor_web_choose(int key) {
  if (key <= 0 || key >= 0x80) return;
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.text[0] = static_cast<char>(key);
  SDL_PushEvent(&e);
}

namespace nixor {

void WebSpeech::say(std::string_view utf8_text, SpeechPriority priority) {
  if (utf8_text.empty()) return;
  nixor_page_say(utf8_text.data(), static_cast<int>(utf8_text.size()),
                 priority == SpeechPriority::interrupt ? 1 : 0);
}

void WebSpeech::offer(std::span<const SpeechChoice> choices) {
  nixor_page_offer_begin();
  for (const SpeechChoice& c : choices) {
    nixor_page_offer_add(c.name.data(), static_cast<int>(c.name.size()), c.key);
  }
  nixor_page_offer_end();
}

}  // namespace nixor
