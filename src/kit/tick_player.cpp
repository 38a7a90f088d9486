/*
 * Turns timed events into whole timer ticks by arithmetic alone: tick_schedule() steps a
 * TickPlayer to its end without waiting on a clock.
 */
#include "kit/tick_player.h"

#include <algorithm>

namespace nixor {

double speaker_frequency_hz(uint32_t frequency_hz) {
  if (frequency_hz == 0) return 0.0;
  // The divisor register is 16 bits; frequencies below 19 Hz, which no tune of the program
  // reaches, are held at the lowest divisor-able tone instead of wrapping around.
  const uint32_t divisor = std::clamp<uint32_t>(kDivisorClockHz / frequency_hz, 1, 65535);
  // 440 Hz gives divisor 2712, which sounds at about 439.96 Hz.
  return static_cast<double>(kPitClockHz) / divisor;
}

uint64_t ticks_to_ms(uint64_t ticks) {
  // Rounding once over the whole count keeps the error under 1 ms: 20 ticks give 1099, not 20 * 55
  // = 1100.
  const uint64_t num = ticks * kTickDivisor * 1000;
  return (num + kPitClockHz - 1) / kPitClockHz;
}

void TickPlayer::start(std::span<const ToneEvent> events) {
  events_ = events;
  load_from(0);
}

void TickPlayer::load_from(std::size_t index) {
  while (index < events_.size() && events_[index].time_ms == 0) ++index;
  if (index >= events_.size()) {
    playing_ = false;
    return;
  }
  current_ = index;
  // The cap keeps the cast from turning negative, which would end the event on its first tick.
  remaining_ms_ = static_cast<int32_t>(std::min<uint32_t>(events_[index].time_ms, INT32_MAX));
  playing_ = true;
}

bool TickPlayer::tick() {
  if (!playing_) return false;
  remaining_ms_ -= kTickStepMs;
  if (remaining_ms_ > 0) return false;
  load_from(current_ + 1);
  return playing_;
}

std::vector<ToneSegment> tick_schedule(std::span<const ToneEvent> events) {
  std::vector<ToneSegment> segments;
  TickPlayer player;
  player.start(events);
  if (player.playing()) segments.push_back({player.frequency_hz(), 0});
  while (player.playing()) {
    // Counted before tick() can move on to the next event, since this tick still belongs to the
    // running one.
    ++segments.back().ticks;
    if (player.tick()) segments.push_back({player.frequency_hz(), 0});
  }
  return segments;
}

}  // namespace nixor
