// Whole runs with the device's speech on: what an applicant who cannot see the screen hears,
// announcement by announcement with its priority, from the menu through a whole application
// of each kind to the closing lines; the refused key, the errors; and that speaking changes
// nothing else, neither NIXOR.APP's bytes nor a single frame.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "app/shell/startup.h"
#include "support/app_texts.h"
#include "support/files.h"
#include "support/program.h"
#include "support/spoken_texts.h"

namespace nixor {
namespace {

using Said = HeadlessDevice::Utterance;
constexpr SpeechPriority kCut = SpeechPriority::interrupt;
constexpr SpeechPriority kAfter = SpeechPriority::queue;

// Written out here, not taken from the tables, so that a prompt that loses a word or a menu
// entry read with the wrong key shows up.
const std::string& kMenu = test::kSpokenMenu;
const std::string kMenuAgain =
    "Menu. V, VGA. C, Composer. A, Artist. R, Courier. O, Coder. D, Dist. Q, Quit.";
const std::string& kClosing = test::kSpokenClosing;

const std::vector<std::string>& kUniversalPrompts = test::kSpokenUniversalPrompts;

struct ApplicationCase {
  const char* key;
  const char* name;  // as said when chosen and when complete
  // After the universal form's; "" stands for the courier's heading, which asks nothing.
  std::vector<std::string> prompts;
};

const ApplicationCase kCases[] = {
    {"v", "VGA",
     {"Which Style Do You Paint In", "How Long Have You Been Painting",
      "How Many VGA/GIF's Can You Produce In A Month", "Whats The Average Size of Your VGA/GIF's?",
      "From 1 to 10, What Do You Rate Yourself"}},
    {"c", "Composer",
     {"Which Style Music Do You Compose (i.e. MOD,669)?", "How Long Have You Been Composing",
      "How Many Peices Can You Produce In A Month?", "Whats The Average Size of Your Peices",
      "From 1 to 10, What Do You Rate Yourself"}},
    {"A", "Artist",
     {"How Many Years have you been making Ansis", "How many ansis have you produced",
      "How Many Ansi's Can You Produce In A Month", "What's The Average Size of Your Ansi's",
      "From 1 to 10, What Do You Rate Yourself"}},
    {"r", "Courier",
     {"How Long Have You Been Couriering?", "", "BOARD [1]", "PHONE NUMBER [1]", "NUP [1]",
      "BOARD [2]", "PHONE NUMBER [2]", "NUP [2]", "BOARD [3]", "PHONE NUMBER [3]", "NUP [3]",
      "How Many Boards Can You Route In A Month?", "Can You Upload At Least 500k Packs LD?"}},
    {"o", "Coder",
     {"Which Languages Do You Code In", "How Long Have You Been Coding",
      "How Many Programs Can You Produce In A Month", "Whats The Average Size of Your Programs",
      "From 1 to 10, What Do You Rate Yourself"}},
    {"d", "Dist",
     {"Board Name", "Board Number", "Baud Rate", "Lowest Baud Rate Accepted", "Meggage",
      "Average Activity (%)", "Number of Users", "Percentage of LD Users",
      // page 2
      "Local Lockout?", "Local Blacklist?", "Affiliations", "Previous Affiliations",
      "Current Nets",
      // page 3
      "Previous Nets", "Years Up", "Board Software", "Elite?", "PHACVT?", "Artwork?",
      "Are You Willing To Give Nixor Couriers Leech Access?",
      "Is Your Board Stable, And Staying Up For At Least 3 Months?",
      "Does Your Board Have An Anti-Virus Scanner or A Tape Backup?",
      "How Many SysOps/CoSysOps Does Your Board Have?"}},
};

class SpeechSession : public test::TempDirTest {
 protected:
  SpeechSession() { dev.speech_available = true; }
  HeadlessDevice dev;
};

// Each application once, in a run of its own, every answer "k": the menu; the choice; each
// prompt after the "stored" of the answer before (or after the choice); the echo of "k"
// queued; Enter cutting it with the whole answer; the end of the application and the menu
// again after the last "stored"; Quit and the closing lines after it.
TEST_F(SpeechSession, EachApplicationIsSaidPromptByPromptInOrder) {
  for (const ApplicationCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path folder = std::filesystem::current_path() / c.name;
    std::filesystem::create_directory(folder);
    std::filesystem::current_path(folder);
    HeadlessDevice d;
    d.speech_available = true;
    d.wait(100).keys(c.key);
    std::vector<Said> expected = {{kMenu, kCut}, {std::string(c.name) + " application.", kCut}};
    std::vector<std::string> prompts = kUniversalPrompts;
    prompts.insert(prompts.end(), c.prompts.begin(), c.prompts.end());
    int answers = 0;
    for (const std::string& prompt : prompts) {
      if (prompt.empty()) {
        expected.push_back({"Three of the best boards you call", kAfter});
        continue;
      }
      expected.push_back({prompt, kAfter});
      expected.push_back({"k", kAfter});
      expected.push_back({"k, stored.", kCut});
      d.keys("k\r");
      ++answers;
    }
    expected.push_back({std::string(c.name) + " application complete. " + kMenuAgain, kAfter});
    expected.push_back({"Quit.", kCut});
    expected.push_back({kClosing, kAfter});
    d.wait(300).keys("q");

    const test::RunResult run = test::run_headless(d, {"nixorapp", "--speak"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, test::crlf(answers) + kCreditLines);
    EXPECT_EQ(d.spoken(), expected);
  }
}

// What the line editor says of each key: a capital as "cap", blanks and symbols by name, a
// code page 437 letter as itself, the character a Backspace erased, nothing for a key past the
// answer's limit or one the editor ignores; the answer as stored, with its letter é.
TEST_F(SpeechSession, TypedCharactersAreEchoedByNameAndErasedOnesSaid) {
  // The Handle takes 25 characters: of the 25 "z" after the first five, the last five are
  // dropped unsaid.
  dev.wait(100).keys("v").keys("A b!").key(8).key(130).key(9).key(0).key(72);
  dev.keys(std::string(25, 'z') + "\r");
  const test::RunResult run = test::run_headless(dev, {"nixorapp", "--speak"});
  EXPECT_EQ(run.status, 0);
  const std::vector<Said>& said = dev.spoken();
  ASSERT_EQ(said.size(), 2u + 8 + 20 + 2 + 1);
  EXPECT_EQ(std::vector<Said>(said.begin() + 2, said.begin() + 10),
            (std::vector<Said>{{"Enter your Handle", kAfter},
                               {"cap A", kAfter},
                               {"space", kAfter},
                               {"b", kAfter},
                               {"exclamation", kAfter},
                               {"exclamation erased", kAfter},
                               {"\u00e9", kAfter},
                               // the extended key's scan code 72 is an "H" to DOS
                               {"cap H", kAfter}}));
  for (std::size_t i = 10; i < 30; ++i) EXPECT_EQ(said[i], (Said{"z", kAfter}));
  EXPECT_EQ(said[30], (Said{"A b\u00e9H" + std::string(20, 'z') + ", stored.", kCut}));
  EXPECT_EQ(said[31], (Said{"Enter your First Name", kAfter}));
  EXPECT_EQ(said[32], (Said{kClosing, kCut}));
}

// --speak=no-echo: the same keys, no echo of what is typed; the erased character, the stored
// answer and the prompts are still said.
TEST_F(SpeechSession, NoEchoLeavesOutTheTypedCharactersAlone) {
  dev.wait(100).keys("v").keys("ab").key(8).keys("\r");
  const test::RunResult run = test::run_headless(dev, {"nixorapp", "--speak=no-echo"});
  EXPECT_EQ(run.status, 0);
  const std::vector<Said>& said = dev.spoken();
  ASSERT_GE(said.size(), 6u);
  EXPECT_EQ(std::vector<Said>(said.begin(), said.begin() + 6),
            (std::vector<Said>{{kMenu, kCut},
                               {"VGA application.", kCut},
                               {"Enter your Handle", kAfter},
                               {"b erased", kAfter},
                               {"a, stored.", kCut},
                               {"Enter your First Name", kAfter}}));
}

// A key that is no hot key is said beside its beep, cutting the menu; an empty answer is said
// as "blank"; the window closed in a form ends with the closing lines, cutting the rest.
TEST_F(SpeechSession, ARefusedKeyABlankAnswerAndAClosedWindow) {
  dev.wait(100).keys("b").wait(300).key('#').wait(300).keys("a\r").close();
  const test::RunResult run = test::run_headless(dev, {"nixorapp", "--speak"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(dev.spoken(), (std::vector<Said>{{kMenu, kCut},
                                             {"b, not a choice.", kCut},
                                             {"number, not a choice.", kCut},
                                             {"Artist application.", kCut},
                                             {"Enter your Handle", kAfter},
                                             {"blank, stored.", kCut},
                                             {"Enter your First Name", kAfter},
                                             {kClosing, kCut}}));
}

// NIXOR.APP cannot be opened: the choice, then the reason cutting it, the menu after it; at
// the end the closing lines and the exit message, as printed.
TEST_F(SpeechSession, AFileThatCannotBeOpenedIsSaidWithItsReason) {
  std::filesystem::create_directory("NIXOR.APP");
  dev.wait(100).keys("v").wait(300).keys("q");
  const test::RunResult run = test::run_headless(dev, {"nixorapp", "--speak"});
  EXPECT_EQ(run.status, 1);
  const std::string prefix = std::string(kCreditLines) + "Error: cannot write NIXOR.APP: ";
  ASSERT_EQ(run.out.rfind(prefix, 0), 0u) << run.out;
  ASSERT_GT(run.out.size(), prefix.size() + 4);
  const std::string reason = run.out.substr(prefix.size(), run.out.size() - prefix.size() - 4);
  EXPECT_EQ(run.out.substr(run.out.size() - 4), " ...");
  const std::string error = "Error: cannot write NIXOR.APP: " + reason + ".";
  EXPECT_EQ(dev.spoken(), (std::vector<Said>{{kMenu, kCut},
                                             {"VGA application.", kCut},
                                             {error, kCut},
                                             {kMenuAgain, kAfter},
                                             {"Quit.", kCut},
                                             {kClosing + " " + error, kAfter}}));
}

// The whole session through all nine forms, with speech on and off: the same NIXOR.APP, the
// same output, the same frames at every answer, the same number of frames presented.
TEST_F(SpeechSession, SpeakingChangesNeitherTheFileNorAnyFrame) {
  struct Outcome {
    std::string file, out;
    std::vector<std::array<uint8_t, kScreenPixels>> frames;
    int presents = 0;
    std::size_t said = 0;
  };
  const auto session = [](bool speaking, const char* folder) {
    std::filesystem::create_directory(folder);
    const std::filesystem::path back = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    HeadlessDevice d;
    d.speech_available = speaking;
    Outcome o;
    const auto answer = [&](const std::string& a) {
      d.keys(a).key(8).keys(a.substr(a.size() - 1)).key(13).then(
          [&o](HeadlessDevice& h) { o.frames.push_back(h.frame()); });
    };
    const char* keys[] = {"v", "c", "a", "r", "o", "d"};
    const int counts[] = {11 + 5, 5, 5, 12, 5, 23};
    for (int k = 0; k < 6; ++k) {
      d.wait(300).keys(keys[k]);
      for (int i = 0; i < counts[k]; ++i) answer(std::string(keys[k]) + " \x82" + std::to_string(i));
    }
    d.wait(300).keys("q");
    const test::RunResult run = test::run_headless(d, {"nixorapp", "--speak"});
    o.file = test::read_file("NIXOR.APP");
    o.out = run.out;
    o.presents = d.presents();
    o.said = d.spoken().size();
    std::filesystem::current_path(back);
    return o;
  };
  const Outcome on = session(true, "on"), off = session(false, "off");
  EXPECT_GT(on.said, 300u);
  EXPECT_EQ(off.said, 0u);
  EXPECT_EQ(on.file, off.file);
  EXPECT_EQ(on.out, off.out);
  EXPECT_EQ(on.presents, off.presents);
  ASSERT_EQ(on.frames.size(), off.frames.size());
  for (std::size_t i = 0; i < on.frames.size(); ++i) {
    EXPECT_TRUE(on.frames[i] == off.frames[i]) << "frame after answer " << i;
  }
}

}  // namespace
}  // namespace nixor
