#pragma once
// Pointer movements folded together before they reach SDL's event queue. The DOS mouse
// driver kept one position, not a list; a device or a remote-control tool can send far more
// movements than the program takes (an X client using the test extension sends several
// hundred thousand a second). Queued one by one they cost SDL a 272-byte queue entry each,
// and the queue holds 65,535 of them: a full one drops keys and the quit request. (What the
// X server sends is thinned too: x11_pointer.h.)
//
// SDL's event filter (which runs where the event is queued, on any thread) asks admit() for
// every event: a movement is queued only when no movement of ours is the newest event in the
// queue; otherwise it only replaces the place that one will report. Any other event closes
// the run before it, so that movements and presses keep their order. The thread that takes
// the events asks take_motion() for the place each queued movement stands for.
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

namespace nixor {

struct PointerPlace {
  int x = 0, y = 0;  // window points
};

class MotionCoalescer {
 public:
  // True: queue the event. A movement at `place` is folded (false) into a run already queued.
  bool admit_motion(PointerPlace place);
  // Any other event that is about to be queued.
  void admit_other();
  // The place a movement taken from the queue reports: its run's newest.
  PointerPlace take_motion();
  // The queue was found empty: a movement admitted but dropped by a full queue leaves the
  // place its run reached, reported here once (none when every run was taken).
  std::optional<PointerPlace> take_lost();

 private:
  std::mutex lock_;
  bool run_open_ = false;         // a movement of the newest run is queued, and newest in the queue
  PointerPlace newest_;           // that run's newest place
  std::deque<PointerPlace> closed_;  // the newest places of the runs queued before it, oldest first
  // No more runs than that fit SDL's queue (65,535 events); beyond it some were dropped.
  static constexpr std::size_t kMaxClosedRuns = 65535;
};

}  // namespace nixor
