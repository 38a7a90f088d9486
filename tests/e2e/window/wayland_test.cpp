// The program on a Wayland compositor, as on a HiDPI laptop: weston (its x11 backend, on this
// test's X server) with one output of 1280 x 1024 pixels at scale 1, 2 and 3, that is
// 1280 x 1024, 640 x 512 and 426 x 341 points; the program on SDL's Wayland driver. The
// window's size is read from the client's own protocol log (WAYLAND_DEBUG): its geometry in
// points, the title bar that libdecor draws included. Skipped where weston is not installed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "support/posix/process.h"
#include "support/posix/window_test.h"
#include "support/wait.h"

namespace nixor {
namespace {

struct Size {
  int w = 0, h = 0;
};

// The largest of the sizes that `call` is logged with in `log` ("name(x, y, w, h)").
Size largest(const std::string& log, const std::string& call) {
  const std::regex re(call + R"(\(-?\d+, -?\d+, (\d+), (\d+)\))");
  Size s;
  for (auto it = std::sregex_iterator(log.begin(), log.end(), re); it != std::sregex_iterator(); ++it) {
    s.w = std::max(s.w, std::stoi((*it)[1]));
    s.h = std::max(s.h, std::stoi((*it)[2]));
  }
  return s;
}

class WaylandWindowTest : public test::WindowTest {};

TEST_F(WaylandWindowTest, TheDefaultWindowFitsTheOutputInItsPointsAtEveryScale) {
  std::string weston_path;
  if (test::run_command("command -v weston", &weston_path) != 0 || weston_path.empty()) GTEST_SKIP() << "no weston";
  weston_path.erase(weston_path.find_last_not_of('\n') + 1);
  // No panel: the output is the window's whole room, so that what fits is exact.
  const std::string ini = dir_ + "/weston.ini";
  std::ofstream(ini) << "[shell]\npanel-position=none\n";
  for (int scale : {1, 2, 3}) {
    const std::string runtime = dir_ + "/run" + std::to_string(scale);
    ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
    test::Process weston({weston_path, "--backend=x11-backend.so", "--use-pixman", "--width=" + std::to_string(1280 / scale),
                          "--height=" + std::to_string(1024 / scale), "--scale=" + std::to_string(scale),
                          "--socket=wl", "--idle-time=0", "--config=" + ini},
                         dir_, env({{"XDG_RUNTIME_DIR", runtime}}));
    ASSERT_TRUE(test::eventually([&] { return std::filesystem::exists(runtime + "/wl.lock") &&
                                              std::filesystem::exists(runtime + "/wl"); }, 10000))
        << weston.err();
    test::Process app({NIXOR_BINARY, "-S", "--quit-after-first-frame"}, dir_,
                      env({{"DISPLAY", ""}, {"XDG_RUNTIME_DIR", runtime}, {"WAYLAND_DISPLAY", "wl"},
                           {"SDL_VIDEODRIVER", "wayland"}, {"WAYLAND_DEBUG", "client"}}));
    EXPECT_EQ(app.wait(20000), 0) << "scale " << scale;
    weston.signal(SIGTERM);
    weston.wait(5000);
    const std::string log = app.err();
    const Size output{1280 / scale, 1024 / scale};
    const Size window = largest(log, "set_window_geometry");
    ASSERT_GT(window.w, 0) << "scale " << scale << ": no window in the log";
    EXPECT_LE(window.w, output.w) << "scale " << scale;
    EXPECT_LE(window.h, output.h) << "scale " << scale << ": the window is " << window.w << " x " << window.h
                                  << " points on an output of " << output.w << " x " << output.h;
    // Not below the window's least size; the screen's own size where it fits with room for
    // the desktop's panel and the title bar.
    EXPECT_GE(window.w, scale == 1 ? 640 : 320) << "scale " << scale;
  }
}

}  // namespace
}  // namespace nixor
