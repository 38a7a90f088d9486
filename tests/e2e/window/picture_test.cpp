// The window's picture, pixel for pixel, against the one the program showed when it drew
// through SDL's renderer: the sharp scaler alone on a frame of random colours in every kind
// of window, then the real program's window in the same session (the menu with the pointer at one spot, then a
// form with a few characters typed, drawn as changed rectangles only) at scale 1 with square
// pixels, at scale 2 in 4:3, in a window resized by the user and in fullscreen. The frame
// itself comes from the scale 1 square window, whose pixels are the screen's, and must match
// the headless backend's frame with the pointer on top.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "backends/present/frame_convert.h"
#include "backends/present/sharp_scaler.h"
#include "support/posix/renderer_reference.h"
#include "support/posix/window_test.h"
#include "support/posix/xvfb.h"
#include "support/program.h"
#include "support/scaler_windows.h"
#include "support/wait.h"

namespace nixor {
namespace {

constexpr int kW = kScaledScreenW, kH = kScaledScreenH;

// Whole-number scales give the same pixels. Elsewhere the two differ only in rounding: by one
// step of a channel for each axis that is filtered (a sampler rounds the blend of two columns
// before it blends two rows).
int tolerance(int w, int h, PixelAspect aspect) {
  const ScreenLayout l = layout_screen(w, h, aspect);
  return (l.picture.w != kW * l.kx) + (l.picture.h != kH * l.ky);
}

TEST(ScalerPicture, IsTheOneSdlsRendererGaveInEveryKindOfWindow) {
  test::Xvfb xvfb;
  if (!xvfb.ok()) GTEST_SKIP() << "Xvfb could not be started";
  setenv("DISPLAY", xvfb.display().c_str(), 1);
  const std::vector<uint8_t> frame = test::random_frame(2);
  for (const test::ScalerWindow& win : test::kScalerWindows) {
    SharpScaler s;
    s.set_layout(win.w, win.h, win.aspect);
    const std::vector<uint32_t> ours = test::draw_whole(s, frame, win.w, win.h);
    const std::vector<uint32_t> theirs = test::renderer_picture(frame, win.w, win.h, win.aspect);
    int worst = 0, differ = 0;
    for (std::size_t i = 0; i < ours.size(); ++i) {
      const int d = test::channel_difference(ours[i], theirs[i]);
      worst = std::max(worst, d);
      differ += d != 0;
    }
    EXPECT_LE(worst, tolerance(win.w, win.h, win.aspect)) << win.what << ": " << differ << " pixels differ";
  }
}

// Where the pointer's hot spot is put: over the title picture, away from every button.
constexpr int kSpotX = 600, kSpotY = 330;
const char* const kTyped = "Hi 42";

struct Shots {
  test::Screenshot menu, form;
};

class E2ePictureTest : public test::WindowTest {
 protected:
  void SetUp() override {
    test::WindowTest::SetUp();
    if (IsSkipped()) return;
    std::filesystem::copy_file(std::string(NIXOR_SOURCE_DIR) + "/assets/NIXORAPP.OVL", dir_ + "/NIXORAPP.OVL");
  }

  // A shot once two in a row agree: the picture has settled.
  bool settled(const std::string& win, int w, int h, test::Screenshot& shot) {
    test::Screenshot last;
    return test::eventually(
        [&] {
          if (!test::screenshot(xvfb.display(), win, shot) || shot.width != w || shot.height != h) return false;
          const bool same = shot.rgb == last.rgb;
          last = shot;
          return same;
        },
        10000);
  }

  // Runs the session in a window of w x h (resized to it by the test first, when asked, as a
  // user or a window manager would) and shoots it.
  void run(const std::vector<std::string>& args, int w, int h, PixelAspect aspect, Shots& shots,
           bool resize_first = false) {
    std::vector<std::string> argv = {NIXOR_BINARY, "-S"};
    argv.insert(argv.end(), args.begin(), args.end());
    test::Process proc(argv, dir_, env());
    ASSERT_TRUE(find(proc)) << proc.err();
    if (resize_first) {
      test::sleep_ms(500);
      // Moved to the corner first, so that the whole window stays on the 1280 x 1024 screen
      // (a screenshot holds only what is on it).
      ASSERT_EQ(test::xdotool(xvfb.display(), "windowmove " + win_ + " 0 0 windowsize " + win_ + " " +
                                                  std::to_string(w) + " " + std::to_string(h)),
                0);
    }
    test::Screenshot ignored;
    ASSERT_TRUE(settled(win_, w, h, ignored)) << "no window of " << w << " x " << h << " but " << ignored.width
                                              << " x " << ignored.height;
    test::sleep_ms(300);  // the loop discards the keys typed during start-up
    focus();
    const PixelRect p = layout_screen(w, h, aspect).picture;
    const int wx = p.x + (2 * kSpotX + 1) * p.w / (2 * kScaledScreenW);
    const int wy = p.y + (2 * kSpotY + 1) * p.h / (2 * kScaledScreenH);
    ASSERT_EQ(test::xdotool(xvfb.display(), "mousemove --window " + win_ + " " + std::to_string(wx) + " " +
                                                std::to_string(wy)),
              0);
    test::sleep_ms(300);
    ASSERT_TRUE(settled(win_, w, h, shots.menu));
    ASSERT_EQ(key("a"), 0);
    test::sleep_ms(1000);
    ASSERT_EQ(type(kTyped, 60), 0);
    test::sleep_ms(500);
    ASSERT_TRUE(settled(win_, w, h, shots.form)) << "form: " << shots.form.width << " x " << shots.form.height
                                                 << " " << proc.err();
    proc.signal(SIGTERM);
    proc.wait(5000);
  }

