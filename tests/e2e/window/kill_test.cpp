// The real program in a real X window, killed without warning (SIGKILL) at 50 moments of a
// scripted session typed as a user would: an artist application with the universal section
// before it, then a courier application. After each kill NIXOR.APP must hold exactly what it
// held before the run followed by whole pieces of this run (the heading block, banners,
// answer lines, board pieces), at least every answer the program had finished; and the next
// run must append after it. The moments come from fixed seeds, so every run of the test
// kills at the same places; five shards of ten kills each run in parallel under CTest.
#include <signal.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/shell/startup.h"
#include "support/app_texts.h"
#include "support/files.h"
#include "support/posix/window_test.h"
#include "support/program.h"

namespace nixor {
namespace {

using test::banner;
using test::line;

constexpr int kKillsPerShard = 10;
constexpr int kShards = 5;

// One step of the session as the user takes it.
struct Action {
  enum Kind { hot_key, text, enter } kind;
  std::string keys;  // the hot key, or the answer's characters
};

// What the program writes, piece by piece, with the number of answers finished by then.
struct Piece {
  std::string bytes;
  int answers;
};

struct Session {
  std::vector<Action> actions;
  std::vector<Piece> pieces;
  int answers = 0;
};

Session make_session() {
  Session s;
  auto answer = [&s](const std::string& label, const std::string& text, bool line_end) {
    s.actions.push_back({Action::text, text});
    s.actions.push_back({Action::enter, ""});
    ++s.answers;
    s.pieces.push_back({line_end ? line(label + text) : label + text, s.answers});
  };
  const std::vector<std::string> uni = {"Zed", "Ann", "5", "14400", "yes", "no",
                                        "",    "none", "no", "7", "yes"};
  const std::vector<std::string> artist = {"3", "120", "", "30k", "8"};
  s.actions.push_back({Action::hot_key, "a"});
  s.pieces.push_back({test::heading_block(), 0});
  for (std::size_t i = 0; i < uni.size(); ++i) answer(test::kUniversalLabels[i], uni[i], true);
  s.pieces.push_back({banner("ARTIST APPLICATION"), s.answers});
  for (std::size_t i = 0; i < artist.size(); ++i) answer(test::kArtistLabels[i], artist[i], true);
  // Typed during the artist button's 250 ms pause: kept and handled after it.
  s.actions.push_back({Action::hot_key, "r"});
  s.pieces.push_back({banner("COURIER APPLICATION"), s.answers});
  answer("Years Couriering : ", "2", true);
  s.pieces.push_back({line("Three of the best boards you call :") +
                          line("Name              Number          NUP"),
                      s.answers});
  const char* boards[3][3] = {{"Abc", "5551234", "x"}, {"", "", ""}, {"Zyx", "1", "yy"}};
  for (int b = 0; b < 3; ++b) {
    answer("BOARD [" + std::to_string(b + 1) + "] : ", boards[b][0], false);
    answer(" ", boards[b][1], false);
    answer(" ", boards[b][2], true);
  }
  answer("Boards can route in a month : ", "12", true);
  answer("Can upload 500k Packs LD : ", "yes", true);
  return s;
}

int count_line_ends(const std::string& out) {
  int n = 0;
  for (std::size_t p = out.find("\r\n"); p != std::string::npos; p = out.find("\r\n", p + 2)) ++n;
  return n;
}

class KillTest : public test::WindowTest, public ::testing::WithParamInterface<int> {
 protected:
  void act(const Action& a) {
    if (a.kind == Action::enter) {
      key("Return");
      return;
    }
    type(a.keys);
    // The keyboard buffer holds 15 keys: a hot key typed during a pause is followed, as a
    // person would, after the pause, not by the next form's answers at 250 keys a second.
    if (a.kind == Action::hot_key) test::sleep_ms(300);
  }
};

TEST_P(KillTest, EveryFinishedAnswerSurvivesAKillAndTheNextRunAppendsAfterIt) {
  const Session session = make_session();
  const int steps = static_cast<int>(session.actions.size());
  std::mt19937 rng(static_cast<uint32_t>(9100 + GetParam()));
  std::string before;  // NIXOR.APP as the previous run left it

  for (int kill = 0; kill < kKillsPerShard; ++kill) {
    // The moment: after this many of the session's steps, and this many milliseconds more.
    const int after_steps = static_cast<int>(rng() % static_cast<uint32_t>(steps + 1));
    const int extra_ms = static_cast<int>(rng() % 120);
    SCOPED_TRACE("kill " + std::to_string(kill) + " after " + std::to_string(after_steps) +
                 " steps and " + std::to_string(extra_ms) + " ms");
    auto prog = start();
    int enters = 0;
    if (after_steps > 0) {
      ASSERT_TRUE(menu_ready(*prog)) << prog->err();
      for (int i = 0; i < after_steps; ++i) {
        act(session.actions[static_cast<std::size_t>(i)]);
        if (session.actions[static_cast<std::size_t>(i)].kind == Action::enter) ++enters;
      }
    }
    test::sleep_ms(extra_ms);
    prog->signal(SIGKILL);
    prog->wait(10000);

    const std::string now = test::file_exists("NIXOR.APP") ? test::read_file("NIXOR.APP") : "";
    ASSERT_TRUE(now.starts_with(before)) << "the run changed what was there before it";
    const std::string added = now.substr(before.size());
    // Whole pieces only, in order.
    std::string prefix;
    int whole = 0;
    while (whole < static_cast<int>(session.pieces.size()) && prefix.size() < added.size()) {
      prefix += session.pieces[static_cast<std::size_t>(whole)].bytes;
      ++whole;
    }
    ASSERT_EQ(added, prefix) << "not a run of whole pieces";
    const int written = whole == 0 ? 0 : session.pieces[static_cast<std::size_t>(whole - 1)].answers;
    // The console shows "\r\n" for an answer just before the answer goes to the file, so
    // every answer before the last one shown there is certainly finished.
    const int shown = count_line_ends(prog->out());
    EXPECT_GE(written, shown - 1) << "a finished answer is missing";
    EXPECT_LE(written, enters);
    std::printf("kill after %2d of %d steps + %3d ms: %2d of %d answers in the file (console %d)\n",
                after_steps, steps, extra_ms, written, session.answers, shown);
    before = now;
  }

  // A last run types the whole session and quits: it appends after everything the killed
  // runs left, half-written board line and all.
  auto prog = start();
  ASSERT_TRUE(menu_ready(*prog)) << prog->err();
  for (const Action& a : session.actions) act(a);
  std::string whole;
  for (const Piece& p : session.pieces) whole += p.bytes;
  EXPECT_TRUE(test::eventually([&] { return test::read_file("NIXOR.APP") == before + whole; }, 20000));
  test::sleep_ms(400);  // the courier button's pause
  key("Escape");
  EXPECT_EQ(prog->wait(20000), 0) << prog->err();
  EXPECT_EQ(prog->out(), test::crlf(session.answers) + test::closing_lines(dir_));
  EXPECT_EQ(test::read_file("NIXOR.APP"), before + whole);
}

INSTANTIATE_TEST_SUITE_P(FiftyMoments, KillTest, ::testing::Range(0, kShards));

}  // namespace
}  // namespace nixor
