// The real program in a real X window: an applicant types a whole application as a user
// would, and NIXOR.APP is compared byte for byte.
#include <signal.h>

#include "forms_support.h"
#include "support/harness.h"
#include "support/window_test.h"
#include "support/xvfb.h"

namespace nixor::forms_test {
namespace {

class FormsWindowTest : public test::WindowTest {
 protected:
  // Gives the window the keyboard focus, so that keys go to it as a user's would (through
  // the X test extension, not as events sent to one window).
  void focus(const std::string& win) {
    test::xdotool(xvfb.display(), "windowfocus --sync " + win);
  }
  void type(const std::string& text) {
    test::xdotool(xvfb.display(), "type --delay 20 '" + text + "'");
  }
  void key(const std::string& name) { test::xdotool(xvfb.display(), "key " + name); }
  // Presses a menu hot key until the question panel shows. Keys that arrive before the
  // input loop has started are discarded by its start, as on the original machine, and the
  // window may be found a moment before that.
  bool open_form(const std::string& win, const std::string& hot_key) {
    for (int attempt = 0; attempt < 10; ++attempt) {
      key(hot_key);
      if (test::eventually([&] { return panel_shown(win); }, 1000)) return true;
    }
    return false;
  }
  bool panel_shown(const std::string& win) {
    test::Screenshot shot;
    if (!test::screenshot(xvfb.display(), win, shot) || shot.width < 640) return false;
    return test::ega_index(shot.at(490, 1)) == 15 && test::ega_index(shot.at(494, 150)) == 8 &&
           test::ega_index(shot.at(250, 297)) == 8 && test::ega_index(shot.at(250, 150)) == 7;
  }
  // Types the text, then Enter.
  void answer(const std::string& text) {
    if (!text.empty()) type(text);
    key("Return");
  }
};

TEST_F(FormsWindowTest, AnArtistApplicationTypedIntoTheWindowIsWrittenByteForByte) {
  test::Process prog({NIXOR_BINARY, "--scale=1", "--square-pixels"}, dir_, env());
  const std::string win = test::find_window(xvfb.display(), "NIXOR Application", 20000, prog.pid());
  ASSERT_FALSE(win.empty()) << prog.err();
  focus(win);
  ASSERT_TRUE(open_form(win, "a"));
  const std::vector<std::string> uni = {"Zed Nix", "Ann", "5", "14400", "yes", "no",
                                        "no",      "none", "no", "7", "yes"};
  const std::vector<std::string> artist = {"3", "120", "10", "30k", "8"};
  for (const std::string& a : uni) answer(a);
  // A slip corrected with Backspace.
  type("2x");
  key("BackSpace");
  answer("");
  for (std::size_t i = 1; i < artist.size(); ++i) answer(artist[i]);
  // Back on the menu after the 250 ms pause; Escape quits.
  test::sleep_ms(600);
  key("Escape");
  ASSERT_EQ(prog.wait(30000), 0) << prog.err();
  std::vector<std::string> artist_typed = artist;
  artist_typed[0] = "2";
  EXPECT_EQ(test::read_file("NIXOR.APP"), universal_section(uni) + banner("ARTIST APPLICATION") +
                                              answer_lines(kArtistLabels, artist_typed));
}

// Killed without warning after three answers, the program has already put them in the file.
TEST_F(FormsWindowTest, AKillAfterThreeAnswersLeavesThemInTheFile) {
  test::Process prog({NIXOR_BINARY, "--scale=1", "--square-pixels"}, dir_, env());
  const std::string win = test::find_window(xvfb.display(), "NIXOR Application", 20000, prog.pid());
  ASSERT_FALSE(win.empty()) << prog.err();
  focus(win);
  ASSERT_TRUE(open_form(win, "a"));
  answer("Zed");
  answer("Ann");
  answer("5");
  type("half");
  const std::string three = heading_block() + line("Handle : Zed") + line("First Name : Ann") +
                            line("Years BBSing : 5");
  EXPECT_TRUE(test::eventually([&] { return test::read_file("NIXOR.APP") == three; }, 10000));
  prog.signal(SIGKILL);
  prog.wait(10000);
  EXPECT_EQ(test::read_file("NIXOR.APP"), three);
}

}  // namespace
}  // namespace nixor::forms_test
