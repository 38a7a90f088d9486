#pragma once
// The tune player's tick logic, apart from any sound output.
//
// A tune's events are played from the system timer tick: the interval timer runs at
// 1,193,182 Hz and divides by 65,536 for the tick, about 18.2 times a second (54.925 ms).
// On every tick 55 ms are taken off the remaining time of the running event; when nothing is
// left the next event starts with its own full time (the overshoot is not carried over), so
// an event of d ms lasts ceil(d / 55) ticks and an event of 0 ms is skipped.
#include <cstdint>
#include <span>
#include <vector>

#include "kit/tune_text.h"

namespace nixor {

inline constexpr uint32_t kPitClockHz = 1193182;
inline constexpr uint32_t kTickDivisor = 65536;
inline constexpr int32_t kTickStepMs = 55;
// The constant the player divides by to get the speaker's timer divisor for a frequency.
// It is not quite the timer's clock, so the tone sounds at kPitClockHz / divisor.
inline constexpr uint32_t kDivisorClockHz = 1193280;

// The frequency the speaker really makes for a requested one: the timer divides its clock
// by floor(1,193,280 / f), a 16-bit divisor. 0 stays 0 (silence).
double speaker_frequency_hz(uint32_t frequency_hz);

// Milliseconds of `ticks` timer ticks, rounded up to a whole millisecond.
uint64_t ticks_to_ms(uint64_t ticks);

// One stretch of a schedule: one event and the ticks it lasts.
struct ToneSegment {
  uint32_t frequency_hz = 0;  // 0: silence
  uint32_t ticks = 0;
  friend bool operator==(const ToneSegment&, const ToneSegment&) = default;
};

// The player's state as the tick handler sees it.
class TickPlayer {
 public:
  // Loads the first event of `events` (the caller keeps them alive while playing).
  void start(std::span<const ToneEvent> events);
  // One timer tick. True when a new event started on it.
  bool tick();
  bool playing() const { return playing_; }
  // The frequency sounding now, 0 while silent or idle.
  uint32_t frequency_hz() const { return playing_ ? events_[current_].frequency_hz : 0; }
  // Cuts a tune off: idle and silent.
  void stop() { playing_ = false; }

 private:
  // Loads the first event from `index` on that has a time, or goes idle.
  void load_from(std::size_t index);

  std::span<const ToneEvent> events_;
  std::size_t current_ = 0;
  int32_t remaining_ms_ = 0;
  bool playing_ = false;
};

// Runs the tick player over `events` to the end and answers how many ticks each event lasted,
// in order (events of 0 ms do not appear).
std::vector<ToneSegment> tick_schedule(std::span<const ToneEvent> events);

}  // namespace nixor
