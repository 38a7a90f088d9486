#pragma once
// The device seam: what the kit and the program need from the machine they run on, as six
// small services, each handed to the part that uses it and to no other.
//
//   Screen        the 640 x 350 screen: open, present a frame, blank, close, title  (Graphics, Kit)
//   EventSource   keys, mouse and window events, and the clock                      (Kit)
//   HostPointer   whether there is a mouse, and the host cursor                     (Mouse)
//   AudioOutput   the sound card the speaker's samples go to                        (Speaker)
//   BufferMemory  whether an off-screen buffer's store may be made                  (Graphics)
//   Speech        the system's speech service: what the screen means, said aloud   (app)
//
// A backend is a Device: it hands out its services. It must write a Screen and an
// EventSource; a backend without a mouse, a sound card or a memory limit keeps the default
// of the other three, which says so through the service itself (no mouse, no sound, every
// buffer allowed). There are two backends, backends/sdl/ (a real window, keyboard, mouse and
// sound card) and backends/headless/ (a readable frame, scripted input and a virtual clock,
// for tests); main() chooses one. Nothing here knows SDL.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "kit/dirty_region.h"

namespace nixor {

inline constexpr int kScreenWidthPx = 640;
inline constexpr int kScreenHeightPx = 350;
inline constexpr int kScreenPixels = kScreenWidthPx * kScreenHeightPx;
// The deadline of a wait that ends only when an event arrives.
inline constexpr uint64_t kWaitForever = UINT64_MAX;

// The mouse pointer as the presentation layer composites it over the frame: a 16 x 16
// one-colour shape whose top-left pixel stands at (left, top) on the screen. It is never
// written into the frame itself, so saving the screen never captures it.
struct PointerImage {
  int16_t left = 0;
  int16_t top = 0;
  uint8_t color = 15;
  const uint16_t* rows = nullptr;  // 16 rows, bit 15 is the leftmost pixel
};

// One frame to show. It is a record rather than a list of arguments so that what a
// presenter may make use of later (the rectangles that changed, say) can be added as a field
// without touching every caller; a screen that ignores such a field still shows the frame.
struct Frame {
  const uint8_t* pixels = nullptr;        // kScreenPixels colour numbers 0-15, row by row
  const PointerImage* pointer = nullptr;  // composited on top; null: no pointer shown
  // The pixels that may differ from the frame presented before (the pointer aside: a screen
  // compares the pointer itself). Null: any of them may.
  const DirtyRegion* changed = nullptr;
};

// One thing that happened at the machine, already in the program's terms: key bytes as the
// DOS console would deliver them, mouse positions in screen pixels (0-639, 0-349).
struct HostEvent {
  enum class Kind : uint8_t {
    key_byte,      // one console byte; an extended key arrives as two events, 0 then its scan code
    mouse_move,    // the pointer's hot spot moved to (x, y)
    mouse_down,    // button pressed at (x, y)
    mouse_up,      // button released at (x, y)
    close,         // the window was closed, or a signal asks the program to end
    redraw,        // the window needs the frame again (exposed, resized)
  };
  Kind kind = Kind::redraw;
  uint8_t byte = 0;    // key_byte
  uint8_t button = 0;  // mouse_down / mouse_up: 1 left, 2 right
  int16_t x = 0;
  int16_t y = 0;
};

// The screen and its presentation.
class Screen {
 public:
  virtual ~Screen() = default;
  // Whether a 640 x 350, 16-colour screen can be shown at all (a display server is there).
  // Asked once at start-up, before anything is shown.
  virtual bool can_show_screen() = 0;
  // Makes the screen visible (opens the window). Called again while it is open, it does
  // nothing and answers true. False when it cannot be opened.
  virtual bool open_screen() = 0;
  // Takes the screen away (closes the window) at the end of the run.
  virtual void close_screen() = 0;
  // Shows `frame`. The caller presents only when something changed or when a redraw event
  // asked for it; nothing `frame` points to is read after the call returns.
  virtual void present(const Frame& frame) = 0;
  // Shows the black screen of a video mode switch. Called when the program switches to text
  // mode (before going back to graphics when a form opens, and at the end of the run).
  virtual void present_blank() {
    static const uint8_t black[kScreenPixels] = {};
    present(Frame{black, nullptr});
  }
  // The window's title; may be called before the screen is open, and then applies when it
  // opens.
  virtual void set_title(std::string_view title) = 0;
};

// Events and the clock. The kit waits only here, so a backend decides how a wait sleeps.
class EventSource {
 public:
  virtual ~EventSource() = default;
  // Waits until the clock reaches `deadline_ms`, or until at least one event is there,
  // whichever comes first, and appends the events that are there to `out`. A deadline in
  // the past only collects what has already arrived. Must sleep, never spin.
  virtual void wait_events(uint64_t deadline_ms, std::vector<HostEvent>& out) = 0;
  // Milliseconds since some fixed moment, never going backwards.
  virtual uint64_t now_ms() = 0;
};

// The host's own mouse, as far as the kit's mouse driver needs it. Movements and buttons
// come as events (EventSource).
class HostPointer {
 public:
  virtual ~HostPointer() = default;
  // Whether a mouse is there to be used; may change while the program runs (a window that
  // is not open yet has none).
  virtual bool has_mouse() = 0;
  // The program moved the pointer to the hot spot (x, y): move the host cursor along if,
  // and only if, it is inside the focused window. Never pulls the user's mouse in.
  virtual void warp_pointer(int16_t x, int16_t y) = 0;
};

// Where the speaker's samples come from. The backend's audio thread calls render() with the
// audio output locked (see AudioOutput::lock_audio); it must never block.
class AudioSource {
 public:
  virtual ~AudioSource() = default;
  // Fills `count` mono samples at `rate_hz`.
  virtual void render(int16_t* samples, std::size_t count, int rate_hz) = 0;
  // True while render() gives nothing but zeros and will go on doing so until the source is
  // changed (under the lock). An output may close itself while its source stays silent, so
  // that no stream of silence keeps the sound system busy; false, the default, never allows
  // that.
  virtual bool silent() const { return false; }
};

// The sound output the speaker plays through.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Opens the sound output; from then on the audio thread pulls samples from `source`.
  // False when there is no sound device: tunes then stay silent. Open already, it changes
  // nothing and answers true.
  virtual bool open_audio(AudioSource& source) = 0;
  // Stops the pulling and closes the output; nothing is pulled from the source afterwards.
  // Closed already, it does nothing.
  virtual void close_audio() = 0;
  // Bracket every change of state that render() reads. Without an open output they do
  // nothing. An output that closed itself while its source was silent opens again in
  // unlock_audio() when the change gave the source something to play; the first samples may
  // then come a few tens of milliseconds late (the time the sound system takes to open).
  virtual void lock_audio() = 0;
  virtual void unlock_audio() = 0;
};

