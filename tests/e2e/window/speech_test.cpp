// The real program in a real X window speaking through a real speech-dispatcher: a private
// server whose output module writes each text it is given to a file, so the test hears what
// an applicant hears, in order. And the program runs as it always did where speech-dispatcher
// is not installed or not running, or where its server dies or hangs in the middle of a form.
#include <signal.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/app_texts.h"
#include "support/files.h"
#include "support/posix/speech_server.h"
#include "support/posix/window_test.h"
#include "support/spoken_texts.h"

namespace nixor::test {
namespace {

const std::string& kMenu = kSpokenMenu;
const std::string& kClosing = kSpokenClosing;
const std::vector<std::string>& kUniversalPrompts = kSpokenUniversalPrompts;
const std::vector<std::string> kArtistPrompts = {
    "How Many Years have you been making Ansis", "How many ansis have you produced",
    "How Many Ansi's Can You Produce In A Month", "What's The Average Size of Your Ansi's",
    "From 1 to 10, What Do You Rate Yourself"};

class SpeechWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    if (!SpeechServer::installed()) GTEST_SKIP() << "speech-dispatcher is not installed";
    server_ = std::make_unique<SpeechServer>(dir_ + "/speechd");
  }
  // The program's way to the test's server; its own start of a server is refused there.
  Environment speech_env(const Environment& extra = {}) const {
    Environment e = {{"SPEECHD_ADDRESS", server_->address()},
                     {"XDG_CONFIG_HOME", server_->config_home()},
                     {"GSETTINGS_BACKEND", "memory"}};
    e.insert(e.end(), extra.begin(), extra.end());
    return e;
  }
  // Waits until the server has said exactly `expected`.
  ::testing::AssertionResult heard(const std::vector<std::string>& expected, int timeout_ms = 10000) {
    if (eventually([&] { return server_->said() == expected; }, timeout_ms)) {
      return ::testing::AssertionSuccess();
    }
    auto failure = ::testing::AssertionFailure() << "heard:";
    for (const std::string& s : server_->said()) failure << "\n  " << s;
    failure << "\nexpected:";
    for (const std::string& s : expected) failure << "\n  " << s;
    return failure;
  }
  bool last_heard(const std::string& text) {
    return eventually(
        [&] {
          const std::vector<std::string> said = server_->said();
          return !said.empty() && said.back() == text;
        },
        10000);
  }
  // Types an answer a key at a time, each once the one before has been heard, and Enter.
  ::testing::AssertionResult answer_heard(const std::string& text,
                                          const std::vector<std::string>& echoes,
                                          std::vector<std::string>& expected) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      type(text.substr(i, 1));
      expected.push_back(echoes[i]);
      if (auto ok = heard(expected); !ok) return ok;
    }
    key("Return");
    expected.push_back((text.empty() ? std::string("blank") : text) + ", stored.");
    return ::testing::AssertionSuccess();
  }
  // The artist application's answers from the first-th on, typed at a user's pace.
  void type_artist_application(int first = 0) {
    for (int i = first; i < 16; ++i) answer("a" + std::to_string(i));
  }
  std::unique_ptr<SpeechServer> server_;
};

// The whole of an artist application, a key at a time: the menu when it is drawn, the choice,
// each prompt, the echo of each key by its name, the erased character, each answer whole and
// "stored", the end of the application, Quit and the closing lines, in that order.
TEST_F(SpeechWindowTest, AnApplicationIsHeardPromptByPromptAsItIsTyped) {
  ASSERT_TRUE(server_->start());
  auto prog = start({"-S", "--speak"}, speech_env());
  ASSERT_TRUE(menu_ready(*prog)) << prog->err();
  std::vector<std::string> expected = {kMenu};
  ASSERT_TRUE(heard(expected));
  key("a");
  expected.insert(expected.end(), {"Artist application.", "Enter your Handle"});
  ASSERT_TRUE(heard(expected));
  ASSERT_TRUE(answer_heard("Bo b", {"cap B", "o", "space", "b"}, expected));
  expected.push_back("Enter your First Name");
  ASSERT_TRUE(heard(expected));
  // A slip, erased.
  type("!");
  expected.push_back("exclamation");
  ASSERT_TRUE(heard(expected));
  key("BackSpace");
  expected.push_back("exclamation erased");
  ASSERT_TRUE(heard(expected));
  ASSERT_TRUE(answer_heard("", {}, expected));
  std::vector<std::string> prompts(kUniversalPrompts.begin() + 2, kUniversalPrompts.end());
  prompts.insert(prompts.end(), kArtistPrompts.begin(), kArtistPrompts.end());
  std::vector<std::string> answers;
  for (std::size_t i = 0; i < prompts.size(); ++i) {
    expected.push_back(prompts[i]);
    ASSERT_TRUE(heard(expected));
    answers.push_back(std::to_string(i % 10));
    ASSERT_TRUE(answer_heard(answers.back(), {answers.back()}, expected));
  }
  expected.push_back(
      "Artist application complete. Menu. V, VGA. C, Composer. A, Artist. R, Courier. O, "
      "Coder. D, Dist. Q, Quit.");
  ASSERT_TRUE(heard(expected));
  key("q");
  ASSERT_EQ(prog->wait(30000), 0) << prog->err();
  expected.insert(expected.end(), {"Quit.", kClosing});
  EXPECT_TRUE(heard(expected));
  std::vector<std::string> uni = {"Bo b", ""};
  uni.insert(uni.end(), answers.begin(), answers.begin() + 9);
  EXPECT_EQ(read_file("NIXOR.APP"),
            universal_section(uni) + banner("ARTIST APPLICATION") +
                answer_lines(kArtistLabels, std::vector<std::string>(answers.begin() + 9, answers.end())));
}

