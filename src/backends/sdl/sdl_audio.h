#pragma once
// The speaker's sound output through SDL audio: 48,000 Hz, signed 16-bit, mono, pulled
// from an AudioSource on SDL's audio thread. It is the SDL device's audio output service.
//
// The output can be opened on a thread of its own while the window comes up
// (open_in_background), so that the first picture never waits for the sound system: a
// PulseAudio connection takes a few milliseconds, and without a sound card SDL's ALSA
// driver takes 100 ms to give up (its device-watching thread sleeps in 100 ms steps before
// it can be joined). open_audio() then only collects the answer.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "kit/device.h"

namespace nixor {

class SdlAudio final : public AudioOutput {
 public:
  ~SdlAudio() override;
  // Starts opening the default output, silent, on a thread of its own. Call it once SDL's
  // video is up (hints are then no longer being changed) and before open_audio.
  void open_in_background();
  // Opens the default output in exactly the format above, or takes the one opened in the
  // background (waiting for that attempt to end); false, quietly, when there is no audio
  // device. Open already, it answers true.
  bool open_audio(AudioSource& source) override;
  void close_audio() override;
  void lock_audio() override;
  void unlock_audio() override;

 private:
  static void callback(void* self, unsigned char* stream, int len);
  // SDL's audio system up and the output open, paused; false without one. `answered` is
  // called as soon as that is known, before a failed attempt is undone (which is slow).
  template <typename Answered>
  bool open_device(Answered answered);
  void join_opener();

  unsigned device_id_ = 0;
  std::atomic<AudioSource*> source_{nullptr};  // null: silence
  std::thread opener_;
  std::mutex mutex_;
  std::condition_variable answered_;
  bool answer_known_ = false;  // the background attempt has ended, in success or failure
};

}  // namespace nixor
