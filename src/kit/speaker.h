#pragma once
// The tune player on the PC speaker: the kit's sound set-up, play and removal.
//
// play() turns a tune text into events (tune_text.h), runs them through the tick logic
// (tick_player.h) into a schedule of whole timer ticks and hands the schedule to the tone
// generator, from which the backend's audio thread pulls samples. The ticks are counted from
// the moment the tune starts, so each event lasts exactly its whole ticks. Every tone played
// is also written into a log with its time on the device clock: the headless backend's tests
// read it, and it is the same on every backend because it lives here, not in a device.
//
// The speaker sees two things of its surroundings: the audio output service, which it opens
// and feeds, and a Clock, on which it waits while a tune sounds (the Kit is that clock).
#include <cstdint>
#include <string_view>
#include <vector>

#include "kit/clock.h"
#include "kit/device.h"
#include "kit/status.h"
#include "kit/tone_generator.h"

namespace nixor {

// One tone that sounded: its frequency as the tune asked for it, when it started on the
// device clock and how long it lasted (cut short when the sound removal stopped it).
struct ToneRecord {
  uint32_t frequency_hz = 0;
  uint64_t start_ms = 0;
  uint64_t length_ms = 0;
  uint32_t ticks = 0;  // whole timer ticks the tune gave it
  friend bool operator==(const ToneRecord&, const ToneRecord&) = default;
};

class Speaker {
 public:
  Speaker(AudioOutput& audio, Clock& clock) : audio_(audio), clock_(clock) {}
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  // Sound set-up on device 0: opens the sound output, silent. ok when the player is ready,
  // no_sound_device when there is no audio device (then every tune stays silent),
  // bad_sound_device for another device number. Called again while ready, it changes
  // nothing and answers ok.
  Status sound_setup(int16_t device_number);
  // Plays a tune text `repeat` times (at least once). Waits first, keeping the window
  // alive, while a tune still sounds. In background mode ("MB") it returns as soon as the
  // first note sounds, otherwise when the tune has ended. ok, or sound_not_set_up without
  // sounding.
  Status play(std::string_view text, int16_t repeat);
  // Sound removal on device 0: cuts a sounding tune off, leaves the speaker silent and
  // closes the sound output. ok, or bad_sound_device for another device number.
  Status sound_remove(int16_t device_number);

  // True while a tune is sounding at the device clock's `now_ms`.
  bool sounding(uint64_t now_ms) const { return now_ms < end_ms_; }
  // The tones played, oldest first; only the latest kLogCapacity are kept, so that a run
  // that beeps for hours does not grow without end.
  const std::vector<ToneRecord>& log() const { return log_; }
  static constexpr std::size_t kLogCapacity = 1024;
  // The generator the sound output pulls from (for tests of the samples).
  ToneGenerator& generator() { return generator_; }

 private:
  AudioOutput& audio_;
  Clock& clock_;
  ToneGenerator generator_;
  bool ready_ = false;
  uint64_t end_ms_ = 0;  // device clock at which the last tune started ends
  std::vector<ToneRecord> log_;
};

}  // namespace nixor
