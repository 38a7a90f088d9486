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

#include "backends/sdl/audio_platform.h"
#include "host/clock.h"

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

void SdlAudio::start() {
  if (off_ || started_) return;
  started_ = true;
  answer_known_ = false;
  if (!audio_platform::has_threads()) {
    has_output_ = start_driver();
    answer_known_ = true;
    return;
  }
  worker_ = std::thread([this] { run_worker(); });
}

bool SdlAudio::start_driver() {
  // SDL_AudioInit rather than SDL_InitSubSystem: the latter also counts and starts SDL's
  // event subsystem, which the main thread may be starting at the same time.
  if (SDL_AudioInit(nullptr) != 0) return false;
  driver_started_ = true;
  audio_platform::driver_started();
  // A driver that lists no output at all (ALSA without a sound card) cannot open one; -1
  // is a driver that cannot count them.
  return SDL_GetNumAudioDevices(0) != 0;
}

void SdlAudio::run_worker() {
  const bool has_output = start_driver();
  if (!has_output && driver_started_) {
    // Undone before the answer, so that close_audio() finds it undone. Without a sound card
    // this takes ALSA's device-watching thread up to 100 ms (it sleeps in 100 ms steps).
    SDL_AudioQuit();
    driver_started_ = false;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  answer_known_ = true;
  has_output_ = has_output;
  changed_.notify_all();
  for (;;) {
    changed_.wait(lock, [this] { return !to_close_.empty() || stopping_; });
    if (to_close_.empty()) break;
    const unsigned id = to_close_.front();
    to_close_.pop_front();
    closing_ = true;
    lock.unlock();
    SDL_CloseAudioDevice(id);
    lock.lock();
    closing_ = false;
    changed_.notify_all();
  }
  lock.unlock();
  // SDL keeps its error text per thread; a thread it did not make must hand that back.
  SDL_TLSCleanup();
}

bool SdlAudio::open_audio(AudioSource& source) {
  if (off_) return true;
  if (source_ != nullptr) return true;
  start();
  {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return answer_known_; });
    if (!has_output_) return false;
  }
  source_ = &source;
  silent_since_ms_.store(0);
  if (audio_platform::closes_in_silence()) return true;
  // An output that never closes opens here, at the set-up, as the DOS player's did.
  if (open_device()) return true;
  source_ = nullptr;
  return false;
}

bool SdlAudio::open_device() {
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
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    // A driver with a single output (SDL's dummy and disk drivers) refuses a second one while
    // the last closes on the audio thread: the tone waits for that close, 42 ms at most.
    std::unique_lock<std::mutex> lock(mutex_);
    if (to_close_.empty() && !closing_) return false;
    changed_.wait(lock, [this] { return to_close_.empty() && !closing_; });
    lock.unlock();
    id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) return false;
  }
  device_id_ = id;
  SDL_PauseAudioDevice(id, 0);
  audio_platform::output_changed();
  return true;
}

void SdlAudio::close_audio() {
  if (worker_.joinable()) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
  }
  if (device_id_ != 0) SDL_CloseAudioDevice(device_id_);
  device_id_ = 0;
  if (driver_started_) SDL_AudioQuit();
  driver_started_ = false;
  source_ = nullptr;
  started_ = answer_known_ = has_output_ = stopping_ = false;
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
    audio_platform::output_changed();
    return;
  }
  if (source_ == nullptr || source_->silent()) return;
  // The first tone after a silence opens a stream whose first buffer it is (a few
  // milliseconds with PulseAudio and ALSA). If it cannot, this tone stays unheard and the
  // next one tries.
  open_device();
}

uint64_t SdlAudio::idle_close_due_ms() const {
  if (!audio_platform::closes_in_silence()) return 0;
  if (source_ == nullptr || device_id_ == 0) return 0;
  const uint64_t since = silent_since_ms_.load();
  return since == 0 ? 0 : since + kIdleCloseMs;
}

void SdlAudio::close_if_idle(uint64_t now_ms) {
  const uint64_t due = idle_close_due_ms();
  if (due == 0 || now_ms < due) return;
  SDL_LockAudioDevice(device_id_);
  const bool still_silent = source_->silent() && silent_since_ms_.load() != 0;
  SDL_UnlockAudioDevice(device_id_);
  silent_since_ms_.store(0);  // the next output's audio thread sets it again
  if (!still_silent) return;
  // Paused, the output pulls nothing more from the source while it closes: the next tone's
  // output is the only one that plays it.
  SDL_PauseAudioDevice(device_id_, 1);
  const unsigned id = device_id_;
  device_id_ = 0;
  if (!worker_.joinable()) {
    SDL_CloseAudioDevice(id);
    return;
  }
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    to_close_.push_back(id);
  }
  changed_.notify_all();
}

}  // namespace nixor
