// The presenter over SDL's own dummy video driver (a window surface in memory, no display
// needed): frames taken one after another and shown at once leave the window as a whole
// drawing of the last of them would, the pointer's old place given the frame back; a frame
// that names no rectangles is drawn whole, borders included.
#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "backends/present/frame_convert.h"
#include "backends/present/sharp_scaler.h"
#include "backends/sdl/window_presenter.h"
#include "support/scaler_windows.h"

namespace nixor {
namespace {

constexpr uint16_t kArrow[16] = {0x8000, 0xC000, 0xE000, 0xF000, 0xF800, 0xFC00, 0xFE00, 0xFF00,
                                 0xF800, 0xD800, 0x8C00, 0x0C00, 0x0600, 0x0600, 0, 0};

class WindowPresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("test", 0, 0, kW, kH, 0);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    presenter_.attach(window_, PixelAspect::ega_4_3);
  }
  void TearDown() override {
    presenter_.detach();
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  // The window's pixels as 0xRRGGBB.
  std::vector<uint32_t> window_pixels() {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    std::vector<uint32_t> out(static_cast<std::size_t>(s->w) * s->h);
    for (int y = 0; y < s->h; ++y) {
      for (int x = 0; x < s->w; ++x) {
        const uint32_t p = *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4);
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(p, s->format, &r, &g, &b);
        out[static_cast<std::size_t>(y) * s->w + x] = (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
      }
    }
    return out;
  }
  // What the window must show for `frame` with `pointer` on top: the scaler's whole drawing.
  static std::vector<uint32_t> expected(const std::vector<uint8_t>& frame, const PointerImage* pointer) {
    const std::vector<uint8_t> shown = test::with_pointer(frame, pointer);
    SharpScaler s;
    s.set_layout(kW, kH, PixelAspect::ega_4_3);
    std::vector<uint32_t> out(static_cast<std::size_t>(kW) * kH, kEgaPalette[0]);
    s.draw(shown.data(), PixelRect{0, 0, kScreenWidthPx, kScreenHeightPx}, kEgaPalette, out.data(), kW * 4);
    for (uint32_t& p : out) p &= 0xFFFFFF;
    return out;
  }

  // A window of the default size on a 1280 x 1024 screen: rows blended by the linear step.
  static constexpr int kW = 1280, kH = 960;
  SDL_Window* window_ = nullptr;
  WindowPresenter presenter_;
};

TEST_F(WindowPresenterTest, FramesTakenInTurnShowAsTheLastOneDrawnWhole) {
  std::mt19937 rng(5);
  std::vector<uint8_t> frame(kScreenPixels);
  for (uint8_t& p : frame) p = static_cast<uint8_t>(rng() & 15);
  PointerImage pointer{300, 100, 15, kArrow};
  presenter_.take(Frame{frame.data(), &pointer, nullptr});
  ASSERT_TRUE(presenter_.show(0));
  EXPECT_EQ(window_pixels(), expected(frame, &pointer));

  // Three frames before the next picture: two glyph cells drawn, then the pointer moved
  // away from where it was; only the last state is shown, and wholly.
  DirtyRegion first, second;
  for (int x = 100; x < 108; ++x) frame[40 * kScreenWidthPx + x] = 14;
  first.add(100, 40, 108, 48);
  presenter_.take(Frame{frame.data(), &pointer, &first});
  for (int x = 600; x < 608; ++x) frame[340 * kScreenWidthPx + x] = 1;
  second.add(600, 340, 608, 348);
  pointer.left = 20;
  pointer.top = 330;
  presenter_.take(Frame{frame.data(), &pointer, &second});
  EXPECT_TRUE(presenter_.pending());
  ASSERT_TRUE(presenter_.show(100));
  EXPECT_FALSE(presenter_.pending());
  EXPECT_EQ(window_pixels(), expected(frame, &pointer));

  // The pointer hidden: its place gets the frame back.
  presenter_.take(Frame{frame.data(), nullptr, &second});
  ASSERT_TRUE(presenter_.show(200));
  EXPECT_EQ(window_pixels(), expected(frame, nullptr));
}

TEST_F(WindowPresenterTest, ARedrawFillsTheBordersToo) {
  std::vector<uint8_t> frame(kScreenPixels, 9);
  presenter_.take(Frame{frame.data(), nullptr, nullptr});
  ASSERT_TRUE(presenter_.show(0));
  // A window of another shape: the picture centred, black around it.
  SDL_SetWindowSize(window_, 1000, 1000);
  presenter_.relayout();
  presenter_.take(Frame{frame.data(), nullptr, nullptr});
  ASSERT_TRUE(presenter_.show(100));
  const PixelRect p = presenter_.picture();
  EXPECT_EQ(p, (PixelRect{0, 125, 1000, 750}));
  const std::vector<uint32_t> shown = window_pixels();
  ASSERT_EQ(shown.size(), 1000u * 1000u);
  EXPECT_EQ(shown[0], 0u);                        // the border above
  EXPECT_EQ(shown[999u * 1000 + 999], 0u);        // and below
  EXPECT_EQ(shown[500u * 1000 + 500], 0x5555FFu);  // the picture: colour 9
  EXPECT_FALSE(presenter_.show(200)) << "nothing was waiting";
  // Wider than 4:3, over pixels that were white: black beside the picture, on every row.
  SDL_SetWindowSize(window_, 1600, 900);
  presenter_.relayout();
  ASSERT_TRUE(presenter_.prepare());
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 255, 255));
  presenter_.take(Frame{frame.data(), nullptr, nullptr});
  ASSERT_TRUE(presenter_.show(300));
  EXPECT_EQ(presenter_.picture(), (PixelRect{200, 0, 1200, 900}));
  const std::vector<uint32_t> wide = window_pixels();
  for (int y : {0, 450, 899}) {
    for (int x : {0, 199, 1400, 1599}) EXPECT_EQ(wide[static_cast<std::size_t>(y) * 1600 + x], 0u) << x << "," << y;
    EXPECT_EQ(wide[static_cast<std::size_t>(y) * 1600 + 800], 0x5555FFu) << y;
  }
}

// A mode switch blanks the window; a second one before anything else was taken (a form that
// opens another) shows the same black again, which is not sent a second time.
TEST_F(WindowPresenterTest, ABlankAfterABlankSendsNothing) {
  std::vector<uint8_t> frame(kScreenPixels, 9);
  presenter_.take(Frame{frame.data(), nullptr, nullptr});
  ASSERT_TRUE(presenter_.show(0));
  ASSERT_TRUE(presenter_.take_blank());
  ASSERT_TRUE(presenter_.show(100));
  EXPECT_EQ(window_pixels()[480u * kW + 640], 0u);
  EXPECT_FALSE(presenter_.take_blank());
  EXPECT_FALSE(presenter_.show(200));
  // Anything taken in between, or a window that lost its pixels, is blanked again.
  presenter_.redraw_all();
  EXPECT_TRUE(presenter_.take_blank());
  EXPECT_TRUE(presenter_.show(300));
  presenter_.take(Frame{frame.data(), nullptr, nullptr});
  EXPECT_TRUE(presenter_.take_blank());
  EXPECT_TRUE(presenter_.show(400));
  EXPECT_EQ(window_pixels()[480u * kW + 640], 0u);
}

}  // namespace
}  // namespace nixor
