// Start-up and shutdown of the real binary in a real X window: the window it opens, Escape,
// the window's close request and the quit signals on the idle menu.
#include <signal.h>

#include <gtest/gtest.h>

#include <string>

#include "app/shell/startup.h"
#include "support/files.h"
#include "support/app_texts.h"
#include "support/posix/window_test.h"

namespace nixor {
namespace {

using test::WindowTest;

// A whole run through ALSA on a machine without a sound card (as here and in CI; where a card
// exists ALSA has nothing to complain of): the terminal shows the credit lines and nothing
// else, no "ALSA lib ..." lines from alsa-lib looking for a card. Also where ALSA lists a
// default output that cannot open (its card is gone): the beep tries it, and alsa-lib's
// complaints about the card stay off the terminal.
TEST_F(WindowTest, TheTerminalShowsOnlyWhatTheProgramPrints) {
  const std::string broken = dir_ + "/broken-default.conf";
  test::write_file(broken,
                   "pcm.gone { type hw card { @func card_inum card 7 } }\n"
                   "pcm.!default { type plug slave.pcm \"gone\" hint { show on description \"gone\" } }\n");
  const test::Environment cases[] = {
      {{"SDL_AUDIODRIVER", "alsa"}},
      {{"SDL_AUDIODRIVER", "alsa"}, {"ALSA_CONFIG_PATH", "/usr/share/alsa/alsa.conf:" + broken}},
  };
  for (const test::Environment& e : cases) {
    SCOPED_TRACE(e.size() == 1 ? "no sound card" : "a listed output that cannot open");
    auto p = start({}, e);
    ASSERT_TRUE(menu_ready(*p)) << p->err();
    key("b q");
    EXPECT_EQ(p->wait(20000), 0);
    EXPECT_EQ(p->out(), test::closing_lines(dir_));
    EXPECT_EQ(p->err(), "");
  }
}

TEST_F(WindowTest, OpensA640By350BlackWindowAndEscapeEndsIt) {
  auto p = start({});
  ASSERT_TRUE(find(*p)) << p->err();
  test::Screenshot shot;
  ASSERT_TRUE(test::eventually([&] { return test::screenshot(xvfb.display(), win_, shot); }, 5000));
  EXPECT_EQ(shot.width, 640);
  EXPECT_EQ(shot.height, 350);
  // No title picture here: the bottom rows stay black.
  for (int x = 0; x < 640; x += 7) EXPECT_EQ(test::ega_index(shot.at(x, 340)), 0);
  // Keys typed before the menu reads them are discarded, as they were by the original.
  ASSERT_TRUE(menu_ready(*p)) << p->err();
  key("Escape");
  EXPECT_EQ(p->wait(20000), 0);
  EXPECT_EQ(p->out(), test::closing_lines(dir_));
}

// Without --square-pixels: the window is the 4:3 picture, larger than the screen.
TEST_F(WindowTest, CloseRequestAndSignalsEndItCleanly) {
  {
    test::Process p({NIXOR_BINARY, "--scale=1"}, dir_, env());
    ASSERT_TRUE(find(p)) << p.err();
    EXPECT_EQ(test::close_window(xvfb.display(), win_), 0);
    EXPECT_EQ(p.wait(20000), 0);
    EXPECT_EQ(p.out(), test::closing_lines(dir_));
  }
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    test::Process p({NIXOR_BINARY, "--scale=1"}, dir_, env());
    ASSERT_TRUE(find(p)) << p.err();
    p.signal(sig);
    EXPECT_EQ(p.wait(20000), 0) << sig << p.err();
    EXPECT_EQ(p.out(), test::closing_lines(dir_)) << sig;
  }
}

// The window system starts while the program is still a single thread: glibc's stdio locks
// every character it reads once a second thread exists, and libX11 reads the Compose file a
// character at a time as SDL's video starts (8 ms alone, 14.7 ms beside one idle thread).
// The X server is stopped, so that the program waits inside that start.
TEST_F(WindowTest, TheWindowSystemStartsWhileTheProgramIsOneThread) {
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "ThreadSanitizer's runtime has a thread of its own from the start";
#endif
  ::kill(xvfb.pid(), SIGSTOP);
  auto p = start({"-S"});
  test::sleep_ms(1000);
  std::string tasks;
  test::run_command("ls /proc/" + std::to_string(p->pid()) + "/task | wc -l", &tasks);
  ::kill(xvfb.pid(), SIGCONT);
  EXPECT_EQ(std::stoi(tasks), 1) << "threads while SDL's video starts";
  ASSERT_TRUE(menu_ready(*p)) << p->err();
  key("Escape");
  EXPECT_EQ(p->wait(20000), 0);
  EXPECT_EQ(p->out(), test::closing_lines(dir_));
}

// However late the X server reads the close request, the program hears of it: here the
// server is stopped from the moment the request is sent until its sender waits for an
// answer, or, if the sender never waits, until it has gone (support/posix/stalled_server.py).
// A server that finds a connection hung up drops what it has not read from it yet, so a
// sender that leaves as soon as the request is in its socket loses it on a loaded machine.
TEST_F(WindowTest, ACloseRequestTheServerReadsLateStillEndsTheRun) {
  auto p = start();
  ASSERT_TRUE(menu_ready(*p)) << p->err();
  const int sent = test::run_command("DISPLAY=" + xvfb.display() + " /usr/bin/python3 " NIXOR_SOURCE_DIR
                                     "/tests/support/posix/stalled_server.py " +
                                     std::to_string(xvfb.pid()) + " " + test::kWmCloseScript + " " + win_);
  ::kill(xvfb.pid(), SIGCONT);
  EXPECT_EQ(sent, 0);
  EXPECT_EQ(p->wait(20000), 0) << "the close request was lost";
  EXPECT_EQ(p->out(), test::closing_lines(dir_));
}

}  // namespace
}  // namespace nixor
