// Key storms: 100,000 random key bytes, extended pairs among them, typed through whole runs
// of the real program on the headless backend. Whatever arrives, the program must not
// crash, no answer may exceed its limit, and every line of NIXOR.APP must be one of the
// fixed texts or a label followed only by typeable bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/forms/logo.h"
#include "app/shell/startup.h"
#include "support/app_texts.h"
#include "support/files.h"
#include "support/program.h"

namespace nixor {
namespace {

constexpr std::size_t kStormBytes = 100000;
// Bytes handed to one run; a run that has not quit by then is finished by the tail below.
constexpr std::size_t kChunkBytes = 5000;
// How finely the test follows how far a run got before it quit.
constexpr std::size_t kMarkEvery = 16;

std::vector<uint8_t> make_storm(uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> bytes;
  bytes.reserve(kStormBytes + 1);
  while (bytes.size() < kStormBytes) {
    const uint32_t r = rng() % 100;
    if (r < 8) {
      // An extended key as the console gives it: 0, then an IBM PC scan code.
      bytes.push_back(0);
      bytes.push_back(static_cast<uint8_t>(1 + rng() % 0x86));
    } else if (r < 11) {
      bytes.push_back(13);  // Enter
    } else if (r < 12) {
      bytes.push_back(14);  // Ctrl+N
    } else if (r < 14) {
      bytes.push_back(8);  // Backspace
    } else {
      bytes.push_back(static_cast<uint8_t>(rng() & 0xFF));
    }
  }
  return bytes;
}

struct Label {
  std::string text;
  std::size_t limit;
};

std::vector<Label> answer_labels() {
  std::vector<Label> labels;
  for (const auto* list :
       {&test::kUniversalLabels, &test::kArtistLabels, &test::kComposerLabels,
        &test::kCoderLabels, &test::kVgaLabels, &test::kDistPage1Labels,
        &test::kDistPage2Labels, &test::kDistPage3Labels}) {
    for (const std::string& l : *list) labels.push_back({l, l == "Handle : " ? 25u : 80u});
  }
  labels.push_back({"Years Couriering : ", 80});
  labels.push_back({"Boards can route in a month : ", 80});
  labels.push_back({"Can upload 500k Packs LD : ", 80});
  return labels;
}

std::vector<std::string> fixed_lines() {
  std::vector<std::string> lines(std::begin(kLogoLines), std::end(kLogoLines));
  lines.push_back(" Application to hook up with NIXOR");
  lines.push_back("");
  for (const char* title : {"UNIVERSAL INFORMATION", "ARTIST APPLICATION", "COMPOSER APPLICATION",
                            "CODER APPLICATION", "VGA APPLICATION", "COURIER APPLICATION",
                            "DIST SITE APPLICATION"}) {
    std::string b = test::banner(title);
    lines.push_back(b.substr(0, b.size() - 2));
  }
  lines.push_back("Three of the best boards you call :");
  lines.push_back("Name              Number          NUP");
  return lines;
}

bool typeable(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<uint8_t>(c) >= 32; });
}

// A board line: its prompt, then name (<= 20), a blank, phone (<= 13), a blank, NUP (<= 15).
bool board_line(std::string_view l) {
  for (const char* prompt : {"BOARD [1] : ", "BOARD [2] : ", "BOARD [3] : "}) {
    if (l.substr(0, 12) != prompt) continue;
    const std::string_view rest = l.substr(12);
    if (!typeable(rest)) return false;
    for (std::size_t i = 0; i <= std::min<std::size_t>(20, rest.size()); ++i) {
      if (i >= rest.size() || rest[i] != ' ') continue;
      for (std::size_t j = i + 1; j <= std::min(i + 14, rest.size() - 1); ++j) {
        if (rest[j] == ' ' && rest.size() - j - 1 <= 15) return true;
      }
    }
  }
  return false;
}

bool answer_line(std::string_view l, const std::vector<Label>& labels) {
  return std::any_of(labels.begin(), labels.end(), [&](const Label& label) {
    if (l.substr(0, label.text.size()) != label.text) return false;
    const std::string_view answer = l.substr(label.text.size());
    return answer.size() <= label.limit && typeable(answer);
  });
}

class KeyStorm : public test::TempDirTest {};

TEST_F(KeyStorm, HundredThousandRandomKeysThroughWholeRunsLeaveOnlyWellFormedLines) {
  {
    const uint32_t seed = 20240601u;
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::vector<uint8_t> storm = make_storm(seed);

    std::size_t pos = 0;
    int runs = 0;
    while (pos < storm.size()) {
      HeadlessDevice dev;
      std::size_t reached = pos;
      dev.wait(100);  // past the loop's discarding of keys typed during start-up
      const std::size_t end = std::min(pos + kChunkBytes, storm.size());
      for (std::size_t i = pos; i < end; i += kMarkEvery) {
        const std::size_t stop = std::min(i + kMarkEvery, end);
        for (std::size_t k = i; k < stop; ++k) dev.key(storm[k]);
        dev.then([&reached, stop](HeadlessDevice&) { reached = stop; });
        // The headless clock hands out every scripted key at once while the program waits
        // on a deadline (a choice's pause, a beep); a pause longer than those waits keeps
        // the keys from running more than one block ahead of the program.
        dev.wait(300);
      }
      // Whatever form is open gets its remaining answers, then the run quits.
      for (int k = 0; k < 64; ++k) dev.key(13);
      dev.key('q');
      const test::RunResult run = test::run_headless(dev);
      ++runs;
      ASSERT_EQ(run.status, 0) << "run " << runs << ":\n" << run.out;
      ASSERT_GE(run.out.size(), std::string(kCreditLines).size());
      const std::string before = run.out.substr(0, run.out.size() - std::string(kCreditLines).size());
      ASSERT_EQ(run.out.substr(before.size()), kCreditLines);
      for (std::size_t i = 0; i < before.size(); i += 2) ASSERT_EQ(before.substr(i, 2), "\r\n");
      pos = std::max(reached, pos + 1);
    }

    const std::string text = test::read_file("NIXOR.APP");

    const std::vector<Label> labels = answer_labels();
    const std::vector<std::string> fixed = fixed_lines();
    ASSERT_FALSE(text.empty());
    ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
    std::size_t lines = 0, answers = 0, boards = 0;
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t cr = text.find("\r\n", start);
      ASSERT_NE(cr, std::string::npos);
      const std::string_view l(text.data() + start, cr - start);
      ASSERT_EQ(l.find('\n'), std::string_view::npos) << "a bare line feed at byte " << start;
      ++lines;
      if (std::find(fixed.begin(), fixed.end(), l) != fixed.end()) {
      } else if (board_line(l)) {
        ++boards;
      } else {
        ASSERT_TRUE(answer_line(l, labels)) << "line " << lines << ": \"" << l << "\"";
        ++answers;
      }
      start = cr + 2;
    }
    // The storm must have reached the forms in earnest, not only the menu.
    EXPECT_GT(runs, 5);
    EXPECT_GT(answers, 200u);
    EXPECT_GT(boards, 0u);
    std::printf("key storm: %d runs, %zu lines, %zu answers, %zu board lines\n", runs, lines,
                answers, boards);
  }
}

}  // namespace
}  // namespace nixor
