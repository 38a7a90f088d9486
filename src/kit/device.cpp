#include "kit/device.h"

namespace nixor {
namespace {

// The services of a machine that lacks them. They keep no state, so one of each serves
// every device.
class NoHostPointer final : public HostPointer {
 public:
  bool has_mouse() override { return false; }
  void warp_pointer(int16_t, int16_t) override {}
};

class NoAudioOutput final : public AudioOutput {
 public:
  bool open_audio(AudioSource&) override { return false; }
  void close_audio() override {}
  void lock_audio() override {}
  void unlock_audio() override {}
};

class AmpleMemory final : public BufferMemory {
 public:
  bool allow_allocation(std::size_t) override { return true; }
};

class NoSpeech final : public Speech {
 public:
  void say(std::string_view, SpeechPriority) override {}
};

}  // namespace

HostPointer& Device::host_pointer() {
  static NoHostPointer none;
  return none;
}

AudioOutput& Device::audio_output() {
  static NoAudioOutput none;
  return none;
}

BufferMemory& Device::buffer_memory() {
  static AmpleMemory ample;
  return ample;
}

Speech& Device::speech() {
  static NoSpeech none;
  return none;
}

}  // namespace nixor
