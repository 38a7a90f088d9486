#include "backends/present/sharp_scaler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace nixor {

namespace {

// One channel-wise blend of two pixels, 8 bits a channel, weight w/256 for q. Two channels
// at a time in 16-bit lanes: 255 * 256 + 128 still fits in a lane.
inline uint32_t blend(uint32_t p, uint32_t q, uint32_t w) {
  const uint32_t v = 256 - w;
  const uint32_t rb = (((p & 0x00FF00FFu) * v + (q & 0x00FF00FFu) * w + 0x00800080u) >> 8) & 0x00FF00FFu;
  const uint32_t ga = ((((p >> 8) & 0x00FF00FFu) * v + ((q >> 8) & 0x00FF00FFu) * w + 0x00800080u) >> 8) &
                      0x00FF00FFu;
  return rb | (ga << 8);
}

// A sample between two columns and two rows: the two rows' blends, then the blend of those,
// as GPU samplers do it (each step rounded).
inline uint32_t blend4(uint32_t p00, uint32_t p01, uint32_t p10, uint32_t p11, uint32_t wx, uint32_t wy) {
  return blend(blend(p00, p01, wx), blend(p10, p11, wx), wy);
}

}  // namespace

ScreenLayout layout_screen(int out_w, int out_h, PixelAspect aspect) {
  out_w = std::max(out_w, 1);
  out_h = std::max(out_h, 1);
  int w = 0, h = 0;
  if (aspect == PixelAspect::square) {
    const int k = std::min(out_w / kScaledScreenW, out_h / kScaledScreenH);
    if (k >= 1) {
      w = kScaledScreenW * k;
      h = kScaledScreenH * k;
    } else {
      const double f = std::min(static_cast<double>(out_w) / kScaledScreenW,
                                static_cast<double>(out_h) / kScaledScreenH);
      w = static_cast<int>(kScaledScreenW * f);
      h = static_cast<int>(kScaledScreenH * f);
    }
  } else {
    // A 4:3 area as wide as the window allows.
    w = std::min(out_w, out_h * 4 / 3);
    h = w * 3 / 4;
  }
  w = std::max(w, 1);
  h = std::max(h, 1);
  ScreenLayout l;
  l.picture = PixelRect{(out_w - w) / 2, (out_h - h) / 2, w, h};
  l.kx = std::max(1, w / kScaledScreenW);
  l.ky = std::max(1, h / kScaledScreenH);
  return l;
}

std::vector<SharpScaler::Tap> SharpScaler::taps(int out, int screen, int k) {
  // The linear step samples the whole-multiple image (screen * k pixels) at the centre of
  // each window pixel, clamped at the edges; a sample between two copies of one screen
  // pixel is that pixel alone.
  const int big = screen * k;
  std::vector<Tap> t(static_cast<std::size_t>(out));
  for (int i = 0; i < out; ++i) {
    const double u = (i + 0.5) * big / out - 0.5;
    const double f = std::floor(u);
    const int t0 = std::clamp(static_cast<int>(f), 0, big - 1);
    const int t1 = std::clamp(static_cast<int>(f) + 1, 0, big - 1);
    Tap& tap = t[static_cast<std::size_t>(i)];
    tap.first = static_cast<uint16_t>(t0 / k);
    tap.second = static_cast<uint16_t>(t1 / k);
    const int w = static_cast<int>(std::lround((u - f) * 256));
    if (tap.first == tap.second || w <= 0) {
      tap.second = tap.first;
    } else if (w >= 256) {
      tap.first = tap.second;
    } else {
      tap.weight = static_cast<uint16_t>(w);
    }
  }
  return t;
}

void SharpScaler::set_layout(int out_w, int out_h, PixelAspect aspect) {
  layout_ = layout_screen(out_w, out_h, aspect);
  columns_ = taps(layout_.picture.w, kScaledScreenW, layout_.kx);
  rows_ = taps(layout_.picture.h, kScaledScreenH, layout_.ky);
  column_first_.resize(columns_.size());
  seams_.clear();
  for (std::size_t x = 0; x < columns_.size(); ++x) {
    column_first_[x] = columns_[x].first;
    if (columns_[x].weight != 0) seams_.push_back(static_cast<int>(x));
  }
  seams_dense_ = seams_.size() * 2 > columns_.size();
}

void SharpScaler::span(const std::vector<Tap>& t, int lo, int hi, int& from, int& to) {
  // Both ends of the taps grow with the window coordinate, so each bound is a partition.
  const auto first = std::partition_point(t.begin(), t.end(), [lo](const Tap& x) { return x.second < lo; });
  const auto last = std::partition_point(first, t.end(), [hi](const Tap& x) { return x.first < hi; });
  from = static_cast<int>(first - t.begin());
  to = static_cast<int>(last - t.begin());
}

