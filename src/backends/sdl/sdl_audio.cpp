// The speaker's sound output through SDL audio.
//
// The format is asked for exactly and no change is allowed (SDL converts if the hardware
// differs), so what the callback writes is what a capture holds: signed 16-bit mono at
// 48,000 Hz. 1,024 frames is about 21 ms a buffer: short enough that a beep starts with no
// delay anyone notices, long enough not to run dry on a loaded machine.
#include "backends/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "host/clock.h"
#include "host/quiet_stderr.h"

namespace nixor {

namespace {

constexpr int kRateHz = 48000;
constexpr Uint16 kFrames = 1024;

}  // namespace

void SdlAudio::pull(void* userdata, Uint8* stream, int len) {
  auto* self = static_cast<SdlAudio*>(userdata);
  const std::size_t count = static_cast<std::size_t>(len) / sizeof(int16_t);
  // The stream is suitably aligned for the format SDL was asked for.
  self->source_->render(reinterpret_cast<int16_t*>(stream), count, kRateHz);
  if (!self->source_->silent()) {
    self->silent_since_ms_.store(0);
  } else if (self->silent_since_ms_.load() == 0) {
    self->silent_since_ms_.store(std::max<uint64_t>(monotonic_ms(), 1));
    // The event wait may be asleep with no deadline: wake it so that it times the close.
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    SDL_PushEvent(&e);
  }
}

void SdlAudio::open_in_background() {
#ifdef __EMSCRIPTEN__
  // No threads in the page; a browser opens sound there only on a user's gesture anyway.
  return;
#endif
  if (source_ != nullptr || opener_.joinable()) return;
  answer_known_ = false;
  opener_ = std::thread([this] {
    bool opened = false;
    {
      // Without a sound card alsa-lib prints a dozen "ALSA lib ..." lines on standard
      // error while SDL looks for an output; no sound device is a quiet condition here.
      const QuietStandardError quiet;
      // SDL_AudioInit rather than SDL_InitSubSystem: the latter also counts and starts
      // SDL's event subsystem, which the main thread is starting at the same time.
      opened = SDL_AudioInit(nullptr) == 0 && open_device(false);
    }
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      answer_known_ = true;
      audio_started_alone_ = opened;
    }
    answered_.notify_all();
    // Undone after the answer: without a sound card this is the slow part.
    if (!opened) SDL_AudioQuit();
    // SDL keeps its error text per thread; a thread it did not make must hand that back.
    SDL_TLSCleanup();
  });
}

bool SdlAudio::open_audio(AudioSource& source) {
  if (source_ != nullptr) return true;
  if (opener_.joinable()) {
    std::unique_lock<std::mutex> lock(mutex_);
    answered_.wait(lock, [this] { return answer_known_; });
    if (device_id_ == 0) return false;
    source_ = &source;
    silent_since_ms_.store(0);
    SDL_PauseAudioDevice(device_id_, 0);
    return true;
  }
  // Without a sound card alsa-lib prints a dozen "ALSA lib ..." lines on standard error
  // while SDL looks for an output; no sound device is a quiet condition for this program.
  const QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  source_ = &source;
  if (!open_device(true)) {
    source_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

bool SdlAudio::open_device(bool play) {
  SDL_AudioSpec want;
  std::memset(&want, 0, sizeof want);
  want.freq = kRateHz;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kFrames;
  want.callback = &SdlAudio::pull;
  want.userdata = this;
  SDL_AudioSpec have;
  silent_since_ms_.store(0);
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) return false;
  device_id_ = id;
  if (!play) return true;
  SDL_PauseAudioDevice(id, 0);
#ifdef __EMSCRIPTEN__
  EM_ASM({ if (Module.nixorAudioChanged) Module.nixorAudioChanged(); });
#endif
  return true;
}

void SdlAudio::close_audio() {
  if (opener_.joinable()) opener_.join();
  if (source_ == nullptr && device_id_ == 0) return;
  if (device_id_ != 0) SDL_CloseAudioDevice(device_id_);
  if (audio_started_alone_) {
    SDL_AudioQuit();
    audio_started_alone_ = false;
  } else {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  device_id_ = 0;
  source_ = nullptr;
}

void SdlAudio::lock_audio() {
  if (device_id_ != 0) SDL_LockAudioDevice(device_id_);
}

void SdlAudio::unlock_audio() {
  if (device_id_ != 0) {
    // A tone queued just now ends the silence before the audio thread has seen it, so that
    // the close that was due does not cut it off.
    if (!source_->silent()) silent_since_ms_.store(0);
    SDL_UnlockAudioDevice(device_id_);
#ifdef __EMSCRIPTEN__
    // A page's audio is suspended after a second of silence (web/pre.js); a change of what
    // the mixer plays may start a tone, so it runs again.
    EM_ASM({ if (Module.nixorAudioChanged) Module.nixorAudioChanged(); });
#endif
    return;
  }
  if (source_ == nullptr || source_->silent()) return;
  // The first tone after a silence: the stream opens again (a few milliseconds with
  // PulseAudio and ALSA). If it cannot, this tone stays unheard and the next one tries.
  const QuietStandardError quiet;
  open_device(true);
}

uint64_t SdlAudio::idle_close_due_ms() const {
#ifdef __EMSCRIPTEN__
  // The page suspends its own audio in silence (web/pre.js), and a browser lets a page open
  // sound only on a user's gesture: the output stays open there.
  return 0;
#else
  // Not before open_audio(): until then the background opening may still be writing.
  if (source_ == nullptr || device_id_ == 0) return 0;
  const uint64_t since = silent_since_ms_.load();
  return since == 0 ? 0 : since + kIdleCloseMs;
#endif
}

void SdlAudio::close_if_idle(uint64_t now_ms) {
  const uint64_t due = idle_close_due_ms();
  if (due == 0 || now_ms < due) return;
  SDL_LockAudioDevice(device_id_);
  const bool still_silent = source_->silent() && silent_since_ms_.load() != 0;
  SDL_UnlockAudioDevice(device_id_);
  if (!still_silent) {
    silent_since_ms_.store(0);  // the audio thread sets it again when the silence comes
    return;
  }
  SDL_CloseAudioDevice(device_id_);
  device_id_ = 0;
}

}  // namespace nixor
