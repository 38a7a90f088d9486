#include "backends/speech/speech_dispatcher.h"

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "backends/speech/system_speech.h"
#include "host/clock.h"
#include "host/shared_library.h"

namespace nixor {
namespace {

// libspeechd's own declarations (libspeechd.h, speechd_types.h of speech-dispatcher 0.8 to
// 0.11, whose library has been libspeechd.so.2 all along), the few this service uses. Its
// C enums are passed as int.
struct SPDConnection;
struct SPDConnectionAddress;
enum SPDConnectionMode : int { SPD_MODE_SINGLE = 0, SPD_MODE_THREADED = 1 };
enum SPDPriority : int { SPD_IMPORTANT = 1, SPD_MESSAGE = 2, SPD_TEXT = 3 };
using Open2 = SPDConnection* (*)(const char* client_name, const char* connection_name,
                                 const char* user_name, SPDConnectionMode mode,
                                 const SPDConnectionAddress* address, int autospawn,
                                 char** error_result);
using Say = int (*)(SPDConnection*, SPDPriority, const char* text);
using Cancel = int (*)(SPDConnection*);
using Close = void (*)(SPDConnection*);
using SetLanguage = int (*)(SPDConnection*, const char* language);

// Announcements waiting for the thread. Only a fast typist outruns the server, and then the
// oldest echoes are the ones worth least.
constexpr std::size_t kQueueLimit = 32;
// After a connection failed (no server, or it died), a new one is tried with the first
// announcement this much later: starting a missing server costs a fork each time.
constexpr uint64_t kRetryMs = 5000;

}  // namespace

struct SpeechDispatcher::Shared {
  Open2 open2 = nullptr;
  Say say = nullptr;
  Cancel cancel = nullptr;
  Close close = nullptr;
  SetLanguage set_language = nullptr;  // optional

  struct Item {
    std::string text;
    bool cut = false;  // cancel what is being said first
  };
  std::mutex lock;
  std::condition_variable changed;
  std::deque<Item> queue;
  bool ending = false;    // the service is being destroyed: say what is queued, then close
  bool finished = false;  // the thread has closed the connection and is done
};

namespace {

using Shared = SpeechDispatcher::Shared;

// The single mode: each call sends its command and reads the server's answer on the calling
// thread, this one. The threaded mode would add the library's own reader thread, for event
// callbacks nothing here asks for. In either mode a killed server makes spd_say return -1 at
// once, and a stopped one (SIGSTOP) holds the call for good: hence the thread of our own.
SPDConnection* connect(Shared& f) {
  char* error = nullptr;
  // The default address: $SPEECHD_ADDRESS, else the user's socket. Autospawn starts the
  // server where it is installed but not yet running, as every speech-dispatcher client does.
  SPDConnection* c = f.open2("nixorapp", "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
  std::free(error);
  // The program's texts are English; without a language the server takes its default, whose
  // voice and character set may be another's.
  if (c != nullptr && f.set_language != nullptr) f.set_language(c, "en");
  return c;
}

// The thread: one connection, each queued text said in turn. SPD_MESSAGE, because messages of
// that priority are spoken one after the other, none dropped by the next (a typed character's
// echo after the prompt); SPD_TEXT would cut the one before, SPD_IMPORTANT cannot be cut by the
// next prompt. Cutting is spd_cancel, which stops this connection's speech alone.
void speak(std::shared_ptr<Shared> shared) {
  Shared& f = *shared;
  SPDConnection* connection = connect(f);
  uint64_t failed_at_ms = connection == nullptr ? monotonic_ms() : 0;
  std::unique_lock<std::mutex> hold(f.lock);
  for (;;) {
    f.changed.wait(hold, [&] { return !f.queue.empty() || f.ending; });
    if (f.queue.empty()) break;
    Shared::Item item = std::move(f.queue.front());
    f.queue.pop_front();
    hold.unlock();
    if (connection == nullptr && monotonic_ms() - failed_at_ms >= kRetryMs) {
      connection = connect(f);
      if (connection == nullptr) failed_at_ms = monotonic_ms();
    }
    if (connection != nullptr) {
      if (item.cut) f.cancel(connection);
      if (f.say(connection, SPD_MESSAGE, item.text.c_str()) < 0) {
        // The server is gone (or refused): what is queued is dropped until a new one answers.
        f.close(connection);
        connection = nullptr;
        failed_at_ms = monotonic_ms();
      }
    }
    hold.lock();
  }
  hold.unlock();
  if (connection != nullptr) f.close(connection);
  hold.lock();
  f.finished = true;
  f.changed.notify_all();
}

template <class F>
bool find(SharedLibrary library, const char* name, F& out) {
  out = reinterpret_cast<F>(library_symbol(library, name));
  return out != nullptr;
}

}  // namespace

Result<std::unique_ptr<SpeechDispatcher>> SpeechDispatcher::open(const std::string& library_name) {
  const Result<SharedLibrary> library = open_shared_library(library_name);
  if (!library) return library.error();
  auto shared = std::make_shared<Shared>();
  if (!find(*library, "spd_open2", shared->open2) || !find(*library, "spd_say", shared->say) ||
      !find(*library, "spd_cancel", shared->cancel) || !find(*library, "spd_close", shared->close)) {
    return Error(library_name + " lacks the functions of speech-dispatcher's client");
  }
  find(*library, "spd_set_language", shared->set_language);
  std::thread(speak, shared).detach();
  return std::unique_ptr<SpeechDispatcher>(new SpeechDispatcher(std::move(shared)));
}

SpeechDispatcher::~SpeechDispatcher() {
  std::unique_lock<std::mutex> hold(shared_->lock);
  shared_->ending = true;
  shared_->changed.notify_all();
  shared_->changed.wait_for(hold, std::chrono::milliseconds(kFarewellMs),
                            [&] { return shared_->finished; });
}

void SpeechDispatcher::say(std::string_view utf8_text, SpeechPriority priority) {
  std::lock_guard<std::mutex> hold(shared_->lock);
  std::deque<Shared::Item>& queue = shared_->queue;
  const bool cut = priority == SpeechPriority::interrupt;
  if (cut) queue.clear();
  if (queue.size() >= kQueueLimit) {
    // A cut still to be made stays with the text after the one dropped.
    const bool cut_dropped = queue.front().cut;
    queue.pop_front();
    if (cut_dropped) queue.front().cut = true;
  }
  queue.push_back({std::string(utf8_text), cut});
  shared_->changed.notify_all();
}

Result<std::unique_ptr<Speech>> open_system_speech() {
  // NIXOR_SPEECHD_LIBRARY names another copy of the client library (one built elsewhere, or
  // none at all in the tests of a system without it).
  const char* named = std::getenv("NIXOR_SPEECHD_LIBRARY");
  Result<std::unique_ptr<SpeechDispatcher>> opened =
      SpeechDispatcher::open(named != nullptr && *named != '\0' ? named : "libspeechd.so.2");
  if (!opened) return opened.error();
  return std::unique_ptr<Speech>(std::move(opened).value());
}

}  // namespace nixor
