#pragma once
// The graphics-kit stand-in as the program sees it: the screen, the mouse, the console and
// the speaker, each over the one device service it needs, and the event pump that feeds
// them. Presenting is lazy: the frame goes to the screen only when it changed, just before
// the program waits.
#include <cstdint>
#include <vector>

#include "kit/clock.h"
#include "kit/console.h"
#include "kit/device.h"
#include "kit/graphics.h"
#include "kit/mouse.h"
#include "kit/speaker.h"

namespace nixor {

// Thrown out of any wait when the window is closed or a signal asks the program to end.
// main() catches it; everything open on the way is closed by its owner's destructor.
struct QuitRequest {};

// The Kit is also the Clock its speaker waits on: a wait keeps presenting and pumping events.
class Kit final : public Clock {
 public:
  // Takes the device's services, each to the part that uses it; the device must outlive the
  // Kit.
  explicit Kit(Device& device)
      : screen(device.screen()),
        gfx(device.screen(), device.buffer_memory()),
        mouse(device.host_pointer()),
        speaker(device.audio_output(), *this),
        speech(device.speech()),
        events_(device.events()) {}
  Kit(const Kit&) = delete;
  Kit& operator=(const Kit&) = delete;

  // The screen service itself, for what the program does with the window directly: its title
  // and closing it at the end.
  Screen& screen;
  Graphics gfx;
  Mouse mouse;
  Console console;
  Speaker speaker;
  // The device's speech service, which the program alone speaks through (app/speech/).
  Speech& speech;

  // Collects what has already happened, without waiting.
  void poll() { pump(0); }
  // Sleeps until at least one event has arrived and been handled.
  void wait_for_event() { pump(kWaitForever); }
  // Handles events until the clock reaches deadline_ms.
  void wait_until(uint64_t deadline_ms) override;
  // The kit's delay: waits ms milliseconds on the clock, keeping the window alive; keys and
  // clicks that arrive meanwhile are kept for later.
  Status delay_ms(uint32_t ms);
  uint64_t now_ms() override { return events_.now_ms(); }

  // The console's key-waiting test and the read of one byte without echo (waits).
  bool key_waiting();
  uint8_t read_key();
  void discard_keys();

  // Sends the frame (and the pointer) to the screen if either changed.
  void present_if_dirty();

 private:
  // Handles the events that arrive before deadline_ms (at least the ones already there).
  void pump(uint64_t deadline_ms);

  EventSource& events_;
  std::vector<HostEvent> arrived_;
  bool redraw_ = false;
};

}  // namespace nixor
