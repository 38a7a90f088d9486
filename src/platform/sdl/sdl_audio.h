#pragma once
// The speaker's sound output through SDL audio.
#include "platform/device.h"

namespace nixor {

class SdlAudio {
 public:
  ~SdlAudio() { close(); }
  // Opens the audio device; false when there is none.
  bool open(AudioSource& source);
  void close();
  void lock();
  void unlock();

 private:
  unsigned device_id_ = 0;
  AudioSource* source_ = nullptr;
};

}  // namespace nixor