  static std::vector<uint8_t> colour_numbers(const test::Screenshot& s) {
    std::vector<uint8_t> f(kScreenPixels);
    for (int y = 0; y < kScreenHeightPx; ++y) {
      for (int x = 0; x < kScreenWidthPx; ++x) {
        f[static_cast<std::size_t>(y) * kScreenWidthPx + x] = static_cast<uint8_t>(test::ega_index(s.at(x, y)));
      }
    }
    return f;
  }

  // The worst channel difference between a shot and the renderer's picture of `frame`.
  static int worst_difference(const test::Screenshot& shot, const std::vector<uint8_t>& frame, PixelAspect aspect,
                              int& differ) {
    const std::vector<uint32_t> want = test::renderer_picture(frame, shot.width, shot.height, aspect);
    int worst = 0;
    differ = 0;
    for (std::size_t i = 0; i < want.size(); ++i) {
      const auto& c = shot.rgb[i];
      const uint32_t got = 0xFF000000u | (uint32_t{c[0]} << 16) | (uint32_t{c[1]} << 8) | c[2];
      const int d = test::channel_difference(got, want[i]);
      worst = std::max(worst, d);
      differ += d != 0;
    }
    return worst;
  }
};

TEST_F(E2ePictureTest, EveryWindowShowsWhatTheRendererShowedForTheSameSession) {
  // The screen itself, at scale 1 with square pixels.
  Shots screen;
  run({"--scale=1", "--square-pixels"}, 640, 350, PixelAspect::square, screen);
  if (HasFatalFailure()) return;
  const std::vector<uint8_t> menu = colour_numbers(screen.menu), form = colour_numbers(screen.form);
  EXPECT_EQ(std::count(menu.begin(), menu.end(), 255), 0) << "colours off the EGA palette";
  EXPECT_EQ(std::count(form.begin(), form.end(), 255), 0) << "colours off the EGA palette";
  EXPECT_NE(menu, form);

  // The same session without a window: the frame and the pointer the kit presented.
  {
    HeadlessDevice dev;
    std::vector<uint8_t> seen;
    dev.wait(300).move(kSpotX, kSpotY).wait(300).then([&](HeadlessDevice& d) {
      const auto& p = d.pointer();
      seen = test::with_pointer(std::vector<uint8_t>(d.frame().begin(), d.frame().end()), p ? &*p : nullptr);
    });
    test::run_headless(dev, {"nixorapp", "-S"});
    ASSERT_EQ(seen.size(), menu.size());
    long differ = 0;
    for (std::size_t i = 0; i < seen.size(); ++i) differ += seen[i] != menu[i];
    EXPECT_EQ(differ, 0) << "pixels of the scale 1 window that are not the kit's frame with its pointer";
  }

  setenv("DISPLAY", xvfb.display().c_str(), 1);  // for the renderer's reference
  struct Case {
    std::vector<std::string> args;
    int w, h;
    PixelAspect aspect;
    bool resize_first;
    const char* what;
  };
  const Case cases[] = {
      {{"--scale=2"}, 1280, 960, PixelAspect::ega_4_3, false, "scale 2, 4:3"},
      {{"--scale=1"}, 1000, 700, PixelAspect::ega_4_3, true, "a window resized to 1000 x 700"},
      // Xvfb has no window manager to make the window cover the screen: the test does it.
      {{"--fullscreen"}, 1280, 1024, PixelAspect::ega_4_3, true, "fullscreen"},
      {{"--scale=2", "--square-pixels"}, 1280, 700, PixelAspect::square, false, "scale 2, square"},
  };
  for (const Case& c : cases) {
    Shots shots;
    run(c.args, c.w, c.h, c.aspect, shots, c.resize_first);
    if (HasFatalFailure()) break;
    int differ = 0;
    const int allowed = tolerance(c.w, c.h, c.aspect);
    EXPECT_LE(worst_difference(shots.menu, menu, c.aspect, differ), allowed) << c.what << ", menu: " << differ;
    EXPECT_LE(worst_difference(shots.form, form, c.aspect, differ), allowed) << c.what << ", form: " << differ;
  }
}

}  // namespace
}  // namespace nixor
