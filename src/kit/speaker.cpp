#include "kit/speaker.h"

#include <algorithm>

#include "kit/tick_player.h"
#include "kit/tune_text.h"

namespace nixor {

Speaker::~Speaker() {
  // The audio thread must stop pulling from the generator before it goes away.
  if (ready_) audio_.close_audio();
}

Status Speaker::sound_setup(int16_t device_number) {
  if (device_number != 0) return Status::bad_sound_device;
  if (ready_) return Status::ok;
  generator_.cut_off();
  if (!audio_.open_audio(generator_)) return Status::no_sound_device;
  ready_ = true;
  end_ms_ = 0;
  return Status::ok;
}

Status Speaker::play(std::string_view text, int16_t repeat) {
  if (!ready_) return Status::sound_not_set_up;
  // No queue and no mixing: a new tune waits for the running one to end. It is handed to
  // the generator at once, behind the running one, and the caller then waits as the DOS
  // player made it wait: the generator starts it on the very sample the running tune ends,
  // whereas handed over only after the wait it would start where the audio thread had
  // got to by then, up to a buffer (21 ms) late.
  const uint64_t now = clock_.now_ms();
  const bool behind_running = sounding(now);

  const TuneText tune = parse_tune_text(text);
  std::vector<ToneEvent> events;
  const int times = std::max<int>(repeat, 1);
  events.reserve(tune.events.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) events.insert(events.end(), tune.events.begin(), tune.events.end());
  const std::vector<ToneSegment> schedule = tick_schedule(events);
  if (schedule.empty()) {
    if (behind_running) clock_.wait_until(end_ms_);
    return Status::ok;
  }

  const uint64_t start_ms = behind_running ? end_ms_ : now;
  uint64_t ticks = 0;
  for (const ToneSegment& s : schedule) {
    if (s.frequency_hz != 0) {
      const uint64_t from = start_ms + ticks_to_ms(ticks);
      log_.push_back({s.frequency_hz, from, start_ms + ticks_to_ms(ticks + s.ticks) - from, s.ticks});
    }
    ticks += s.ticks;
  }
  if (log_.size() > kLogCapacity) {
    log_.erase(log_.begin(), log_.end() - static_cast<std::ptrdiff_t>(kLogCapacity));
  }
  audio_.lock_audio();
  generator_.enqueue(schedule);
  audio_.unlock_audio();
  end_ms_ = start_ms + ticks_to_ms(ticks);

  if (behind_running) clock_.wait_until(start_ms);
  if (!tune.background) clock_.wait_until(end_ms_);
  return Status::ok;
}

Status Speaker::sound_remove(int16_t device_number) {
  if (device_number != 0) return Status::bad_sound_device;
  if (!ready_) return Status::ok;
  const uint64_t now = clock_.now_ms();
  // A tone cut off shows in the log as long as it really sounded; tones not begun vanish.
  std::erase_if(log_, [now](const ToneRecord& r) { return r.start_ms > now; });
  for (ToneRecord& r : log_) {
    if (now < r.start_ms + r.length_ms) r.length_ms = now - r.start_ms;
  }
  audio_.lock_audio();
  generator_.cut_off();
  audio_.unlock_audio();
  audio_.close_audio();
  ready_ = false;
  end_ms_ = 0;
  return Status::ok;
}

}  // namespace nixor
