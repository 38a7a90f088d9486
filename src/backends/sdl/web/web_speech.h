#pragma once
// The speech service in a browser's page: what the program says goes to the page's live
// regions, which the browser's screen reader speaks, and, with ?speak in the address, to the
// browser's synthesiser; the menu's choices become buttons a screen reader can find and press
// (web/speech.js). The page never makes the program wait.
#include <span>
#include <string_view>

#include "kit/device.h"

namespace nixor {

class WebSpeech final : public Speech {
 public:
  // Listening whenever it is made: the page cannot tell whether a screen reader runs, and a
  // live region nobody reads costs nothing (--no-speak makes none).
  bool speaking() override { return true; }
  void say(std::string_view utf8_text, SpeechPriority priority) override;
  void offer(std::span<const SpeechChoice> choices) override;
};

}  // namespace nixor
