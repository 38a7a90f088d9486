// The real program in a real X window asked to end at awkward moments — inside a form,
// during a choice's 250 ms pause, while a tune sounds, during a flood of pointer movements,
// while the shutdown runs — by the window's close request, SIGTERM and SIGHUP. Each time it
// must leave as after "Quit": the credit lines, status 0, and NIXOR.APP exactly as the
// finished answers left it. (On the idle menu the start-up tests cover the same endings.)
#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <ostream>
#include <tuple>
#include <string>
#include <vector>

#include "app/shell/startup.h"
#include "host/quit_signals.h"
#include "support/app_texts.h"
#include "support/files.h"
#include "support/posix/window_test.h"
#include "support/program.h"

namespace nixor {
namespace {

using test::answer_lines;
using test::banner;
using test::line;

struct Ending {
  const char* name;
  int signal;  // 0: the window's close request
};
constexpr Ending kEndings[] = {{"close", 0}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}};

class EndingTest;

// What the run must leave after it was ended at the moment.
struct Left {
  std::string out;
  std::string file;  // NIXOR.APP; empty: no such file
};

// An awkward moment: how the test brings the running program to it, and what must be left.
struct Moment {
  const char* name;
  bool sound;  // the tunes really sound, through SDL's disk driver into a file
  Left (*reach)(EndingTest& t);
};

// Test names and failure messages show the moment and the ending by name.
void PrintTo(const Moment& m, std::ostream* os) { *os << m.name; }
void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

class EndingTest : public test::WindowTest,
                   public ::testing::WithParamInterface<std::tuple<Moment, Ending>> {
 public:
  using WindowTest::answer;
  using WindowTest::key;
  using WindowTest::type;
  const std::string& dir() const { return dir_; }
};

Left inside_a_form(EndingTest& t) {
  const std::string three = test::heading_block() + line("Handle : Zed") +
                            line("First Name : Ann") + line("Years BBSing : 5");
  t.type("a");
  t.answer("Zed");
  t.answer("Ann");
  t.answer("5");
  t.type("half");  // an answer being typed is not finished, and is not kept
  EXPECT_TRUE(test::eventually([&] { return test::read_file("NIXOR.APP") == three; }, 10000));
  test::sleep_ms(100);
  return {test::crlf(3) + test::closing_lines(t.dir()), three};
}

// The artist button's pause starts when the last answer is in the file; the ending is sent
// as soon as the file shows it, well inside the 250 ms.
Left during_a_choices_pause(EndingTest& t) {
  const std::vector<std::string> uni = {"Zed", "Ann", "5", "1", "y", "n", "n", "-", "n", "7", "y"};
  const std::vector<std::string> artist = {"3", "120", "10", "30k", "8"};
  const std::string whole = test::universal_section(uni) + banner("ARTIST APPLICATION") +
                            answer_lines(test::kArtistLabels, artist);
  t.type("a");
  for (const std::string& a : uni) t.answer(a);
  for (std::size_t i = 0; i + 1 < artist.size(); ++i) t.answer(artist[i]);
  t.type(artist.back());
  // Everything but the last answer is in: the program is waiting for its Enter.
  const std::string all_but_last = whole.substr(0, whole.size() - line("Self Rating : 8").size());
  EXPECT_TRUE(test::eventually([&] { return test::read_file("NIXOR.APP") == all_but_last; }, 10000));
  t.key("Return");
  for (int waited = 0; waited < 5000 && test::read_file("NIXOR.APP") != whole; ++waited) {
    test::sleep_ms(1);
  }
  return {test::crlf(16) + test::closing_lines(t.dir()), whole};
}

// Keys that are no hot keys, typed quickly, keep the program waiting for one beep after the
// other for about a second (each lasts 275 ms); the ending arrives in the middle of them.
Left while_a_tune_sounds(EndingTest& t) {
  t.type("bbbb");
  test::sleep_ms(300);
  return {test::closing_lines(t.dir()), ""};
}

constexpr Moment kMoments[] = {{"InsideAForm", false, &inside_a_form},
                               {"DuringAChoicesPause", false, &during_a_choices_pause},
                               {"WhileATuneSounds", true, &while_a_tune_sounds}};

// Every ending at every awkward moment leaves as "Quit" does: the credit lines, status 0,
// and NIXOR.APP exactly as the finished answers left it.
TEST_P(EndingTest, TheRunEndsCleanlyAndKeepsTheFinishedAnswers) {
  const auto& [moment, ending] = GetParam();
  const std::string audio = dir_ + "/audio.raw";
  auto prog = moment.sound
                  ? start({}, {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", audio}})
                  : start();
  ASSERT_TRUE(menu_ready(*prog)) << prog->err();
  const Left left = moment.reach(*this);
  if (ending.signal == 0) {
    EXPECT_EQ(test::close_window(xvfb.display(), win_), 0);
  } else {
    prog->signal(ending.signal);
  }
  EXPECT_EQ(prog->wait(10000), 0) << prog->err();
  EXPECT_EQ(prog->out(), left.out);
  if (left.file.empty()) {
    EXPECT_FALSE(test::file_exists("NIXOR.APP"));
  } else {
    EXPECT_EQ(test::read_file("NIXOR.APP"), left.file);
  }
  if (moment.sound) {
    struct stat st {};
    EXPECT_EQ(stat(audio.c_str(), &st), 0) << "the sound device was never opened";
  }
}

INSTANTIATE_TEST_SUITE_P(
    AwkwardMoments, EndingTest,
    ::testing::Combine(::testing::ValuesIn(kMoments), ::testing::ValuesIn(kEndings)),
    [](const ::testing::TestParamInfo<std::tuple<Moment, Ending>>& info) {
      std::string ending = std::get<1>(info.param).name;
      if (ending == "close") ending = "WindowClose";
      return std::string(std::get<0>(info.param).name) + "_" + ending;
    });

// The endings sent while the program is under load of another kind.
class EndingUnderLoadTest : public test::WindowTest {
 protected:
  void end(test::Process& p, const Ending& e) {
    if (e.signal == 0) {
      EXPECT_EQ(test::close_window(xvfb.display(), win_), 0);
    } else {
      p.signal(e.signal);
    }
  }
};

// Quit signals one after the other while the run ends after Q, as a desktop that is
// shutting down may send them: each wakes the event wait from the signals' own thread while
// the backend is torn down on the main thread, which must wait for a wake under way before
// SDL's event queue goes. The run still ends as after "Quit".
TEST_F(EndingUnderLoadTest, QuitSignalsDuringTheShutdownEndItCleanly) {
  for (int run = 0; run < 5; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    auto prog = start();
    ASSERT_TRUE(menu_ready(*prog)) << prog->err();
    key("q");
    for (int i = 0; i < 200 && prog->running(); ++i) {
      prog->signal(i % 2 == 0 ? SIGTERM : SIGHUP);
      test::sleep_ms(1);
    }
    EXPECT_EQ(prog->wait(10000), 0) << prog->err();
    EXPECT_EQ(prog->out(), test::closing_lines(dir_));
  }
}

// The resident memory of process `pid` in kB (VmRSS), or -1.
long resident_kb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string field;
  while (status >> field) {
    if (field == "VmRSS:") {
      long kb = -1;
      status >> kb;
      return kb;
    }
  }
  return -1;
}

// An X client moves the pointer over the window through the test extension as fast as the X
// server takes it (several hundred thousand movements a second on Xvfb, far more than the
// program takes one by one) and goes on while the run ends. SDL's queue and the X library's
// must not grow with the flood (they did, by 200 bytes and more a movement, to hundreds of MB),
// and every ending, Q as well, must be seen at once and leave as after "Quit": the credit
// lines, status 0, well before the quit signals' grace period would end a stuck run.
TEST_F(EndingUnderLoadTest, DuringAFloodOfPointerMovementsTheMemoryStaysFlatAndTheRunEndsCleanly) {
  constexpr const char* kMotionFlood = NIXOR_SOURCE_DIR "/tests/support/posix/motion_flood.py";
  std::vector<Ending> endings(std::begin(kEndings), std::end(kEndings));
  endings.push_back({"Q", -1});
  for (const Ending& e : endings) {
    SCOPED_TRACE(e.name);
    auto prog = start();
    ASSERT_TRUE(menu_ready(*prog)) << prog->err();
    test::Process flood({"/usr/bin/python3", kMotionFlood, win_, "8"}, dir_, env());
    test::sleep_ms(500);
    const long start_kb = resident_kb(prog->pid());
    test::sleep_ms(2500);
    const long flooded_kb = resident_kb(prog->pid());
    ASSERT_TRUE(flood.running()) << flood.err();
    std::printf("%s: %ld kB after half a second of the flood, %ld kB after three\n", e.name,
                start_kb, flooded_kb);
    EXPECT_LT(flooded_kb - start_kb, 20 * 1024) << "the flood was queued";
    const auto asked = std::chrono::steady_clock::now();
    if (e.signal < 0) {
      key("q");
    } else {
      end(*prog, e);
    }
    EXPECT_EQ(prog->wait(10000), 0) << prog->err();
    const auto took_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - asked).count();
    std::printf("%s: the run ended %lld ms after the request\n", e.name, static_cast<long long>(took_ms));
    // Measured: 100-370 ms, as long as without the flood (the helper's start included).
    EXPECT_LT(took_ms, kQuitGraceMs) << "the request waited for the flood";
    EXPECT_EQ(prog->out(), test::closing_lines(dir_));
  }
}

}  // namespace
}  // namespace nixor
