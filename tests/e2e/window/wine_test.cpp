// The Windows build under Wine in a real X window, against the Linux build in the same kind
// of window: the same keys typed with xdotool give the same NIXOR.APP and the same standard
// output byte for byte, and the menu is the same picture pixel for pixel.
//
// Runs only when NIXOR_WINDOWS_EXE names the cross-built nixorapp.exe and WINE the Wine
// loader, as `make test-windows` does through scripts/with-wine (which also makes the Wine
// prefix once for the whole run); otherwise each test is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/window_test.h"
#include "support/xvfb.h"

namespace nixor {
namespace {

namespace fs = std::filesystem;

std::string env_or_empty(const char* name) {
  const char* v = std::getenv(name);
  return v == nullptr ? std::string() : std::string(v);
}

// One run of a build: where it runs, the process, its window.
struct Session {
  std::string dir;
  std::unique_ptr<test::Process> proc;
  std::string win;
};

class WineWindowTest : public test::WindowTest {
 protected:
  void SetUp() override {
    test::WindowTest::SetUp();
    if (IsSkipped()) return;
    exe_ = env_or_empty("NIXOR_WINDOWS_EXE");
    wine_ = env_or_empty("WINE");
    if (exe_.empty() || wine_.empty()) {
      GTEST_SKIP() << "NIXOR_WINDOWS_EXE and WINE are not set (make test-windows sets them)";
    }
  }

  // Starts one build in a folder of its own holding the title picture, and waits for its
  // menu. Wine needs a few seconds more than Linux to start.
  void start(Session& r, bool windows, const std::string& name) {
    r.dir = dir_ + "/" + name;
    fs::create_directory(r.dir);
    fs::copy_file(NIXOR_SOURCE_DIR "/assets/NIXORAPP.OVL", r.dir + "/NIXORAPP.OVL");
    std::vector<std::string> argv = {NIXOR_BINARY, "--scale=1", "--square-pixels"};
    if (windows) argv = {wine_, exe_, "--scale=1", "--square-pixels"};
    r.proc = std::make_unique<test::Process>(argv, r.dir, env());
    ASSERT_TRUE(menu_ready(*r.proc)) << name << " shows no menu: " << r.proc->err();
    r.win = win_;
    test::xdotool(xvfb.display(), "windowfocus --sync " + r.win);
  }

  // Presses a menu hot key until the question panel shows (keys sent before the input loop
  // has started are discarded by it, as on the original machine).
  bool open_form(const Session& r, const std::string& hot_key) {
    for (int attempt = 0; attempt < 10; ++attempt) {
      test::xdotool(xvfb.display(), "key " + hot_key);
      if (test::eventually([&] { return panel_shown(r); }, 1500)) return true;
    }
    return false;
  }
  bool panel_shown(const Session& r) {
    test::Screenshot s;
    return test::screenshot(xvfb.display(), r.win, s) && s.width == 640 &&
           test::ega_index(s.at(490, 1)) == 15 && test::ega_index(s.at(494, 150)) == 8;
  }

  // A whole artist application in a fresh run (so the universal questions come first), with
  // a slip corrected by Backspace, a character beyond ASCII, then Escape on the menu.
  void type_artist_application(Session& r) {
    ASSERT_TRUE(open_form(r, "a"));
    const std::vector<std::string> answers = {
        "Zed Nix", "Ann", "5", "14400", "yes", "no", "no", "none", "no", "7", "yes",
        "3",       "120", "10", "30k",  "8"};
    for (std::size_t i = 0; i < answers.size(); ++i) {
      if (i == 3) {
        test::xdotool(xvfb.display(), "type --delay 30 '1x'");
        test::xdotool(xvfb.display(), "key BackSpace");
      }
      test::xdotool(xvfb.display(), "type --delay 30 '" + answers[i] + "'");
      if (i == 7) test::xdotool(xvfb.display(), "key eacute");
      test::xdotool(xvfb.display(), "key Return");
    }
    // Back on the menu after the 250 ms pause.
    ASSERT_TRUE(test::eventually([&] { return !panel_shown(r); }, 5000));
    test::sleep_ms(300);
    test::xdotool(xvfb.display(), "key Escape");
  }

  std::string exe_, wine_;
};

TEST_F(WineWindowTest, AnArtistApplicationTypedUnderWineWritesTheSameFileAndOutputAsLinux) {
  Session linux_run, windows_run;
  ASSERT_NO_FATAL_FAILURE(start(linux_run, false, "linux"));
  ASSERT_NO_FATAL_FAILURE(type_artist_application(linux_run));
  ASSERT_EQ(linux_run.proc->wait(30000), 0) << linux_run.proc->err();

  ASSERT_NO_FATAL_FAILURE(start(windows_run, true, "windows"));
  ASSERT_NO_FATAL_FAILURE(type_artist_application(windows_run));
  ASSERT_EQ(windows_run.proc->wait(30000), 0) << windows_run.proc->err();

  const std::string expected = test::read_file(linux_run.dir + "/NIXOR.APP");
  ASSERT_GT(expected.size(), 500u);
  EXPECT_EQ(test::read_file(windows_run.dir + "/NIXOR.APP"), expected);
  // One CR LF per answer, then the credit lines: the same bytes on both systems.
  EXPECT_EQ(windows_run.proc->out(), linux_run.proc->out());
}

TEST_F(WineWindowTest, TheMenuUnderWineIsTheLinuxMenuPixelForPixel) {
  test::Screenshot shots[2];
  for (int windows = 0; windows < 2; ++windows) {
    Session r;
    ASSERT_NO_FATAL_FAILURE(start(r, windows == 1, windows ? "windows" : "linux"));
    ASSERT_TRUE(test::screenshot(xvfb.display(), r.win, shots[windows]));
    test::xdotool(xvfb.display(), "key Escape");
    ASSERT_EQ(r.proc->wait(30000), 0) << r.proc->err();
  }
  ASSERT_EQ(shots[1].width, 640);
  ASSERT_EQ(shots[1].height, 350);
  ASSERT_EQ(shots[0].width, shots[1].width);
  ASSERT_EQ(shots[0].height, shots[1].height);
  int differing = 0, first_x = -1, first_y = -1;
  for (int y = 0; y < shots[0].height; ++y) {
    for (int x = 0; x < shots[0].width; ++x) {
      if (shots[0].at(x, y) != shots[1].at(x, y) && differing++ == 0) {
        first_x = x;
        first_y = y;
      }
    }
  }
  EXPECT_EQ(differing, 0) << "first at (" << first_x << ", " << first_y << ")";
}

// Wine without an X server has no display to offer, as a Windows machine whose graphics
// cannot make a window: the exit message and status 1, nothing else printed.
TEST_F(WineWindowTest, WithoutADisplayTheExeSaysEgaOrVgaRequiredAndEndsWithStatusOne) {
  test::Process p({wine_, exe_}, dir_, env({{"DISPLAY", ""}}));
  ASSERT_EQ(p.wait(30000), 1) << p.err();
  EXPECT_EQ(p.out(), "EGA or VGA 16-color required ...");
  EXPECT_FALSE(test::file_exists("NIXOR.APP"));
}

}  // namespace
}  // namespace nixor
