#include "backends/sdl/window_presenter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "backends/present/frame_convert.h"
#ifdef __EMSCRIPTEN__
#include "backends/sdl/web/web_canvas.h"
#endif

namespace nixor {

namespace {

constexpr int kDefaultRefreshHz = 60;

// A 32-bit format with a whole byte for each channel: the scaler blends byte by byte and
// writes such pixels straight into the window's memory.
bool byte_channels(const SDL_PixelFormat* f) {
  return f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0 && f->Rshift % 8 == 0 &&
         f->Gshift % 8 == 0 && f->Bshift % 8 == 0;
}

// Copies the rectangle r from one frame of colour numbers into another.
void copy_rect(uint8_t* to, const uint8_t* from, const ScreenRect& r) {
  for (int y = r.y; y < r.y + r.h; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * kScreenWidthPx + r.x;
    std::memcpy(to + at, from + at, static_cast<std::size_t>(r.w));
  }
}

}  // namespace

void WindowPresenter::prefer_plain_surface() {
  // SDL otherwise makes the window surface a texture of a GPU renderer wherever it can: on
  // X11 without a GPU that is Mesa's llvmpipe, 57 MB of compiler for a picture the X server
  // can take from shared memory. An SDL_FRAMEBUFFER_ACCELERATION set by the user still wins.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::strcmp(driver, "x11") == 0) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
}

void WindowPresenter::attach(SDL_Window* window, PixelAspect aspect) {
  window_ = window;
  aspect_ = aspect;
  SDL_DisplayMode mode{};
  int hz = kDefaultRefreshHz;
  if (SDL_GetCurrentDisplayMode(std::max(SDL_GetWindowDisplayIndex(window), 0), &mode) == 0 &&
      mode.refresh_rate > 0) {
    hz = mode.refresh_rate;
  }
  // Rounded up, so that no two pictures fall into one refresh.
  period_ms_ = static_cast<uint64_t>((1000 + hz - 1) / hz);
  relayout();
  prepare();
}

void WindowPresenter::detach() {
#ifdef __EMSCRIPTEN__
  web_canvas_forget();
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
#endif
  if (staging_ != nullptr) SDL_FreeSurface(staging_);
  staging_ = nullptr;
  surface_ = nullptr;
  window_ = nullptr;
}

void WindowPresenter::redraw_all() { full_ = true; }

void WindowPresenter::relayout() {
  // The window's surface is made again at its new size by the next SDL_GetWindowSurface.
#ifdef __EMSCRIPTEN__
  web_canvas_forget();
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
#endif
  surface_ = nullptr;
  if (staging_ != nullptr) SDL_FreeSurface(staging_);
  staging_ = nullptr;
  full_ = true;
}

bool WindowPresenter::prepare() {
  if (surface_ != nullptr) return true;
  if (window_ == nullptr) return false;
#ifdef __EMSCRIPTEN__
  // In a page the surface is ours, at the canvas's size in screen pixels (web_canvas.h):
  // SDL's window surface is at its CSS size.
  int w = 0, h = 0;
  web_canvas_pixels(w, h);
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
#else
  surface_ = SDL_GetWindowSurface(window_);
#endif
  if (surface_ == nullptr) return false;
  surface_w_ = surface_->w;
  surface_h_ = surface_->h;
  scaler_.set_layout(surface_w_, surface_h_, aspect_);
  const SDL_PixelFormat* format = surface_->format;
  if (!byte_channels(format)) {
    // A 16-bit or otherwise packed window: drawn into a surface of ours, converted by SDL.
    staging_ = SDL_CreateRGBSurfaceWithFormat(0, surface_w_, surface_h_, 32, SDL_PIXELFORMAT_XRGB8888);
    if (staging_ == nullptr) {
      surface_ = nullptr;
      return false;
    }
    format = staging_->format;
  }
  for (int i = 0; i < 16; ++i) {
    const uint32_t c = kEgaPalette[i];
    palette_[static_cast<std::size_t>(i)] = SDL_MapRGB(format, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
#ifdef __EMSCRIPTEN__
    // The canvas reads the pixels as they are, the spare byte as alpha: opaque. Every blend
    // of two opaque pixels stays opaque (255 * 256 + 128 >> 8 is 255).
    palette_[static_cast<std::size_t>(i)] |= ~(format->Rmask | format->Gmask | format->Bmask);
#endif
  }
  full_ = true;
  return true;
}

bool WindowPresenter::take_blank() {
  if (blank_shown_ && !full_ && !waiting_) return false;
  static const uint8_t black[kScreenPixels] = {};
  take(Frame{black, nullptr, nullptr});
  blank_taken_ = true;
  return true;
}

void WindowPresenter::take(const Frame& frame) {
  waiting_ = true;
  blank_taken_ = false;
  blank_shown_ = false;
  if (frame.changed == nullptr) {
    std::memcpy(frame_.data(), frame.pixels, frame_.size());
    full_ = true;
  } else {
    for (const ScreenRect& r : frame.changed->rects()) {
      copy_rect(frame_.data(), frame.pixels, r);
      changed_.add(r);
    }
  }
  Pointer p;
  if (frame.pointer != nullptr && frame.pointer->rows != nullptr) {
    p.shown = true;
    p.left = frame.pointer->left;
    p.top = frame.pointer->top;
    p.color = static_cast<uint8_t>(frame.pointer->color & 15);
    std::copy(frame.pointer->rows, frame.pointer->rows + 16, p.rows.begin());
  }
  if (!(p == pointer_)) {
    // The pointer's old place gets the frame back, its new place the pointer.
    if (pointer_.shown) changed_.add(pointer_.left, pointer_.top, pointer_.left + 16, pointer_.top + 16);
    if (p.shown) changed_.add(p.left, p.top, p.left + 16, p.top + 16);
    pointer_ = p;
  }
}

void WindowPresenter::compose(const ScreenRect& r) {
  copy_rect(composed_.data(), frame_.data(), r);
  if (!pointer_.shown) return;
  composite_pointer(PointerImage{pointer_.left, pointer_.top, pointer_.color, pointer_.rows.data()}, r,
                    composed_.data());
}

bool WindowPresenter::show(uint64_t now_ms) {
  if (!waiting_) return false;
  waiting_ = false;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!prepare()) return false;
    SDL_Surface* target = staging_ != nullptr ? staging_ : surface_;
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
    auto* pixels = static_cast<uint32_t*>(target->pixels);
    const auto pitch = static_cast<std::size_t>(target->pitch);
    window_rects_.clear();
    if (full_ && blank_taken_) {
      // All black: the window filled, nothing to scale (at 4K, 2 ms instead of 5).
      compose(ScreenRect{0, 0, kScreenWidthPx, kScreenHeightPx});
      for (int y = 0; y < surface_h_; ++y) {
        std::fill_n(reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) + y * pitch), surface_w_,
                    palette_[0]);
      }
      window_rects_.push_back(SDL_Rect{0, 0, surface_w_, surface_h_});
    } else if (full_) {
      compose(ScreenRect{0, 0, kScreenWidthPx, kScreenHeightPx});
      // Black around the picture only: the scaler writes every pixel of the picture.
      const PixelRect& pic = scaler_.layout().picture;
      for (int y = 0; y < surface_h_; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) + y * pitch);
        if (y < pic.y || y >= pic.y + pic.h) {
          std::fill_n(row, surface_w_, palette_[0]);
        } else {
          std::fill_n(row, pic.x, palette_[0]);
          std::fill_n(row + pic.x + pic.w, surface_w_ - pic.x - pic.w, palette_[0]);
        }
      }
      scaler_.draw(composed_.data(), PixelRect{0, 0, kScreenWidthPx, kScreenHeightPx}, palette_.data(), pixels,
                   pitch);
      window_rects_.push_back(SDL_Rect{0, 0, surface_w_, surface_h_});
    } else {
      for (const ScreenRect& r : changed_.rects()) {
        compose(r);
        const PixelRect w = scaler_.draw(composed_.data(), PixelRect{r.x, r.y, r.w, r.h}, palette_.data(), pixels,
                                         pitch);
        if (!w.empty()) window_rects_.push_back(SDL_Rect{w.x, w.y, w.w, w.h});
      }
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    if (staging_ != nullptr) {
      for (SDL_Rect r : window_rects_) SDL_BlitSurface(staging_, &r, surface_, &r);
    }
#ifdef __EMSCRIPTEN__
    web_canvas_put(surface_->pixels, surface_->pitch / 4, surface_->h, window_rects_.data(),
                   static_cast<int>(window_rects_.size()));
    const bool handed = true;
#else
    const bool handed =
        SDL_UpdateWindowSurfaceRects(window_, window_rects_.data(), static_cast<int>(window_rects_.size())) == 0;
#endif
    if (handed) {
      changed_.clear();
      full_ = false;
      blank_shown_ = blank_taken_;
      last_shown_ms_ = now_ms;
      return true;
    }
    // The surface went with a size change not yet seen: take the new one, draw it whole.
    relayout();
  }
  return false;
}

}  // namespace nixor
