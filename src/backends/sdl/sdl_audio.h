#pragma once
// The speaker's sound output through SDL audio: 48,000 Hz, signed 16-bit, mono, pulled
// from an AudioSource on SDL's audio thread. The SDL device forwards its open_audio,
// close_audio, lock_audio and unlock_audio here.
#include "kit/device.h"

namespace nixor {

class SdlAudio {
 public:
  ~SdlAudio() { close(); }
  // Starts SDL's audio subsystem and opens the default output in exactly the format above;
  // false, quietly, when there is no audio device. Open already, it answers true.
  bool open(AudioSource& source);
  void close();
  void lock();
  void unlock();

 private:
  unsigned device_id_ = 0;
  AudioSource* source_ = nullptr;
};

}  // namespace nixor
