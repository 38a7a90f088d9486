#pragma once
// The speaker's sound output through SDL audio: 48,000 Hz, signed 16-bit, mono, pulled
// from an AudioSource on SDL's audio thread. It is the SDL device's audio output service.
//
// The output is opened on a thread of its own while the window comes up
// (open_in_background), so that the first picture never waits for the sound system: a
// PulseAudio connection takes a few milliseconds, and without a sound card SDL's ALSA
// driver takes 100 ms to give up (its device-watching thread sleeps in 100 ms steps before
// it can be joined). open_audio() then only collects the answer.
//
// No stream plays while no tone is due. SDL's pause would still feed silence to the sound
// server (PulseAudio then spends 2 to 3 % of a core mixing it, the program another 1 %), so
// after kIdleCloseMs of silence the output device is closed, and the next tone opens it
// again. The SDL device's event wait does the closing, on the main thread, when it is due.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "kit/device.h"

namespace nixor {

class SdlAudio final : public AudioOutput {
 public:
  // Silence after which the output closes: longer than any pause inside a tune or between
  // the beeps of quick typing (275 ms at most), so that those play on an open stream.
  static constexpr uint64_t kIdleCloseMs = 1000;

  ~SdlAudio() override { close_audio(); }
  // Starts SDL's audio and opens the default output, paused, on a thread of its own. Call it
  // once SDL's video is up (hints are then no longer being changed) and before open_audio.
  void open_in_background();
  // Opens the default output in exactly the format above, or takes the one opened in the
  // background (waiting for that attempt's answer); false, quietly, when there is no audio
  // device. Open already (also while closed for silence), it answers true.
  bool open_audio(AudioSource& source) override;
  void close_audio() override;
  void lock_audio() override;
  // Opens the output again when it was closed for silence and the source now has sound.
  void unlock_audio() override;

  // The moment, on the host's monotonic clock, at which the output may be closed for
  // silence; 0 while none is due (closed already, or not silent).
  uint64_t idle_close_due_ms() const;
  // Closes the output when it has been silent for kIdleCloseMs by `now_ms`.
  void close_if_idle(uint64_t now_ms);

 private:
  static void pull(void* userdata, unsigned char* stream, int len);
  // Opens the output device; playing at once, or paused until a source is there.
  bool open_device(bool play);

  unsigned device_id_ = 0;
  AudioSource* source_ = nullptr;  // from open_audio() to close_audio(), also while closed for silence
  // When the audio thread first found the source silent (0: not silent).
  std::atomic<uint64_t> silent_since_ms_{0};
  // The background opening: its thread, and its answer once known.
  std::thread opener_;
  std::mutex mutex_;
  std::condition_variable answered_;
  bool answer_known_ = false;
  bool audio_started_alone_ = false;  // SDL_AudioInit, not SDL_InitSubSystem, started it
};

}  // namespace nixor
