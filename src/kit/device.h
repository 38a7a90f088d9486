#pragma once
// The device: everything the program needs from the machine it runs on, in one small
// interface. The graphics kit stand-in (kit.h) is written against it and knows nothing of
// SDL; there are two backends, sdl/ (a real window, keyboard, mouse and sound card) and
// headless/ (a readable frame, scripted input and a virtual clock, for tests).
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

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

// Where the speaker's samples come from. The backend's audio thread calls render() with the
// audio device locked (see lock_audio); it must never block.
class AudioSource {
 public:
  virtual ~AudioSource() = default;
  // Fills `count` mono samples at `rate_hz`.
  virtual void render(int16_t* samples, std::size_t count, int rate_hz) = 0;
};

class Device {
 public:
  virtual ~Device() = default;

  // Whether a 640 x 350, 16-colour screen can be shown at all (a display server is there).
  // Asked once at start-up, before anything is shown.
  virtual bool can_show_screen() = 0;
  // Makes the screen visible (opens the window). Called again while it is open, it does
  // nothing and answers true. False when it cannot be opened.
  virtual bool open_screen() = 0;
  // Takes the screen away (closes the window) at the end of the run.
  virtual void close_screen() = 0;
  // Shows one frame: kScreenPixels colour numbers 0-15, row by row, and the pointer on top
  // of it unless `pointer` is null. The caller presents only when something changed or
  // when a redraw event asked for it; the frame is not read after the call returns.
  virtual void present(const uint8_t* pixels, const PointerImage* pointer) = 0;
  // Shows the black screen of a video mode switch. Called when the program switches to text
  // mode (before going back to graphics when a form opens, and at the end of the run).
  virtual void present_blank() {
    static const uint8_t black[kScreenPixels] = {};
    present(black, nullptr);
  }
  // Waits until the clock reaches `deadline_ms`, or until at least one event is there,
  // whichever comes first, and appends the events that are there to `out`. A deadline in
  // the past only collects what has already arrived. Must sleep, never spin.
  virtual void wait_events(uint64_t deadline_ms, std::vector<HostEvent>& out) = 0;
  // Milliseconds since some fixed moment, never going backwards.
  virtual uint64_t now_ms() = 0;
  virtual void set_title(std::string_view title) = 0;

  // Whether a mouse is there to be used.
  virtual bool has_mouse() = 0;
  // The program moved the pointer to the hot spot (x, y): move the host cursor along if,
  // and only if, it is inside the focused window. Never pulls the user's mouse in.
  virtual void warp_pointer(int16_t x, int16_t y) = 0;

  // Asked before an off-screen buffer of `bytes` is made; false refuses it as if memory
  // had run out.
  virtual bool allow_allocation(std::size_t bytes) { (void)bytes; return true; }

  // Opens the sound output; from then on the audio thread pulls samples from `source`.
  // False when there is no sound device: tunes then stay silent.
  virtual bool open_audio(AudioSource& source) = 0;
  virtual void close_audio() = 0;
  // Bracket every change of state that render() reads.
  virtual void lock_audio() = 0;
  virtual void unlock_audio() = 0;
};

}  // namespace nixor
