#pragma once
// The speaker's sound output through SDL audio: 48,000 Hz, signed 16-bit, mono, pulled
// from an AudioSource on SDL's audio thread. It is the SDL device's audio output service.
#include "kit/device.h"

namespace nixor {

class SdlAudio final : public AudioOutput {
 public:
  ~SdlAudio() override { close_audio(); }
  // Starts SDL's audio subsystem and opens the default output in exactly the format above;
  // false, quietly, when there is no audio device. Open already, it answers true.
  bool open_audio(AudioSource& source) override;
  void close_audio() override;
  void lock_audio() override;
  void unlock_audio() override;

 private:
  unsigned device_id_ = 0;
  AudioSource* source_ = nullptr;
};

}  // namespace nixor
