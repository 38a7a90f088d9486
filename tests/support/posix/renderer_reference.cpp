/*
 * Draws a frame with SDL's renderer in a forked child and brings the pixels back through a pipe.
 * renderer_picture() forks and collects, while render() does the drawing in the child. The
 * parent's buffer has its full size and is zeroed beforehand, so pixels that never arrive stay 0.
 * channel_difference() measures how far two such pixels are apart.
 */
#include "support/posix/renderer_reference.h"

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "backends/present/frame_convert.h"

namespace nixor::test {

namespace {

std::vector<uint32_t> render(const std::vector<uint8_t>& frame, int w, int h, PixelAspect aspect) {
  constexpr int kW = kScaledScreenW, kH = kScaledScreenH;
  SDL_Window* window = SDL_CreateWindow("reference", 0, 0, w, h, SDL_WINDOW_HIDDEN);
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
  SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kW, kH);
  const ScreenLayout l = layout_screen(w, h, aspect);
  const SDL_Rect dest{l.picture.x, l.picture.y, l.picture.w, l.picture.h};
  const int uw = kW * l.kx, uh = kH * l.ky;
  SDL_Texture* up = nullptr;
  // The middle texture is needed only when the enlarged frame misses the target size. With both
  // factors 1 it would be a plain copy of the frame, so that case is drawn directly.
  if ((uw != dest.w || uh != dest.h) && (l.kx > 1 || l.ky > 1)) {
    up = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, uw, uh);
    SDL_SetTextureScaleMode(up, SDL_ScaleModeLinear);
  }
  // Drawn directly, a whole multiple keeps hard pixel edges with nearest; otherwise linear spreads
  // the remainder. For a frame 640 wide, a target of 1280 leaves 0, one of 1000 leaves 360.
  SDL_SetTextureScaleMode(tex, up == nullptr && (dest.w % kW != 0 || dest.h % kH != 0) ? SDL_ScaleModeLinear
                                                                                         : SDL_ScaleModeNearest);
  std::vector<uint32_t> rgb(frame.size());
  for (std::size_t i = 0; i < frame.size(); ++i) rgb[i] = kEgaPalette[frame[i] & 15];
  SDL_UpdateTexture(tex, nullptr, rgb.data(), kW * 4);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  if (up != nullptr) {
    SDL_SetRenderTarget(r, up);
    SDL_RenderCopy(r, tex, nullptr, nullptr);
    SDL_SetRenderTarget(r, nullptr);
    SDL_RenderCopy(r, up, nullptr, &dest);
  } else {
    SDL_RenderCopy(r, tex, nullptr, &dest);
  }
  std::vector<uint32_t> out(static_cast<std::size_t>(w) * h);
  // Read before any present, because SDL leaves the back buffer's contents undefined after one.
  SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4);
  if (up != nullptr) SDL_DestroyTexture(up);
  SDL_DestroyTexture(tex);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(window);
  return out;
}

}  // namespace

std::vector<uint32_t> renderer_picture(const std::vector<uint8_t>& frame, int w, int h, PixelAspect aspect) {
  // In a child process of its own: the OpenGL driver keeps allocations to the end of the
  // process, which the leak checker of a sanitizer build would count against the test.
  std::vector<uint32_t> out(static_cast<std::size_t>(w) * h, 0);
  int fds[2];
  if (pipe(fds) != 0) return out;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::vector<uint32_t> pixels;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) pixels = render(frame, w, h, aspect);
    const char* p = reinterpret_cast<const char*>(pixels.data());
    std::size_t left = pixels.size() * sizeof(uint32_t);
    // A picture can be larger than the pipe's buffer, so a write may take just a part; the loop
    // goes on from there.
    while (left > 0) {
      const ssize_t n = write(fds[1], p, left);
      if (n <= 0) break;
      p += n;
      left -= static_cast<std::size_t>(n);
    }
    _exit(0);
  }
  // While the parent held this end open, read() would never report the end of the data if the
  // child stopped early.
  close(fds[1]);
  char* p = reinterpret_cast<char*>(out.data());
  std::size_t left = out.size() * sizeof(uint32_t);
  while (left > 0) {
    const ssize_t n = read(fds[0], p, left);
    if (n <= 0) break;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  close(fds[0]);
  // The wait comes after the reading: a child blocked on a full pipe would never exit.
  if (pid > 0) waitpid(pid, nullptr, 0);
  return out;
}

int channel_difference(uint32_t a, uint32_t b) {
  int d = 0;
  // Shifts 0, 8 and 16 cover blue, green and red; alpha is ignored. 0xFF102030 against 0x00122530
  // differs by 0, 5 and 2, which gives 5.
  for (int shift = 0; shift < 24; shift += 8) {
    d = std::max(d, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  }
  return d;
}

}  // namespace nixor::test
