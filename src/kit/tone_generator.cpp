#include "kit/tone_generator.h"

#include <algorithm>
#include <cmath>

namespace nixor {

namespace {

// The polynomial band-limited step: the correction that turns a hard step of the naive
// square wave into a smooth one spread over a sample on each side, which takes away most of
// the aliasing that would otherwise sound as a harsh buzz over the low tone.
double poly_blep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

void ToneGenerator::enqueue(std::span<const ToneSegment> segments) {
  for (const ToneSegment& s : segments) {
    if (s.ticks > 0) queue_.push_back(s);
  }
}

void ToneGenerator::cut_off() {
  queue_.clear();
  ticks_done_ = 0;
  samples_done_ = 0;
}

uint64_t ToneGenerator::tick_sample(uint64_t ticks, int rate_hz) {
  return ticks * kTickDivisor * static_cast<uint64_t>(rate_hz) / kPitClockHz;
}

void ToneGenerator::render(int16_t* samples, std::size_t count, int rate_hz) {
  if (rate_hz <= 0) {
    std::fill(samples, samples + count, int16_t{0});
    return;
  }
  const double ramp_step = 1000.0 / (kRampMs * rate_hz);
  std::size_t done = 0;
  while (done < count) {
    // The stretch until the running segment ends, or the whole rest when the queue is empty.
    std::size_t run = count - done;
    uint32_t frequency_hz = 0;
    if (!queue_.empty()) {
      const uint64_t end = tick_sample(ticks_done_ + queue_.front().ticks, rate_hz);
      if (samples_done_ >= end) {
        ticks_done_ += queue_.front().ticks;
        queue_.pop_front();
        if (queue_.empty()) {
          ticks_done_ = 0;
          samples_done_ = 0;
        }
        continue;
      }
      run = static_cast<std::size_t>(std::min<uint64_t>(run, end - samples_done_));
      frequency_hz = queue_.front().frequency_hz;
      samples_done_ += run;
    }
    const double target = frequency_hz != 0 ? 1.0 : 0.0;
    if (target == 0.0 && envelope_ == 0.0) {
      std::fill(samples + done, samples + done + run, int16_t{0});
      done += run;
      continue;
    }
    if (envelope_ == 0.0) phase_ = 0.0;  // every tone out of silence starts on a fresh period
    // While fading out the wave keeps its last pitch.
    if (frequency_hz != 0) frequency_ = speaker_frequency_hz(frequency_hz);
    const double dt = std::min(frequency_ / rate_hz, 0.5);
    for (std::size_t i = 0; i < run; ++i) {
      if (target == 0.0 && envelope_ == 0.0) {  // the fade has ended: silence from here
        std::fill(samples + done + i, samples + done + run, int16_t{0});
        break;
      }
      if (envelope_ < target) {
        envelope_ = std::min(envelope_ + ramp_step, target);
      } else if (envelope_ > target) {
        envelope_ = std::max(envelope_ - ramp_step, target);
      }
      double value = phase_ < 0.5 ? 1.0 : -1.0;
      value += poly_blep(phase_, dt);
      double half = phase_ + 0.5;
      if (half >= 1.0) half -= 1.0;
      value -= poly_blep(half, dt);
      samples[done + i] = static_cast<int16_t>(std::lround(value * envelope_ * kAmplitude));
      phase_ += dt;
      if (phase_ >= 1.0) phase_ -= 1.0;
    }
    done += run;
  }
}

}  // namespace nixor
