// The real program in a real X window: an applicant types a whole application as a user
// would, and NIXOR.APP is compared byte for byte.
#include <signal.h>

#include "forms_support.h"
#include "support/harness.h"
#include "support/xvfb.h"

namespace nixor::forms_test {
namespace {

class FormsWindowTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    test::TempDirTest::SetUp();
    if (!xvfb.ok()) GTEST_SKIP() << "Xvfb could not be started";
  }
  std::vector<std::pair<std::string, std::string>> env() const {
    return {{"DISPLAY", xvfb.display()}, {"SDL_AUDIODRIVER", "dummy"}, {"WAYLAND_DISPLAY", ""}};
  }
  // Types the text as key presses into the focused window, then Enter.
  void answer(const std::string& win, const std::string& text) {
    if (!text.empty()) {
      test::xdotool(xvfb.display(), "type --window " + win + " --delay 20 '" + text + "'");
    }
    test::xdotool(xvfb.display(), "key --window " + win + " Return");
  }
  test::Xvfb xvfb;
};

TEST_F(FormsWindowTest, AnArtistApplicationTypedIntoTheWindowIsWrittenByteForByte) {
  test::Process prog({NIXOR_BINARY, "--scale=1"}, dir_, env());
  const std::string win = test::find_window(xvfb.display(), "NIXOR Application", 20000);
  ASSERT_FALSE(win.empty()) << prog.err();
  test::xdotool(xvfb.display(), "key --window " + win + " a");
  const std::vector<std::string> uni = {"Zed Nix", "Ann", "5", "14400", "yes", "no",
                                        "no",      "none", "no", "7", "yes"};
  const std::vector<std::string> artist = {"3", "120", "10", "30k", "8"};
  for (const std::string& a : uni) answer(win, a);
  // A slip corrected with Backspace.
  test::xdotool(xvfb.display(), "type --window " + win + " --delay 20 '2x'");
  test::xdotool(xvfb.display(), "key --window " + win + " BackSpace");
  answer(win, "");
  for (std::size_t i = 1; i < artist.size(); ++i) answer(win, artist[i]);
  // Back on the menu after the 250 ms pause; Escape quits.
  test::sleep_ms(600);
  test::xdotool(xvfb.display(), "key --window " + win + " Escape");
  ASSERT_EQ(prog.wait(30000), 0) << prog.err();
  std::vector<std::string> artist_typed = artist;
  artist_typed[0] = "2";
  EXPECT_EQ(test::read_file("NIXOR.APP"), universal_section(uni) + banner("ARTIST APPLICATION") +
                                              answer_lines(kArtistLabels, artist_typed));
}

// Killed without warning after three answers, the program has already put them in the file.
TEST_F(FormsWindowTest, AKillAfterThreeAnswersLeavesThemInTheFile) {
  test::Process prog({NIXOR_BINARY, "--scale=1"}, dir_, env());
  const std::string win = test::find_window(xvfb.display(), "NIXOR Application", 20000);
  ASSERT_FALSE(win.empty()) << prog.err();
  test::xdotool(xvfb.display(), "key --window " + win + " a");
  answer(win, "Zed");
  answer(win, "Ann");
  answer(win, "5");
  test::xdotool(xvfb.display(), "type --window " + win + " --delay 20 'half'");
  const std::string three = heading_block() + line("Handle : Zed") + line("First Name : Ann") +
                            line("Years BBSing : 5");
  EXPECT_TRUE(test::eventually([&] { return test::read_file("NIXOR.APP") == three; }, 10000));
  prog.signal(SIGKILL);
  prog.wait(10000);
  EXPECT_EQ(test::read_file("NIXOR.APP"), three);
}

}  // namespace
}  // namespace nixor::forms_test
