// Start-up and shutdown: the switches, the exit report, and the real binary with no
// display (in a real X window: e2e/window/startup_test.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/shared_state.h"
#include "app/shell/startup.h"
#include "backends/headless/headless_device.h"
#include "support/posix/process.h"
#include "support/program.h"

namespace nixor {
namespace {

using test::RunResult;
using test::run_headless;

TEST(Switches, OnlyTheSecondCharacterSAfterDashOrSlashSilences) {
  struct Case {
    std::vector<std::string> args;
    int16_t sound_flag;
  };
  const Case cases[] = {
      {{"-S"}, 0},     {{"-s"}, 0},  {{"/s"}, 0},         {{"/Sound"}, 0},
      {{"-Silent"}, 0}, {{"S"}, 1},  {{"--S"}, 1},        {{"-"}, 1},
      {{"-B"}, 1},     {{"-H"}, 1},  {{"/X"}, 1},         {{"-B", "x", "/s", "-H"}, 0},
      {{"--scale=2"}, 1}, {{""}, 1}, {{"--square-pixels", "-S"}, 0},
  };
  for (const Case& c : cases) {
    SharedState s;
    std::vector<std::string> args = {"nixorapp"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    scan_switches(s, args);
    EXPECT_EQ(s.sound_flag, c.sound_flag) << ::testing::PrintToString(c.args);
  }
}

TEST(ExitReport, MessagesByResultWord) {
  struct Case {
    int16_t result_word;
    std::string app_file_error;
    bool printed;
    std::string message;
  };
  const Case cases[] = {
      {0, "", false, ""},
      {-6, "", true, "EGA or VGA 16-color required ..."},
      {-26, "", true, "Error: [-26] ..."},
      {-4003, "", true, "Error: [-4003] ..."},
      {7, "", true, "Error: [7] ..."},
      {0, "No space left on device", true, "Error: cannot write NIXOR.APP: No space left on device ..."},
      {-26, "Permission denied", true, "Error: cannot write NIXOR.APP: Permission denied ..."},
  };
  for (const Case& c : cases) {
    SharedState s;
    s.result_word = c.result_word;
    s.app_file_error = c.app_file_error;
    EXPECT_EQ(exit_report(s), c.printed) << c.result_word;
    if (c.printed) {
      EXPECT_EQ(s.message_buffer, c.message);
    }
  }
}

class StartupTest : public test::TempDirTest {};

TEST_F(StartupTest, NoDisplayPrintsOnlyTheMessageAndOpensNothing) {
  HeadlessDevice dev;
  dev.display_available = false;
  RunResult r = run_headless(dev);
  EXPECT_EQ(r.out, "EGA or VGA 16-color required ...");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(dev.screens_opened(), 0);
  EXPECT_FALSE(dev.audio_open());
}

TEST_F(StartupTest, NormalRunShowsBlackScreenAndEndsWithCreditLines) {
  HeadlessDevice dev;
  bool black = false;
  dev.then([&](HeadlessDevice& d) {
    EXPECT_TRUE(d.screen_open());
    EXPECT_EQ(d.title(), "NIXOR Application");
    // With no title picture the bottom rows are black, whatever the menu draws.
    black = true;
    for (int x = 0; x < 640; ++x) black = black && d.at(x, 349) == 0;
  });
  dev.wait(10).key(27).wait(1000).then([](HeadlessDevice&) { ADD_FAILURE() << "Escape did not quit"; });
  RunResult r = run_headless(dev);
  EXPECT_TRUE(black);
  EXPECT_EQ(r.out, std::string(kCreditLines));
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(dev.screen_open());
}

TEST_F(StartupTest, WindowCloseEndsCleanlyWithCreditLines) {
  HeadlessDevice dev;
  dev.wait(1000).close();
  RunResult r = run_headless(dev);
  EXPECT_EQ(r.out, std::string(kCreditLines));
  EXPECT_EQ(r.status, 0);
}

// The real binary: without any display server it must say so at once, not wait unseen, and
// say nothing else: no window system is asked (libwayland would print "XDG_RUNTIME_DIR is
// invalid or not set" without a runtime folder), and the message has no line end.
TEST(Binary, WithoutDisplayPrintsTheMessageAndExitsOne) {
  test::Process p({NIXOR_BINARY}, "/tmp",
                  {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""},
                   {"XDG_RUNTIME_DIR", ""}});
  EXPECT_EQ(p.wait(20000), 1);
  EXPECT_EQ(p.out(), "EGA or VGA 16-color required ...");
  EXPECT_EQ(p.err(), "");
}

// A misspelt option of ours is one warning line, and the run goes on (here to the display
// check, which has no display to find). The option is printed as text, whatever bytes it
// holds, never as a command to the terminal.
TEST(Binary, AnUnknownDoubleDashOptionWarnsOnceAndRuns) {
  test::Process p({NIXOR_BINARY, "--fulscreen", "--\x1b[2J\x1b]0;owned\x07", "-S"}, "/tmp",
                  {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}});
  EXPECT_EQ(p.wait(20000), 1);
  EXPECT_EQ(p.err(),
            "nixorapp: unknown option --fulscreen ignored\n"
            "nixorapp: unknown option --\\x1b[2J\\x1b]0;owned\\x07 ignored\n");
  EXPECT_EQ(p.out(), "EGA or VGA 16-color required ...");
}

TEST(Binary, BadOptionValuesPrintUsageAndExitTwo) {
  for (const char* arg : {"--scale=0", "--scale=x", "--scale=9"}) {
    test::Process p({NIXOR_BINARY, arg}, "/tmp", {{"DISPLAY", ""}});
    EXPECT_EQ(p.wait(20000), 2) << arg;
    EXPECT_EQ(p.out(), "") << arg;
    EXPECT_NE(p.err().find("usage: nixorapp"), std::string::npos) << arg;
  }
}

}  // namespace
}  // namespace nixor
