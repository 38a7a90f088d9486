#include "host/sapi_speech.h"

#include <windows.h>
#include <objbase.h>
#include <sapi.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "host/windows/windows_text.h"

namespace nixor {
namespace {

// How long the end of the run waits for the voice to finish what it was given (the closing
// lines): long enough for two sentences, and the window is already gone.
constexpr ULONG kFinishSpeakingMs = 4000;

class SapiSpeech final : public Speech {
 public:
  SapiSpeech() : worker_([this] { run(); }) {}
  ~SapiSpeech() override {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
  }
  SapiSpeech(const SapiSpeech&) = delete;
  SapiSpeech& operator=(const SapiSpeech&) = delete;

  bool speaking() override {
    const std::lock_guard<std::mutex> lock(mutex_);
    return !silent_;
  }

  void say(std::string_view utf8_text, SpeechPriority priority) override {
    if (utf8_text.empty()) return;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (silent_) return;
      // What waits behind an interrupting text would be purged by it the moment it is
      // spoken: it is not handed to the voice at all.
      if (priority == SpeechPriority::interrupt) waiting_.clear();
      waiting_.push_back({win::widen_lossy(utf8_text), priority});
    }
    wake_.notify_one();
  }

 private:
  struct Text {
    std::wstring wide;
    SpeechPriority priority;
  };

  void run();
  // Hands one text to the voice; false when the voice refused it.
  static bool speak(ISpVoice* voice, const Text& text);
  void fall_silent() {
    const std::lock_guard<std::mutex> lock(mutex_);
    silent_ = true;
    waiting_.clear();
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Text> waiting_;
  bool stopping_ = false;
  bool silent_ = false;
  std::thread worker_;  // last: it starts once everything above is set up
};

bool SapiSpeech::speak(ISpVoice* voice, const Text& text) {
  // Asynchronous: Speak returns once SAPI has queued the text, and its own thread speaks it.
  // The text is never markup (a typed "<" is a character), and an interrupting one purges
  // whatever is queued or being spoken.
  DWORD flags = SPF_ASYNC | SPF_IS_NOT_XML;
  if (text.priority == SpeechPriority::interrupt) flags |= SPF_PURGEBEFORESPEAK;
  return SUCCEEDED(voice->Speak(text.wide.c_str(), flags, nullptr));
}

void SapiSpeech::run() {
  // COM is set up on this thread, which alone uses the voice; SDL's own COM use stays on
  // the threads it chose, in the apartments it chose.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  ISpVoice* voice = nullptr;
  if (SUCCEEDED(com)) {
    void* made = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice, &made))) {
      voice = static_cast<ISpVoice*>(made);
    }
  }
  // No SAPI (the class not registered) or no voice (the first text refused): the program
  // goes on as without speech.
  if (voice == nullptr) fall_silent();
  bool spoken_once = false;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    if (waiting_.empty()) break;  // stopping, with nothing left to hand over
    std::deque<Text> texts;
    texts.swap(waiting_);
    lock.unlock();
    for (const Text& text : texts) {
      if (voice == nullptr) break;
      if (!speak(voice, text) && !spoken_once) {
        fall_silent();
        break;
      }
      spoken_once = true;
    }
    lock.lock();
  }
  lock.unlock();
  if (voice != nullptr) {
    if (spoken_once) voice->WaitUntilDone(kFinishSpeakingMs);
    voice->Release();
  }
  if (SUCCEEDED(com)) CoUninitialize();
}

}  // namespace

std::unique_ptr<Speech> open_sapi_speech() { return std::make_unique<SapiSpeech>(); }

}  // namespace nixor
