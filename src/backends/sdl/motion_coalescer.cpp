/*
 * Keeps one pending place per run of movements, all under one mutex: admissions extend or close
 * the newest run, and takes use up runs oldest first.
 */
#include "backends/sdl/motion_coalescer.h"

namespace nixor {

bool MotionCoalescer::admit_motion(PointerPlace place) {
  const std::lock_guard<std::mutex> hold(lock_);
  newest_ = place;
  if (run_open_) return false;
  run_open_ = true;
  return true;
}

void MotionCoalescer::admit_other() {
  const std::lock_guard<std::mutex> hold(lock_);
  if (!run_open_) return;
  if (closed_.size() == kMaxClosedRuns) closed_.pop_front();
  closed_.push_back(newest_);
  run_open_ = false;
}

PointerPlace MotionCoalescer::take_motion() {
  const std::lock_guard<std::mutex> hold(lock_);
  if (!closed_.empty()) {
    const PointerPlace p = closed_.front();
    closed_.pop_front();
    return p;
  }
  // The open run's own event is now taken, so the next movement must queue a fresh one instead of
  // folding into it.
  run_open_ = false;
  return newest_;
}

std::optional<PointerPlace> MotionCoalescer::take_lost() {
  const std::lock_guard<std::mutex> hold(lock_);
  if (!run_open_ && closed_.empty()) return std::nullopt;
  // The latest place wins: with runs closed at x 3 and 5 and one open at 9, 9 is reported.
  const PointerPlace p = run_open_ ? newest_ : closed_.back();
  run_open_ = false;
  closed_.clear();
  return p;
}

}  // namespace nixor