// The artist application's file when answer i is "a<i>".
std::string artist_file() {
  std::vector<std::string> a;
  for (int i = 0; i < 16; ++i) a.push_back("a" + std::to_string(i));
  return universal_section(std::vector<std::string>(a.begin(), a.begin() + 11)) +
         banner("ARTIST APPLICATION") +
         answer_lines(kArtistLabels, std::vector<std::string>(a.begin() + 11, a.end()));
}

// Asked to speak where there is nothing to speak through: the client library missing, or
// installed with no server running and none allowed to start. The run is the same as
// without --speak; a missing library is named on standard error.
TEST_F(SpeechWindowTest, WithoutSpeechDispatcherTheRunIsUnchanged) {
  struct Case {
    const char* what;
    Environment env;
    bool library_named;
  };
  const Case cases[] = {
      {"library missing", {{"NIXOR_SPEECHD_LIBRARY", dir_ + "/none/libspeechd.so.2"}}, true},
      {"no server", {{"SPEECHD_ADDRESS", "unix_socket:" + dir_ + "/nobody.sock"}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("NIXOR.APP");
    auto prog = start({"-S", "--speak"}, speech_env(c.env));
    ASSERT_TRUE(menu_ready(*prog)) << prog->err();
    key("a");
    type_artist_application();
    sleep_ms(600);
    key("Escape");
    ASSERT_EQ(prog->wait(30000), 0) << prog->err();
    EXPECT_EQ(read_file("NIXOR.APP"), artist_file());
    EXPECT_EQ(prog->err().find("nixorapp: no speech: ") != std::string::npos, c.library_named)
        << prog->err();
    // No server was started on the address in its place.
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/nobody.sock"));
  }
  EXPECT_TRUE(server_->said().empty());
}

// The server killed in the middle of a form, or stopped so that it never answers again: every
// answer after it is still kept, and the program ends as always. Killed and started again, it
// is heard again once the program tries anew (five seconds after the failure).
TEST_F(SpeechWindowTest, AServerThatDiesOrHangsMidFormCostsNoAnswer) {
  for (const int sig : {SIGKILL, SIGSTOP}) {
    SCOPED_TRACE(sig == SIGKILL ? "killed" : "stopped");
    std::filesystem::remove("NIXOR.APP");
    std::filesystem::remove(dir_ + "/speechd/said.txt");
    ASSERT_TRUE(server_->start());
    auto prog = start({"-S", "--speak"}, speech_env());
    ASSERT_TRUE(menu_ready(*prog)) << prog->err();
    ASSERT_TRUE(heard({kMenu}));
    key("a");
    answer("a0");
    answer("a1");
    // The prompt after them, which nothing cuts: the server has taken everything up to it.
    ASSERT_TRUE(last_heard(kUniversalPrompts[2]));
    server_->stop(sig);
    answer("a2");
    answer("a3");
    if (sig == SIGKILL) {
      ASSERT_TRUE(server_->start());
      sleep_ms(5500);
      answer("a4");
      EXPECT_TRUE(last_heard(kUniversalPrompts[5]));
      type_artist_application(5);
    } else {
      type_artist_application(4);
    }
    sleep_ms(600);
    key("Escape");
    ASSERT_EQ(prog->wait(30000), 0) << prog->err();
    EXPECT_EQ(read_file("NIXOR.APP"), artist_file());
    server_->stop(SIGKILL);
  }
}

// Without --speak the desktop's screen reader setting decides (GNOME's, read through
// gsettings from a keyfile here); --no-speak silences it and --speak speaks whatever it says.
TEST_F(SpeechWindowTest, TheDesktopScreenReaderSettingTurnsSpeechOn) {
  struct Case {
    const char* setting;  // screen-reader-enabled in the keyfile
    std::vector<std::string> args;
    bool speaks;
  };
  const Case cases[] = {
      {"true", {"-S"}, true},
      {"true", {"-S", "--no-speak"}, false},
      {"true", {"-S", "--speak", "--no-speak"}, false},
      {"false", {"-S"}, false},
      {"false", {"-S", "--speak=no-echo"}, true},
  };
  ASSERT_TRUE(server_->start());
  const std::filesystem::path keyfile =
      std::filesystem::path(server_->config_home()) / "glib-2.0" / "settings" / "keyfile";
  std::filesystem::create_directories(keyfile.parent_path());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + " " + c.args.back());
    write_file(keyfile, std::string("[org/gnome/desktop/a11y/applications]\nscreen-reader-enabled=") +
                            c.setting + "\n");
    const std::size_t before = server_->said().size();
    auto prog = start(c.args, speech_env({{"GSETTINGS_BACKEND", "keyfile"}}));
    ASSERT_TRUE(menu_ready(*prog)) << prog->err();
    if (c.speaks) {
      EXPECT_TRUE(eventually([&] { return server_->said().size() == before + 1; }, 10000));
    } else {
      // Spoken, the menu is heard within a tenth of a second of its drawing.
      sleep_ms(1000);
    }
    key("Escape");
    ASSERT_EQ(prog->wait(30000), 0) << prog->err();
    if (c.speaks) {
      EXPECT_TRUE(eventually([&] { return server_->said().size() == before + 3; }, 10000));
      EXPECT_EQ(server_->said().back(), kClosing);
    } else {
      sleep_ms(500);
      EXPECT_EQ(server_->said().size(), before);
    }
  }
}

}  // namespace
}  // namespace nixor::test
