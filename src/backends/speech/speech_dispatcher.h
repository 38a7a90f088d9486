#pragma once
// Speech through speech-dispatcher, the speech service of Linux desktops (Orca speaks through
// it), by its client library libspeechd loaded at run time: nothing is linked, no header of
// it needed, and a system without it runs in silence.
//
// The client library's calls wait for the server's answer, and when the server is gone they
// may wait for good: a say() of ours only queues the text for a thread of this service's own,
// which makes every call, so no key ever waits on speech. The thread sleeps while nothing is to
// be said.
#include <memory>
#include <string>
#include <string_view>

#include "host/result.h"
#include "kit/device.h"

namespace nixor {

class SpeechDispatcher final : public Speech {
 public:
  // Loads `library` (libspeechd.so.2) and starts the thread, which connects to the server
  // (starting it, as speech-dispatcher's clients do, where it is installed but not running).
  // An Error when the library is missing or lacks a function.
  static Result<std::unique_ptr<SpeechDispatcher>> open(const std::string& library);

  // Hands what is still queued (the closing lines) to the server and closes the connection,
  // waiting for that at most kFarewellMs: a thread stuck in the library with a server that
  // no longer answers is left behind, with what it shares, for the process's end.
  ~SpeechDispatcher() override;
  SpeechDispatcher(const SpeechDispatcher&) = delete;
  SpeechDispatcher& operator=(const SpeechDispatcher&) = delete;

  bool speaking() override { return true; }
  // Queues `utf8_text`; interrupt drops what is still queued and cancels what the server is
  // saying. Never waits for the server.
  void say(std::string_view utf8_text, SpeechPriority priority) override;

  static constexpr int kFarewellMs = 1500;

  struct Shared;  // the queue and the library's functions, shared with the thread

 private:
  explicit SpeechDispatcher(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
  std::shared_ptr<Shared> shared_;
};

}  // namespace nixor
