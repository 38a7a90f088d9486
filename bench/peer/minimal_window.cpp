// The SDL2 peer for the start-up, memory and interaction figures (bench/present_figures.py):
// the least an SDL2 program must do to show this program's frames.
//
//   minimal_window [--surface] [--stay] [--scale=N]
//
// By default it opens the window the program opens (scale 2 where the screen allows it, as
// the program chooses), uploads one 640 x 350 frame to a texture of the default renderer
// (the GPU one: OpenGL, through Mesa's llvmpipe without a GPU), presents it and ends. With
// --surface it uses SDL's window surface instead, with SDL's framebuffer acceleration off, so
// that the pixels go straight to the window system (XShmPutImage on X11). With --stay it
// keeps running until the window is closed or Escape is pressed: each key press changes
// one 8 x 8 cell and each mouse motion moves a 16 x 16 square, presented at once, as a bare
// SDL2 program would (the renderer peer uploads and presents the whole frame each time, the
// surface peer hands over the changed rectangles only).
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kW = 640, kH = 350;

struct Peer {
  bool surface_mode = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  std::vector<uint32_t> frame = std::vector<uint32_t>(kW * kH, 0xFF000000);
  int cell = 0;
  SDL_Rect pointer{0, 0, 16, 16};

  void fill(const SDL_Rect& r, uint32_t color) {
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, kH); ++y) {
      for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, kW); ++x) frame[y * kW + x] = color;
    }
  }

  // Shows the frame: the whole of it through the renderer, or the given rectangles of it
  // through the surface, scaled by a whole number (nearest) into the window's pixels.
  void show(const SDL_Rect* rects, int count) {
    if (!surface_mode) {
      SDL_UpdateTexture(texture, nullptr, frame.data(), kW * 4);
      SDL_RenderClear(renderer);
      SDL_RenderCopy(renderer, texture, nullptr, nullptr);
      SDL_RenderPresent(renderer);
      return;
    }
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (s == nullptr || s->format->BytesPerPixel != 4) return;
    const int k = std::max(1, std::min(s->w / kW, s->h / kH));
    std::vector<SDL_Rect> out;
    const SDL_Rect whole{0, 0, kW, kH};
    if (rects == nullptr) {
      rects = &whole;
      count = 1;
    }
    for (int i = 0; i < count; ++i) {
      const SDL_Rect& r = rects[i];
      for (int y = r.y * k; y < std::min((r.y + r.h) * k, s->h); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = r.x * k; x < std::min((r.x + r.w) * k, s->w); ++x) row[x] = frame[(y / k) * kW + x / k];
      }
      out.push_back(SDL_Rect{r.x * k, r.y * k, r.w * k, r.h * k});
    }
    SDL_UpdateWindowSurfaceRects(window, out.data(), static_cast<int>(out.size()));
  }
};

}  // namespace

int main(int argc, char** argv) {
  Peer peer;
  bool stay = false;
  int scale = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--surface") == 0) peer.surface_mode = true;
    if (std::strcmp(argv[i], "--stay") == 0) stay = true;
    if (std::strncmp(argv[i], "--scale=", 8) == 0) scale = argv[i][8] - '0';
  }
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (peer.surface_mode) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
  if (scale <= 0) {
    SDL_Rect usable{0, 0, 1280, 960};
    SDL_GetDisplayUsableBounds(0, &usable);
    scale = std::clamp(std::min(usable.w / 640, usable.h / 480), 1, 2);
  }
  peer.window = SDL_CreateWindow("NIXOR Application", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 640 * scale, 480 * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (peer.window == nullptr) return 1;
  if (!peer.surface_mode) {
    peer.renderer = SDL_CreateRenderer(peer.window, -1, SDL_RENDERER_TARGETTEXTURE);
    peer.texture = SDL_CreateTexture(peer.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     kW, kH);
  }
  peer.show(nullptr, 0);
  while (stay) {
    SDL_Event e;
    if (!SDL_WaitEvent(&e)) break;
    if (e.type == SDL_QUIT) break;
    if (e.type == SDL_KEYDOWN) {
      if (e.key.keysym.sym == SDLK_ESCAPE) break;
      const SDL_Rect cell{(peer.cell % 80) * 8, 100 + (peer.cell / 80 % 10) * 8, 8, 8};
      peer.fill(cell, 0xFF000000u | static_cast<uint32_t>((peer.cell * 2654435761u) & 0xFFFFFF));
      ++peer.cell;
      peer.show(&cell, 1);
    } else if (e.type == SDL_MOUSEMOTION) {
      const SDL_Rect old = peer.pointer;
      peer.fill(old, 0xFF000000);
      int ww = 1, wh = 1;
      SDL_GetWindowSize(peer.window, &ww, &wh);
      peer.pointer.x = std::clamp(e.motion.x * kW / std::max(ww, 1), 0, kW - 16);
      peer.pointer.y = std::clamp(e.motion.y * kH / std::max(wh, 1), 0, kH - 16);
      peer.fill(peer.pointer, 0xFFFFFFFF);
      const SDL_Rect both[2] = {old, peer.pointer};
      peer.show(both, 2);
    } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
      peer.show(nullptr, 0);
    }
  }
  if (peer.texture != nullptr) SDL_DestroyTexture(peer.texture);
  if (peer.renderer != nullptr) SDL_DestroyRenderer(peer.renderer);
  SDL_DestroyWindow(peer.window);
  SDL_Quit();
  return 0;
}
