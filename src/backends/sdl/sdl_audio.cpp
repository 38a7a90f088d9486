// The speaker's sound output through SDL audio.
//
// The format is asked for exactly and no change is allowed (SDL converts if the hardware
// differs), so what the callback writes is what a capture holds: signed 16-bit mono at
// 48,000 Hz. 1,024 frames is about 21 ms a buffer: short enough that a beep starts with no
// delay anyone notices, long enough not to run dry on a loaded machine.
#include "backends/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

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
  if (!audio_platform::has_threads()) {
    worker_->has_output = start_driver(*worker_);
    worker_->answer_known = true;
    return;
  }
  threaded_ = true;
  std::thread(&SdlAudio::run_worker, worker_).detach();
}

bool SdlAudio::start_driver(Worker& w) {
  // SDL_AudioInit rather than SDL_InitSubSystem: the latter also counts and starts SDL's
  // event subsystem, which the main thread may be starting at the same time. Uncounted, it
  // is also left alone by SDL_Quit.
  if (SDL_AudioInit(nullptr) != 0) return false;
  w.driver_started = true;
  audio_platform::driver_started();
  // A driver that lists no output at all (ALSA without a sound card) cannot open one; -1
  // is a driver that cannot count them.
  return SDL_GetNumAudioDevices(0) != 0;
}

void SdlAudio::run_worker(const std::shared_ptr<Worker>& shared) {
  const std::shared_ptr<Worker> keep = shared;
  Worker& w = *keep;
  const bool has_output = start_driver(w);
  if (!has_output && w.driver_started) {
    // Undone before the answer, so that close_audio() finds it undone. Without a sound card
    // this takes ALSA's device-watching thread up to 100 ms (it sleeps in 100 ms steps).
    SDL_AudioQuit();
    w.driver_started = false;
  }
  std::unique_lock<std::mutex> lock(w.mutex);
  w.answer_known = true;
  w.has_output = has_output;
  w.changed.notify_all();
  if (w.wake_with_answer) {
    // A tone waits for the driver: the event wait, perhaps asleep with no deadline, opens it.
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    SDL_PushEvent(&e);
  }
  for (;;) {
    w.changed.wait(lock, [&w] { return !w.to_close.empty() || w.stopping; });
    if (w.to_close.empty()) break;
    const unsigned id = w.to_close.front();
    w.to_close.pop_front();
    w.closing = true;
    lock.unlock();
    SDL_CloseAudioDevice(id);
    lock.lock();
    w.closing = false;
    w.changed.notify_all();
  }
  lock.unlock();
  // SDL keeps its error text per thread; a thread it did not make must hand that back.
  SDL_TLSCleanup();
  lock.lock();
  w.ended = true;
  w.changed.notify_all();
}

bool SdlAudio::open_audio(AudioSource& source) {
  if (off_) return true;
  if (source_ != nullptr) return true;
  start();
  if (!threaded_) {
    if (!worker_->has_output) return false;
  }
  // With the driver starting on the audio thread the answer is not waited for: the menu
  // would wait for it (4.7 ms on PulseAudio, for ever behind a server that does not answer).
  // The first tone opens the output once the driver is there (open_if_answered); without
  // an output device the tunes keep their time in silence.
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
    Worker& w = *worker_;
    std::unique_lock<std::mutex> lock(w.mutex);
    if (w.to_close.empty() && !w.closing) return false;
    w.changed.wait(lock, [&w] { return w.to_close.empty() && !w.closing; });
    lock.unlock();
    id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) return false;
  }
  device_id_ = id;
  SDL_PauseAudioDevice(id, 0);
  audio_platform::output_changed();
  return true;
}

void SdlAudio::hand_over_output() {
  // Paused, the output pulls nothing more from the source while it closes: the next tone's
  // output is the only one that plays it.
  SDL_PauseAudioDevice(device_id_, 1);
  {
    const std::lock_guard<std::mutex> lock(worker_->mutex);
    worker_->to_close.push_back(device_id_);
  }
  worker_->changed.notify_all();
  device_id_ = 0;
}

void SdlAudio::close_audio() {
  // left_running_ is never cleared: once a thread may be inside SDL it stays there, and a
  // second close (the kit's at the end of the run, then the device's own) must still keep
  // SDL_Quit away from it.
  if (threaded_) {
    if (device_id_ != 0) hand_over_output();
    Worker& w = *worker_;
    std::unique_lock<std::mutex> lock(w.mutex);
    w.stopping = true;
    w.changed.notify_all();
    const bool ended = w.changed.wait_for(lock, std::chrono::milliseconds(kEndWaitMs), [&w] { return w.ended; });
    // A driver started here is never quit: SDL 2.26's SDL_AudioQuit frees the device list
    // before it stops PulseAudio's hot-plug watcher, which may be adding a device to that
    // list at that moment, and SDL_Quit frees the hints that thread reads (ThreadSanitizer
    // caught both). Nor while a close is still waiting for its stream: SDL_AudioQuit would
    // close that output a second time. The output itself is closed already; the driver and
    // its threads are left to the process's end, which follows at once.
    left_running_ = !ended || w.driver_started;
    lock.unlock();
  } else {
    if (device_id_ != 0) SDL_CloseAudioDevice(device_id_);
    if (worker_->driver_started) SDL_AudioQuit();
  }
  device_id_ = 0;
  source_ = nullptr;
  started_ = threaded_ = answered_ = has_output_ = false;
  worker_ = std::make_shared<Worker>();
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
  if (!driver_answered()) {
    // The driver is still starting: the audio thread wakes the event wait with its answer,
    // and the output opens then with this tone, from its first sample.
    return;
  }
  // The first tone after a silence opens a stream whose first buffer it is (a few
  // milliseconds with PulseAudio and ALSA). If it cannot, this tone stays unheard and the
  // next one tries.
  if (has_output_) open_device();
}

bool SdlAudio::driver_answered() {
  if (answered_) return true;
  if (!threaded_) {
    answered_ = true;
    has_output_ = worker_->has_output;
    return true;
  }
  const std::lock_guard<std::mutex> lock(worker_->mutex);
  if (!worker_->answer_known) {
    worker_->wake_with_answer = true;
    return false;
  }
  answered_ = true;
  has_output_ = worker_->has_output;
  return true;
}

void SdlAudio::open_if_answered() {
  if (device_id_ != 0 || source_ == nullptr || answered_ || !threaded_) return;
  {
    const std::lock_guard<std::mutex> lock(worker_->mutex);
    // Only a tone that came before the answer waits for it.
    if (!worker_->wake_with_answer) return;
  }
  if (!driver_answered()) return;
  if (has_output_ && !source_->silent()) open_device();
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
  if (threaded_) {
    hand_over_output();
    return;
  }
  SDL_CloseAudioDevice(device_id_);
  device_id_ = 0;
}

}  // namespace nixor
