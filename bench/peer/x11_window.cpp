// The limit for the presentation figures (bench/present_figures.py): a plain X11 client that
// maps a 640 x 350 window and draws one image into it, with nothing between it and the X
// server but libX11.
//
//   x11_window [--stay]
//
// It writes the monotonic time at which its image reached the server (after XSync) to the
// file named by PRESENT_PROBE_FILE, as the preloaded probe does for the SDL programs. With
// --stay it keeps running until the window is closed or Escape is pressed: a key press
// changes one 8 x 8 cell, a pointer motion moves a 16 x 16 square, each put at once.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "present_note.h"

namespace {

constexpr int kW = 640, kH = 350;

}  // namespace

int main(int argc, char** argv) {
  bool stay = argc > 1 && std::strcmp(argv[1], "--stay") == 0;
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return 1;
  const int screen = DefaultScreen(d);
  Visual* visual = DefaultVisual(d, screen);
  if (DefaultDepth(d, screen) != 24) return 1;
  Window w = XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0, kW, kH, 0, 0, BlackPixel(d, screen));
  XStoreName(d, w, "NIXOR Application");
  Atom wm_delete = XInternAtom(d, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(d, w, &wm_delete, 1);
  XSelectInput(d, w, ExposureMask | KeyPressMask | PointerMotionMask | StructureNotifyMask);
  GC gc = XCreateGC(d, w, 0, nullptr);
  std::vector<uint32_t> pixels(kW * kH, 0);
  XImage* image = XCreateImage(d, visual, 24, ZPixmap, 0, reinterpret_cast<char*>(pixels.data()), kW, kH, 32,
                               kW * 4);
  XMapWindow(d, w);

  auto fill = [&](int x0, int y0, int wd, int ht, uint32_t color) {
    for (int y = std::max(y0, 0); y < std::min(y0 + ht, kH); ++y) {
      for (int x = std::max(x0, 0); x < std::min(x0 + wd, kW); ++x) pixels[y * kW + x] = color;
    }
  };
  bool shown = false;
  int cell = 0, px = 0, py = 0;
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == Expose && e.xexpose.count == 0) {
      XPutImage(d, w, gc, image, 0, 0, 0, 0, kW, kH);
      XSync(d, False);
      if (!shown) {
        shown = true;
        note_present();
        if (!stay) break;
      }
    } else if (e.type == KeyPress) {
      if (XLookupKeysym(&e.xkey, 0) == XK_Escape) break;
      const int x = (cell % 80) * 8, y = 100 + (cell / 80 % 10) * 8;
      fill(x, y, 8, 8, static_cast<uint32_t>((cell * 2654435761u) & 0xFFFFFF));
      ++cell;
      XPutImage(d, w, gc, image, x, y, x, y, 8, 8);
      XSync(d, False);
      note_present();
    } else if (e.type == MotionNotify) {
      fill(px, py, 16, 16, 0);
      XPutImage(d, w, gc, image, px, py, px, py, 16, 16);
      px = std::clamp(e.xmotion.x, 0, kW - 16);
      py = std::clamp(e.xmotion.y, 0, kH - 16);
      fill(px, py, 16, 16, 0xFFFFFF);
      XPutImage(d, w, gc, image, px, py, px, py, 16, 16);
      XSync(d, False);
      note_present();
    } else if (e.type == ClientMessage && static_cast<Atom>(e.xclient.data.l[0]) == wm_delete) {
      break;
    }
  }
  image->data = nullptr;  // the pixels belong to the vector
  XDestroyImage(image);
  XFreeGC(d, gc);
  XDestroyWindow(d, w);
  XCloseDisplay(d);
  return 0;
}
