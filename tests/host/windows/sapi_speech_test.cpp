// SAPI's voice behind the speech seam, under Wine as make test-windows runs it: a flood of
// texts is taken without waiting and the service's end returns, whatever the voice does with
// them; Wine's voice, whose Speak refuses every text (Wine 8.0), turns the service silent.
// Built only into the Windows test binary. A real voice (Windows' own) is not tested here.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "host/sapi_speech.h"

namespace nixor {
namespace {

bool under_wine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Texts of both priorities, markup-like and beyond ASCII among them, as fast as the program
// could hand them over; then the service ends, with the voice still making or speaking.
TEST(SapiSpeech, AFloodOfTextsIsTakenAndTheServiceEndsWhateverTheVoiceDoes) {
  for (int run = 0; run < 3; ++run) {
    std::unique_ptr<Speech> speech = open_sapi_speech();
    for (int i = 0; i < 300; ++i) {
      const std::string text = i % 3 == 0 ? "Enter your Handle" : i % 3 == 1 ? "<less> & Zo\xc3\xab" : "";
      speech->say(text, i % 7 == 0 ? SpeechPriority::interrupt : SpeechPriority::queue);
    }
    if (run == 1) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    speech.reset();
  }
}

TEST(SapiSpeech, UnderWineTheVoiceThatRefusesEveryTextMakesTheServiceSilent) {
  if (!under_wine()) GTEST_SKIP() << "a real voice speaks";
  std::unique_ptr<Speech> speech = open_sapi_speech();
  EXPECT_TRUE(speech->speaking());  // until the voice has answered
  speech->say("NIXOR application form.", SpeechPriority::interrupt);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (speech->speaking() && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_FALSE(speech->speaking());
  speech->say("Quit.", SpeechPriority::interrupt);
}

}  // namespace
}  // namespace nixor
