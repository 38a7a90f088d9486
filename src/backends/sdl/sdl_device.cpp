#include "backends/sdl/sdl_device.h"

#include "backends/present/window_size.h"
#include "backends/sdl/window_icon.h"
#include "backends/sdl/x11_pointer.h"
#include "host/clock.h"
#include "host/quiet_stderr.h"
#include "host/quit_signals.h"
#ifdef __EMSCRIPTEN__
#include "backends/sdl/web/web_canvas.h"
#include "backends/sdl/web/web_wait.h"
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

namespace nixor {

namespace {

// A quit request from the system (host/quit_signals.h) wakes the event wait with an SDL
// event, once SDL's event queue exists.
std::atomic<bool> g_sdl_events_ready{false};

void wake_event_wait() {
  if (!g_sdl_events_ready.load()) return;
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

// One SDL event within `timeout_ms` (negative: for ever; 0: only a look): 1 with the event, 0
// on time-out. `for_a_key`: the program waits for a key, which in a page may be one its text
// field typed for an on-screen keyboard (web_keys.h).
int wait_sdl_event(SDL_Event* e, int timeout_ms, [[maybe_unused]] bool for_a_key) {
#ifdef __EMSCRIPTEN__
  return web_wait_event(e, timeout_ms, for_a_key);
#else
  if (timeout_ms == 0) return SDL_PollEvent(e);
  return timeout_ms < 0 ? SDL_WaitEvent(e) : SDL_WaitEventTimeout(e, timeout_ms);
#endif
}

// What a Wayland desktop takes from an output's height besides the window: its panel (32
// points in GNOME and weston) and the title bar libdecor draws (24 to 37 points).
constexpr int kWaylandPanelAndTitle = 72;

// SDL events translated in one wait at most: a few frames' worth of a fast typist and a
// mouse, far below what a flood queues (SDL holds up to 65,535).
constexpr int kMaxEventsPerWait = 1024;

bool alt_enter(const SDL_Event& e) {
  if (e.type != SDL_KEYDOWN) return false;
  const SDL_Keycode k = e.key.keysym.sym;
  return (k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT) != 0 &&
         (e.key.keysym.mod & KMOD_CTRL) == 0;
}

// On the desktops of Linux and the BSDs a display is announced by the environment: X11's
// DISPLAY or Wayland's WAYLAND_DISPLAY. Where neither is set (a text console, an ssh session
// without forwarding), asking the window system would only print its own complaints
// ("XDG_RUNTIME_DIR is invalid or not set") before failing.
bool display_announced() {
  const char* platform = SDL_GetPlatform();
  const bool x11_or_wayland = std::strcmp(platform, "Linux") == 0 ||
                              std::strcmp(platform, "FreeBSD") == 0 ||
                              std::strcmp(platform, "NetBSD") == 0 ||
                              std::strcmp(platform, "OpenBSD") == 0;
  if (!x11_or_wayland) return true;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace

// Pointer movements are folded here (motion_coalescer.h), so that a flood of them neither
// costs memory nor fills SDL's queue, which would then drop keys and quit requests. On X11
// the X server's copies of the events (SDL_SYSWMEVENT) give the buttons their places, and
// the movements: SDL sends none for a motion hint at the place of the last movement it saw,
// and a hint left unanswered is the last one the server sends (x11_pointer.h).
int SDLCALL SdlDevice::filter_event(void* device, SDL_Event* e) {
  auto& d = *static_cast<SdlDevice*>(device);
  switch (e->type) {
    case SDL_SYSWMEVENT:
      // Asked for only on X11 (x11_pointer.h). A movement is queued as SDL's own ones are
      // (SDL's movement for the same X event comes next and joins its run); nothing else is.
      if (const std::optional<PointerPlace> moved = x11_motion_place(e->syswm.msg)) {
        d.x11_button_.reset();
        return d.motions_.admit_motion(*moved) ? 1 : 0;
      }
      d.x11_button_ = x11_button_place(e->syswm.msg);
      return 0;
    case SDL_MOUSEMOTION:
      return d.motions_.admit_motion({e->motion.x, e->motion.y}) ? 1 : 0;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (d.x11_button_) {
        e->button.x = d.x11_button_->x;
        e->button.y = d.x11_button_->y;
        d.x11_button_.reset();
      }
      d.motions_.admit_other();
      return 1;
    default:
      d.motions_.admit_other();
      return 1;
  }
}

SdlDevice::SdlDevice(ScreenOptions options) : options_(options) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // Alt+F4 closes the window as the close button does; the program sees that as a close.
  SDL_SetHint(SDL_HINT_WINDOWS_NO_CLOSE_ON_ALT_F4, "0");
  // SDL names the window's class (X11) and app id (Wayland) after the executable unless
  // told; the desktop entry's id lets the desktop match the window to its entry and icon.
  // A value the user set is kept.
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", kDesktopId, 0);
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", kDesktopId, 0);
  if (!options_.sound) audio_.switch_off();
}

SdlDevice::~SdlDevice() {
  close_screen();
  audio_.close_audio();
  if (video_ready_) {
    // Once set_quit_waker() has returned no wake is under way, and none reaches SDL's queue
    // or the filter any more.
    set_quit_waker(nullptr);
    g_sdl_events_ready.store(false);
    SDL_SetEventFilter(nullptr, nullptr);
  }
  // The audio thread still inside SDL reads what SDL_Quit frees (ThreadSanitizer caught the
  // hints freed under a driver start that outlasted the wait): SDL is then left to the
  // process's end, which follows at once.
  if (audio_.left_running()) return;
  if (video_ready_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
}

bool SdlDevice::can_show_screen() {
  if (video_ready_) return true;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const bool driver_asked = asked != nullptr && *asked != '\0';
  if (!driver_asked && !display_announced()) return false;
  {
    const QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  // Without being asked, SDL falls back to drivers that show nothing; a user would be left
  // with an invisible program waiting for keys.
  if (!driver_asked && driver != nullptr &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  video_ready_ = true;
  // Before the window exists: setting a filter drops whatever is queued.
  SDL_SetEventFilter(&SdlDevice::filter_event, this);
  g_sdl_events_ready.store(true);
  set_quit_waker(&wake_event_wait);
  WindowPresenter::prefer_plain_surface();
  // The sound driver starts while the window comes up and the menu is drawn; nothing waits
  // for it but a tone (sdl_audio.h).
  audio_.start();
  return true;
}

bool SdlDevice::open_screen() {
  if (window_ != nullptr) return true;
  if (!can_show_screen()) return false;
  const int aspect_h = options_.square_pixels ? kScreenHeightPx : 480;
  WindowSize size{kScreenWidthPx * options_.scale, aspect_h * options_.scale};
  if (options_.scale <= 0) {
    // SDL 2.26 gives the usable bounds in the units windows are made in: pixels on X11 and
    // Windows, points on Wayland (a 1280 x 1024 panel at 200 % is 640 x 512 of them, and the
    // window's points are then each two by two pixels). Wayland has no work area: the bounds
    // are the whole output, with the compositor's panel and the window's title bar (drawn
    // by the client there) still to come out of them.
    SDL_Rect usable{0, 0, 1280, 960};
    SDL_GetDisplayUsableBounds(0, &usable);
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "wayland") == 0) usable.h -= kWaylandPanelAndTitle;
    size = default_window_size(usable.w, usable.h, aspect_h);
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  {
    // libdecor loads its decoration plugins here on Wayland, and says so on standard error.
    const QuietStandardError quiet;
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               size.w, size.h, flags);
    if (window_ != nullptr) set_window_icon();
  }
  if (window_ == nullptr) return false;
  if (x11_pointer_.attach(window_)) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#ifdef __EMSCRIPTEN__
  web_canvas_attach(window_);
#endif
  presenter_.attach(window_, options_.square_pixels ? PixelAspect::square : PixelAspect::ega_4_3);
  SDL_SetWindowMinimumSize(window_, kMinimumWindow.w, kMinimumWindow.h);
  set_maximum_window_size();
  SDL_StartTextInput();
  layout();
  // Nothing is rendered yet: the first frame shown is the one the program presents.
  return true;
}

void SdlDevice::set_window_icon() {
  // SDL copies the pixels into the window manager's property; the surface only lends them.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<unsigned char*>(kWindowIconRgba), kWindowIconSize, kWindowIconSize, 32,
      kWindowIconSize * 4, SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

void SdlDevice::close_screen() {
  presenter_.detach();
  if (window_ != nullptr) {
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    x11_pointer_.detach();
    SDL_StopTextInput();
    SDL_DestroyWindow(window_);
  }
  window_ = nullptr;
}

void SdlDevice::layout() {
  // The picture's place comes from the presenter, in the surface's pixels; events come in
  // window points (the same on X11 and Windows; on a HiDPI Wayland output the surface is in
  // points too).
  int win_w = 0, win_h = 0;
  SDL_GetWindowSize(window_, &win_w, &win_h);
  const int out_w = presenter_.surface_w(), out_h = presenter_.surface_h();
  points_to_pixels_x_ = win_w > 0 && out_w > 0 ? static_cast<float>(out_w) / win_w : 1.0f;
  points_to_pixels_y_ = win_h > 0 && out_h > 0 ? static_cast<float>(out_h) / win_h : 1.0f;
  const PixelRect& p = presenter_.picture();
  dest_ = SDL_Rect{p.x, p.y, std::max(p.w, 1), std::max(p.h, 1)};
}

void SdlDevice::show_picture() {
  if (oversized_) {
    // Nothing is drawn into a window too large to draw into (see window_size_allowed); the
    // frame waits for the redraw that its return to the maximum size brings.
    presenter_.drop_waiting();
    return;
  }
  if (!presenter_.show(now_ms())) return;
  layout();
  if (options_.quit_after_first_frame) {
    options_.quit_after_first_frame = false;
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
  }
}

void SdlDevice::present(const Frame& frame) {
  presenter_.take(frame);
  // At most one picture a refresh: a frame that comes sooner is sent by the event wait
  // when the refresh is over, together with whatever follows it until then.
  if (window_ != nullptr && now_ms() >= presenter_.due_ms()) show_picture();
}

void SdlDevice::present_blank() {
  if (window_ == nullptr || oversized_) return;
  // On the PC a mode switch left the monitor dark for a moment before the next picture; a
  // black frame replaced at once would never reach the screen. Two refreshes at 60 Hz.
  constexpr Uint32 kBlankHoldMs = 33;
  if (presenter_.take_blank()) show_picture();
  SDL_Delay(kBlankHoldMs);
}

void SdlDevice::set_maximum_window_size() {
  // Eight times the 4:3 screen, as --scale=8 makes it, or the largest display when that is
  // larger, so that fullscreen on any monitor stays possible.
  max_w_ = kScreenWidthPx * 8;
  max_h_ = 480 * 8;
  for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
    max_w_ = std::max(max_w_, bounds.w);
    max_h_ = std::max(max_h_, bounds.h);
  }
  SDL_SetWindowMaximumSize(window_, max_w_, max_h_);
}

bool SdlDevice::window_size_allowed() {
  // A window manager keeps to the maximum size; without one (or with one that does not) a
  // client can make the window 32,767 pixels square, and presenting a frame of that size
  // makes the X connection's library abort the program (a request over 4 GiB). Until the
  // window is back within the maximum nothing is drawn into it.
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  oversized_ = w > max_w_ || h > max_h_;
  if (oversized_) SDL_SetWindowSize(window_, std::min(w, max_w_), std::min(h, max_h_));
  return !oversized_;
}

bool SdlDevice::to_screen(int wx, int wy, int16_t& x, int16_t& y) const {
  float px = wx * points_to_pixels_x_, py = wy * points_to_pixels_y_;
#ifdef __EMSCRIPTEN__
  // SDL's places in a page are whole CSS pixels; the page keeps the pointer's own place in
  // the canvas's pixels (web_canvas.h), for the mouse and a finger alike.
  web_pointer_place(px, py);
#endif
  const bool inside = px >= dest_.x && px < dest_.x + dest_.w && py >= dest_.y && py < dest_.y + dest_.h;
  const int sx = static_cast<int>(std::floor((px - dest_.x) * kScreenWidthPx / dest_.w));
  const int sy = static_cast<int>(std::floor((py - dest_.y) * kScreenHeightPx / dest_.h));
  x = static_cast<int16_t>(std::clamp(sx, 0, kScreenWidthPx - 1));
  y = static_cast<int16_t>(std::clamp(sy, 0, kScreenHeightPx - 1));
  return inside;
}

void SdlDevice::update_cursor(int wx, int wy) {
  int16_t x = 0, y = 0;
  // The drawn pointer stands in for the host cursor over the picture; over the black
  // borders the host cursor shows, so that the user never loses the mouse.
  const bool over_picture = to_screen(wx, wy, x, y);
  if (over_picture == host_cursor_shown_) {
    host_cursor_shown_ = !over_picture;
    SDL_ShowCursor(host_cursor_shown_ ? SDL_ENABLE : SDL_DISABLE);
  }
}

void SdlDevice::warp_pointer(int16_t x, int16_t y) {
  if (window_ == nullptr) return;
  if (SDL_GetMouseFocus() != window_) return;
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) == 0) return;
  const float px = dest_.x + (x + 0.5f) * dest_.w / kScreenWidthPx;
  const float py = dest_.y + (y + 0.5f) * dest_.h / kScreenHeightPx;
  SDL_WarpMouseInWindow(window_, static_cast<int>(px / points_to_pixels_x_),
                        static_cast<int>(py / points_to_pixels_y_));
}

void SdlDevice::set_title(std::string_view title) {
  title_ = title;
  if (window_ != nullptr) SDL_SetWindowTitle(window_, title_.c_str());
}

uint64_t SdlDevice::now_ms() { return monotonic_ms(); }

void SdlDevice::translate(const SDL_Event& e, std::vector<HostEvent>& out) {
  switch (e.type) {
    case SDL_QUIT: out.push_back(HostEvent{.kind = HostEvent::Kind::close}); return;
    case SDL_WINDOWEVENT: handle_window_event(e.window, out); return;
    case SDL_MOUSEMOTION:
    case SDL_SYSWMEVENT: handle_mouse_motion(out); return;  // the filter queues X11's movements only
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: handle_mouse_button(e.button, out); return;
    case SDL_KEYDOWN: handle_key_down(e, out); return;
    case SDL_KEYUP:
    case SDL_TEXTINPUT: handle_key_bytes(e, out); return;
    default: return;
  }
}

void SdlDevice::handle_window_event(const SDL_WindowEvent& e, std::vector<HostEvent>& out) {
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
      out.push_back(HostEvent{.kind = HostEvent::Kind::close});
      return;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      handle_resize(out);
      return;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
      presenter_.redraw_all();
      out.push_back(HostEvent{.kind = HostEvent::Kind::redraw});
      return;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Modifier releases that went to another window would otherwise stay held.
      keys_.reset();
      return;
    case SDL_WINDOWEVENT_LEAVE:
      if (!host_cursor_shown_) {
        host_cursor_shown_ = true;
        SDL_ShowCursor(SDL_ENABLE);
      }
      return;
    default:
      return;
  }
}

void SdlDevice::handle_resize(std::vector<HostEvent>& out) {
  if (!window_size_allowed()) return;
  presenter_.relayout();
  presenter_.prepare();
  layout();
  presenter_.redraw_all();
  out.push_back(HostEvent{.kind = HostEvent::Kind::redraw});
}

// The event's own place is its run's first; the filter kept the run's newest.
void SdlDevice::handle_mouse_motion(std::vector<HostEvent>& out) { move_pointer(motions_.take_motion(), out); }

void SdlDevice::move_pointer(PointerPlace place, std::vector<HostEvent>& out) {
  // An X server with motion hints sends the next movement once asked where the pointer is
  // now: one movement for each that the program takes, however many the pointer made.
  if (const std::optional<PointerPlace> now = x11_pointer_.rearm()) place = *now;
  update_cursor(place.x, place.y);
  HostEvent h{.kind = HostEvent::Kind::mouse_move};
  to_screen(place.x, place.y, h.x, h.y);
  // Between two passes of the program only the latest position matters too: runs of
  // movements that reach one wait apart (a key between them) are one event.
  if (out.size() > batch_start_ && out.back().kind == HostEvent::Kind::mouse_move) {
    out.back() = h;
    return;
  }
  out.push_back(h);
}

void SdlDevice::handle_mouse_button(const SDL_MouseButtonEvent& e, std::vector<HostEvent>& out) {
  if (e.button != SDL_BUTTON_LEFT && e.button != SDL_BUTTON_RIGHT) return;
  HostEvent h{.kind = e.type == SDL_MOUSEBUTTONDOWN ? HostEvent::Kind::mouse_down : HostEvent::Kind::mouse_up};
  h.button = e.button == SDL_BUTTON_LEFT ? 1 : 2;
  to_screen(e.x, e.y, h.x, h.y);
  out.push_back(h);
}

void SdlDevice::handle_key_down(const SDL_Event& e, std::vector<HostEvent>& out) {
  if (!alt_enter(e)) {
    handle_key_bytes(e, out);
    return;
  }
  if (e.key.repeat == 0) toggle_fullscreen();
}

void SdlDevice::toggle_fullscreen() {
  if (window_ == nullptr) return;
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlDevice::handle_key_bytes(const SDL_Event& e, std::vector<HostEvent>& out) {
  key_bytes_.clear();
  keys_.translate(e, key_bytes_);
  for (uint8_t b : key_bytes_) {
    HostEvent k{.kind = HostEvent::Kind::key_byte};
    k.byte = b;
    out.push_back(k);
  }
}

void SdlDevice::wait_events(uint64_t deadline_ms, std::vector<HostEvent>& out) {
  const std::size_t before = out.size();
  batch_start_ = before;
  for (;;) {
    if (quit_signal_arrived()) {
      HostEvent h;
      h.kind = HostEvent::Kind::close;
      out.push_back(h);
      return;
    }
    if (!video_ready_) {
      // No window yet: there is nothing to wait for but the clock.
      const uint64_t now = now_ms();
      if (deadline_ms != kWaitForever && deadline_ms > now) SDL_Delay(static_cast<Uint32>(deadline_ms - now));
      return;
    }
    // A picture held back by the refresh goes out when its time comes, within this wait.
    uint64_t now = now_ms();
    if (presenter_.pending() && now >= presenter_.due_ms()) {
      show_picture();
      now = now_ms();
    }
    audio_.open_if_answered();
    audio_.close_if_idle(now);
    now = now_ms();
    SDL_Event e;
    int got = 0;
    // The wait also ends when the sound output is due to close for silence, and when a
    // picture held back by the refresh is due.
    uint64_t until = deadline_ms;
    if (const uint64_t close_at = audio_.idle_close_due_ms(); close_at != 0) {
      until = std::min(until, std::max(close_at, now));
    }
    if (presenter_.pending()) until = std::min(until, std::max(presenter_.due_ms(), now));
    // Only a wait with no deadline is the program waiting for input (a key, a click); the
    // timed ones are its pauses, after which it looks at the keys it has.
    const bool for_a_key = deadline_ms == kWaitForever;
    if (until == kWaitForever) {
      got = wait_sdl_event(&e, -1, for_a_key);
    } else if (until > now) {
      const int timeout = static_cast<int>(std::min<uint64_t>(until - now, INT32_MAX));
      got = wait_sdl_event(&e, timeout, for_a_key);
    } else {
      got = wait_sdl_event(&e, 0, for_a_key);
    }
    if (got == 0) {
      if (deadline_ms != kWaitForever && now_ms() >= deadline_ms) return;  // the deadline has come
      continue;  // the picture's or the sound output's time, not the caller's
    }
    translate(e, out);
    // A flood is taken in bounded helpings, and a quit request is looked at between any
    // two events, so that whatever is queued the program sees it at once.
    bool emptied = false;
    for (int taken = 1; taken < kMaxEventsPerWait && !quit_signal_arrived(); ++taken) {
      // (In a page a key typed by its text field ends the helping: one per wait.)
      if (wait_sdl_event(&e, 0, false) == 0) {
        emptied = true;
        break;
      }
      translate(e, out);
    }
    // A movement that a full queue dropped after the filter had let it through.
    if (emptied) {
      if (const std::optional<PointerPlace> lost = motions_.take_lost()) move_pointer(*lost, out);
    }
    if (quit_signal_arrived()) continue;
    if (out.size() > before) return;
    if (deadline_ms != kWaitForever && now_ms() >= deadline_ms) return;
  }
}

}  // namespace nixor
