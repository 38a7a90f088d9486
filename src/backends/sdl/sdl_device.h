#pragma once
// The real backend: one resizable SDL2 window showing the 640 x 350 EGA screen, the keyboard
// as DOS console bytes, the mouse, and the speaker through SDL audio. The window serves as
// the screen, the event source and the host pointer at once, since all three need its
// layout; the sound output is a service of its own (SdlAudio).
#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/device.h"
#include "backends/sdl/keymap.h"
#include "backends/sdl/motion_coalescer.h"
#include "backends/sdl/sdl_audio.h"
#include "backends/sdl/window_presenter.h"
#include "backends/sdl/x11_pointer.h"

namespace nixor {

struct ScreenOptions {
  int scale = 0;               // window size as a whole multiple; 0: the largest that fits, at most 2
  bool square_pixels = false;  // false: the 640 x 350 screen fills a 4:3 area, as on an EGA monitor
  bool fullscreen = false;
  // False in a run without tunes (the sound switch): no sound device is opened, and no sound
  // server is asked.
  bool sound = true;
  // For start-up measurements: the program is asked to end right after the first frame it
  // presents, as if the window had been closed.
  bool quit_after_first_frame = false;
  // The system's speech service (backends/speech/), which main() owns and keeps beyond the
  // device; none: silence.
  Speech* speech = nullptr;
};

class SdlDevice final : public Device, public Screen, public EventSource, public HostPointer {
 public:
  explicit SdlDevice(ScreenOptions options);
  ~SdlDevice() override;
  SdlDevice(const SdlDevice&) = delete;
  SdlDevice& operator=(const SdlDevice&) = delete;

  // Device.
  Screen& screen() override { return *this; }
  EventSource& events() override { return *this; }
  HostPointer& host_pointer() override { return *this; }
  AudioOutput& audio_output() override { return audio_; }
  Speech& speech() override { return options_.speech != nullptr ? *options_.speech : Device::speech(); }

  // Screen.
  bool can_show_screen() override;
  bool open_screen() override;
  void close_screen() override;
  void present(const Frame& frame) override;
  void present_blank() override;
  void set_title(std::string_view title) override;
  // EventSource.
  void wait_events(uint64_t deadline_ms, std::vector<HostEvent>& out) override;
  uint64_t now_ms() override;
  // HostPointer: there is a mouse while the window is open.
  bool has_mouse() override { return window_ != nullptr; }
  void warp_pointer(int16_t x, int16_t y) override;

 private:
  // SDL's event filter, called as each event is about to be queued, on the thread that
  // queues it (SDL's own pump, or the quit signals' waker).
  static int SDLCALL filter_event(void* device, SDL_Event* e);
  // One handler per kind of SDL event, each adding the HostEvents it makes to `out`.
  void translate(const SDL_Event& e, std::vector<HostEvent>& out);
  void handle_window_event(const SDL_WindowEvent& e, std::vector<HostEvent>& out);
  void handle_resize(std::vector<HostEvent>& out);
  void handle_mouse_motion(std::vector<HostEvent>& out);
  void handle_mouse_button(const SDL_MouseButtonEvent& e, std::vector<HostEvent>& out);
  void handle_key_down(const SDL_Event& e, std::vector<HostEvent>& out);
  void handle_key_bytes(const SDL_Event& e, std::vector<HostEvent>& out);
  void toggle_fullscreen();
  void move_pointer(PointerPlace place, std::vector<HostEvent>& out);
  void layout();  // recomputes where the screen stands in the window
  void show_picture();  // sends the presenter's waiting picture
  void set_window_icon();
  bool to_screen(int wx, int wy, int16_t& x, int16_t& y) const;
  void set_maximum_window_size();
  // False (and the window asked back to its maximum) while it is larger than that.
  bool window_size_allowed();
  void update_cursor(int wx, int wy);

  ScreenOptions options_;
  bool video_ready_ = false;
  SDL_Window* window_ = nullptr;
  WindowPresenter presenter_;
  SDL_Rect dest_{0, 0, kScreenWidthPx, kScreenHeightPx};  // the picture, in window pixels
  float points_to_pixels_x_ = 1.0f, points_to_pixels_y_ = 1.0f;
  std::string title_ = "NIXOR Application";
  bool host_cursor_shown_ = true;
  KeyTranslator keys_;
  std::vector<uint8_t> key_bytes_;
  int max_w_ = 0, max_h_ = 0;  // the window's maximum size in points
  bool oversized_ = false;     // the window is larger than that: nothing is drawn
  std::size_t batch_start_ = 0;  // where this wait's events begin in its output
  MotionCoalescer motions_;      // SDL's event filter folds pointer movements into it
  X11Pointer x11_pointer_;       // on X11, the server sends movements only when asked
  // The X server's place for the mouse button whose SDL event comes next (filter only).
  std::optional<PointerPlace> x11_button_;
  SdlAudio audio_;
};

}  // namespace nixor