PixelRect SharpScaler::draw(const uint8_t* frame, PixelRect dirty, const uint32_t palette[16], uint32_t* dest,
                            std::size_t pitch_bytes) const {
  const int x_lo = std::max(dirty.x, 0), x_hi = std::min(dirty.x + dirty.w, kScaledScreenW);
  const int y_lo = std::max(dirty.y, 0), y_hi = std::min(dirty.y + dirty.h, kScaledScreenH);
  if (x_lo >= x_hi || y_lo >= y_hi || columns_.empty() || rows_.empty()) return {};
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  span(columns_, x_lo, x_hi, x0, x1);
  span(rows_, y_lo, y_hi, y0, y1);
  if (x0 >= x1 || y0 >= y1) return {};

  // Every window pixel is the blend of its row's two screen rows of the blends of its
  // column's two screen columns (blend4). Most columns and rows take one screen pixel alone
  // (weight 0), where that blend is the pixel itself exactly; so each row is drawn with its
  // column's first screen pixel, and only the seam columns, where two screen columns meet,
  // are blended after. A row whose taps equal the row above's is that row again, copied.
  // At 4.5 x 6.17 (4K fullscreen, 4:3) that leaves one column in three to blend and one
  // row in three to compute, where blending every pixel cost 3.4 ms a megapixel.
  const PixelRect& pic = layout_.picture;
  const uint16_t* first = column_first_.data();
  const auto seam_lo = std::lower_bound(seams_.begin(), seams_.end(), x0);
  const auto seam_hi = std::lower_bound(seam_lo, seams_.end(), x1);
  const std::size_t row_bytes = static_cast<std::size_t>(x1 - x0) * sizeof(uint32_t);
  std::array<uint32_t, 256> pairs{};  // the blends of every two colours at one row's weight
  const uint32_t* above = nullptr;    // the row drawn before, when it is the one above
  for (int y = y0; y < y1; ++y) {
    const Tap& r = rows_[static_cast<std::size_t>(y)];
    uint32_t* out = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(dest) +
                                                static_cast<std::size_t>(pic.y + y) * pitch_bytes) + pic.x;
    if (above != nullptr) {
      const Tap& q = rows_[static_cast<std::size_t>(y - 1)];
      if (q.first == r.first && q.second == r.second && q.weight == r.weight) {
        std::memcpy(out + x0, above + x0, row_bytes);
        above = out;
        continue;
      }
    }
    above = out;
    const uint8_t* a = frame + static_cast<std::size_t>(r.first) * kScaledScreenW;
    const uint8_t* b = frame + static_cast<std::size_t>(r.second) * kScaledScreenW;
    if (seams_dense_) {
      // Below twice the screen's width nearly every column is a seam: each pixel blended once.
      for (int x = x0; x < x1; ++x) {
        const Tap& c = columns_[static_cast<std::size_t>(x)];
        out[x] = blend4(palette[a[c.first] & 15], palette[a[c.second] & 15], palette[b[c.first] & 15],
                        palette[b[c.second] & 15], c.weight, r.weight);
      }
      continue;
    }
    if (r.weight == 0) {
      for (int x = x0; x < x1; ++x) out[x] = palette[a[first[x]] & 15];
      for (auto s = seam_lo; s != seam_hi; ++s) {
        const Tap& c = columns_[static_cast<std::size_t>(*s)];
        out[*s] = blend(palette[a[c.first] & 15], palette[a[c.second] & 15], c.weight);
      }
      continue;
    }
    // A row between two screen rows: at most 256 different blends, worth a table when
    // the row is longer than that.
    if (x1 - x0 > 256) {
      for (int i = 0; i < 256; ++i) pairs[static_cast<std::size_t>(i)] = blend(palette[i >> 4], palette[i & 15], r.weight);
      for (int x = x0; x < x1; ++x) {
        const int sx = first[x];
        out[x] = pairs[static_cast<std::size_t>(((a[sx] & 15) << 4) | (b[sx] & 15))];
      }
    } else {
      for (int x = x0; x < x1; ++x) {
        const int sx = first[x];
        out[x] = blend(palette[a[sx] & 15], palette[b[sx] & 15], r.weight);
      }
    }
    for (auto s = seam_lo; s != seam_hi; ++s) {
      const Tap& c = columns_[static_cast<std::size_t>(*s)];
      out[*s] = blend4(palette[a[c.first] & 15], palette[a[c.second] & 15], palette[b[c.first] & 15],
                       palette[b[c.second] & 15], c.weight, r.weight);
    }
  }
  return PixelRect{pic.x + x0, pic.y + y0, x1 - x0, y1 - y0};
}

}  // namespace nixor
