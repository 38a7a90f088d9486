#pragma once
// The speaker's tone generator: the audio thread pulls samples from it, and it plays the
// queued tick segments as a square wave at the frequency the timer divisor really gives,
// silence otherwise. It knows nothing of the backend; every member but render() is called
// with the audio locked (Device::lock_audio), and render() never blocks or allocates.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>

#include "kit/device.h"
#include "kit/tick_player.h"

namespace nixor {

class ToneGenerator : public AudioSource {
 public:
  // About a third of full scale: loud enough to hear, far from clipping after the
  // band-limiting overshoot.
  static constexpr double kAmplitude = 32767.0 / 3.0;
  // Every start and end of a tone fades over this long, so no edge clicks.
  static constexpr double kRampMs = 1.0;

  // Appends a tune's segments after whatever is still queued; the first of them starts on
  // the next sample once the queue is empty.
  void enqueue(std::span<const ToneSegment> segments);
  // Drops everything queued: the tone fades out within kRampMs and silence follows.
  void cut_off();
  // True when nothing is queued (a fade may still be running).
  bool idle() const { return queue_.empty(); }

  void render(int16_t* samples, std::size_t count, int rate_hz) override;
  // Nothing queued and the last fade ended: only zeros until the next enqueue().
  bool silent() const override { return queue_.empty() && envelope_ == 0.0; }

 private:
  // The sample, counted from the start of the running queue, at which `ticks` ticks end.
  static uint64_t tick_sample(uint64_t ticks, int rate_hz);

  std::deque<ToneSegment> queue_;
  uint64_t ticks_done_ = 0;    // ticks of the segments already played since the queue started
  uint64_t samples_done_ = 0;  // samples played since the queue started
  double phase_ = 0.0;         // 0..1 through one period of the square wave
  double envelope_ = 0.0;      // 0..1
  double frequency_ = 0.0;     // Hz of the wave now sounding or fading
};

}  // namespace nixor
