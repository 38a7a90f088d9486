// Placeholder translation (plain characters, Enter, Backspace, Escape) until the full
// table lands.
#include "platform/sdl/keymap.h"

namespace nixor {

void KeyTranslator::translate(const SDL_Event& event, std::vector<uint8_t>& out) {
  if (event.type == SDL_TEXTINPUT) {
    for (const char* p = event.text.text; *p; ++p) {
      auto c = static_cast<unsigned char>(*p);
      if (c >= 32 && c < 127) out.push_back(c);
    }
  } else if (event.type == SDL_KEYDOWN) {
    switch (event.key.keysym.sym) {
      case SDLK_RETURN: case SDLK_KP_ENTER: out.push_back(13); break;
      case SDLK_BACKSPACE: out.push_back(8); break;
      case SDLK_ESCAPE: out.push_back(27); break;
      case SDLK_TAB: out.push_back(9); break;
      default: break;
    }
  }
}

}  // namespace nixor