// The machine's memory as the kit's off-screen buffers see it.
class BufferMemory {
 public:
  virtual ~BufferMemory() = default;
  // Asked before the store of an off-screen buffer of `bytes` (in the kit's accounting) is
  // made; false refuses it as if memory had run out.
  virtual bool allow_allocation(std::size_t bytes) = 0;
};

// The speech service of the machine (a screen reader's or the system's synthesiser). The
// program hands it what the screen now means, as UTF-8 text; it never waits for speech to
// finish, so speaking can never hold up a key.
enum class SpeechPriority : uint8_t {
  // Cuts whatever is still being said: a new prompt, the menu, an error.
  interrupt,
  // Said after what is being said: a typed character's echo, a stored answer.
  queue,
};

// One of the choices the screen offers: its name as said, and the key byte that makes it.
struct SpeechChoice {
  std::string_view name;
  uint8_t key = 0;
};

class Speech {
 public:
  virtual ~Speech() = default;
  // Whether anything is listening; the program composes nothing when false.
  virtual bool speaking() { return false; }
  virtual void say(std::string_view utf8_text, SpeechPriority priority) = 0;
  // What the screen offers to choose now (the menu's buttons), or nothing (a form is open).
  // A service with controls of its own (a page's buttons, which a screen reader can find
  // and press) shows them, each typing its key; the names are copied, not kept. Default:
  // nothing is shown, the keys alone choose.
  virtual void offer(std::span<const SpeechChoice> choices) { (void)choices; }
};

// A backend: the services it offers. The references stay valid as long as the device.
class Device {
 public:
  virtual ~Device() = default;
  virtual Screen& screen() = 0;
  virtual EventSource& events() = 0;
  // Default: no mouse (has_mouse() is false, warps are ignored).
  virtual HostPointer& host_pointer();
  // Default: no sound device (open_audio() is false, the rest does nothing).
  virtual AudioOutput& audio_output();
  // Default: every buffer the kit's own limits allow may be made.
  virtual BufferMemory& buffer_memory();
  // Default: silence (speaking() is false, say() does nothing).
  virtual Speech& speech();
};

}  // namespace nixor
