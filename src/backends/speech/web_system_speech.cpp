// The browser: the page's live regions, its menu buttons and, with ?speak, the browser's
// synthesiser (sdl/web/web_speech.h).
#include "backends/speech/system_speech.h"
#include "backends/sdl/web/web_speech.h"

namespace nixor {

Result<std::unique_ptr<Speech>> open_system_speech() {
  return std::unique_ptr<Speech>(std::make_unique<WebSpeech>());
}

}  // namespace nixor
