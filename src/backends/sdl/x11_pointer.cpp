/*
 * Reads the pointer's place from raw X11 events and the X server, and makes the server send motion
 * as hints. Attaching adds the hint flag to the window's core event selection and removes XInput 2
 * motion from the root and the window. The server may then hold back further movements after one
 * MotionNotify until the pointer is queried, so each handled motion needs a rearm() before the
 * next is sure to come. The two free functions use no attached state, only the SDL system message
 * given to them. Without SDL's X11 driver in the build, attaching answers false and every place is
 * empty.
 */
#include "backends/sdl/x11_pointer.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/extensions/XInput2.h>
#endif

namespace nixor {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// The X libraries are reached through SDL's own loading of them, so that the program keeps
// linking SDL alone.
using GetWindowAttributesFn = Status (*)(Display*, Window, XWindowAttributes*);
using SelectInputFn = int (*)(Display*, Window, long);
using QueryPointerFn = Bool (*)(Display*, Window, Window*, Window*, int*, int*, int*, int*, unsigned*);
using XiSelectEventsFn = int (*)(Display*, Window, XIEventMask*, int);
using XiGetSelectedEventsFn = XIEventMask* (*)(Display*, Window, int*);
using FreeFn = int (*)(void*);

// Takes XInput 2's movements out of what this client selected on `window`: SDL selects the
// raw ones of every pointer on the root window, and XI_Motion on its window (to tell touches
// from the mouse), which hides the core MotionNotify that motion hints apply to.
void drop_xinput_motion(void* x11, Display* display, Window window) {
  void* xi = SDL_LoadObject("libXi.so.6");
  if (xi == nullptr) return;
  auto get = reinterpret_cast<XiGetSelectedEventsFn>(SDL_LoadFunction(xi, "XIGetSelectedEvents"));
  auto select = reinterpret_cast<XiSelectEventsFn>(SDL_LoadFunction(xi, "XISelectEvents"));
  auto release = reinterpret_cast<FreeFn>(SDL_LoadFunction(x11, "XFree"));
  int count = 0;
  XIEventMask* masks = get != nullptr && select != nullptr && release != nullptr
                           ? get(display, window, &count)
                           : nullptr;
  // A null list means that nothing is selected here or that a function was not found; the
  // selection then stays as it is.
  if (masks != nullptr) {
    for (int i = 0; i < count; ++i) {
      for (const int motion : {XI_Motion, XI_RawMotion}) {
        // mask_len counts bytes, and a short mask has no bit for the higher events: with 2 bytes
        // there are 16 bits, so XI_RawMotion (17) is passed over while XI_Motion (6) is cleared.
        if (motion < masks[i].mask_len * 8) XIClearMask(masks[i].mask, motion);
      }
    }
    // XISelectEvents replaces the mask of each device listed, so the edited masks go back whole to
    // keep SDL's other events.
    if (count > 0) select(display, window, masks, count);
    release(masks);
  }
  SDL_UnloadObject(xi);
}

}  // namespace
#endif

std::optional<PointerPlace> x11_button_place(const SDL_SysWMmsg* msg) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (msg == nullptr || msg->subsystem != SDL_SYSWM_X11) return std::nullopt;
  const XEvent& e = msg->msg.x11.event;
  // The type is checked first because XEvent is a union: xbutton holds meaning only for these two.
  if (e.type != ButtonPress && e.type != ButtonRelease) return std::nullopt;
  return PointerPlace{e.xbutton.x, e.xbutton.y};
#else
  (void)msg;
  return std::nullopt;
#endif
}

std::optional<PointerPlace> x11_motion_place(const SDL_SysWMmsg* msg) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (msg == nullptr || msg->subsystem != SDL_SYSWM_X11) return std::nullopt;
  const XEvent& e = msg->msg.x11.event;
  if (e.type != MotionNotify) return std::nullopt;
  return PointerPlace{e.xmotion.x, e.xmotion.y};
#else
  (void)msg;
  return std::nullopt;
#endif
}

bool X11Pointer::attach(SDL_Window* window) {
  detach();
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo fails unless the caller has filled in the version.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  x11_ = SDL_LoadObject("libX11.so.6");
  if (x11_ == nullptr) return false;
  auto get_attributes =
      reinterpret_cast<GetWindowAttributesFn>(SDL_LoadFunction(x11_, "XGetWindowAttributes"));
  auto select_input = reinterpret_cast<SelectInputFn>(SDL_LoadFunction(x11_, "XSelectInput"));
  query_pointer_ = SDL_LoadFunction(x11_, "XQueryPointer");
  Display* display = info.info.x11.display;
  XWindowAttributes attributes{};
  if (get_attributes == nullptr || select_input == nullptr || query_pointer_ == nullptr ||
      get_attributes(display, info.info.x11.window, &attributes) == 0) {
    detach();
    return false;
  }
  // XSelectInput replaces this client's whole mask, so the hint flag is added to what SDL had
  // already selected.
  select_input(display, info.info.x11.window, attributes.your_event_mask | PointerMotionHintMask);
  drop_xinput_motion(x11_, display, DefaultRootWindow(display));
  drop_xinput_motion(x11_, display, info.info.x11.window);
  // Set only after every step that can fail, so a non-null display_ tells rearm() that
  // query_pointer_ is usable.
  display_ = display;
  window_ = info.info.x11.window;
  return true;
#else
  (void)window;
  return false;
#endif
}

void X11Pointer::detach() {
  if (x11_ != nullptr) SDL_UnloadObject(x11_);
  x11_ = nullptr;
  display_ = nullptr;
  window_ = 0;
  query_pointer_ = nullptr;
}

std::optional<PointerPlace> X11Pointer::rearm() {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (display_ == nullptr) return std::nullopt;
  Window root = 0, child = 0;
  int root_x = 0, root_y = 0, x = 0, y = 0;
  unsigned buttons = 0;
  // A false answer means the pointer is on another screen, where x and y give no place in the
  // window.
  if (!reinterpret_cast<QueryPointerFn>(query_pointer_)(static_cast<Display*>(display_), window_, &root,
                                                        &child, &root_x, &root_y, &x, &y, &buttons)) {
    return std::nullopt;
  }
  return PointerPlace{x, y};
#else
  return std::nullopt;
#endif
}

}  // namespace nixor
