// The real program in a real X window: an applicant types a whole application as a user
// would, and NIXOR.APP is compared byte for byte.
#include <signal.h>

#include <memory>
#include <string>
#include <vector>

#include "support/app_texts.h"
#include "support/files.h"
#include "support/posix/window_test.h"

namespace nixor::test {
namespace {

class FormsWindowTest : public WindowTest {
 protected:
  // Starts the binary with sound (on SDL's dummy driver) and focuses its window.
  std::unique_ptr<Process> start_and_focus() {
    auto prog = start({});
    if (find(*prog)) focus();
    return prog;
  }
  // Presses a menu hot key until the question panel shows. Keys that arrive before the
  // input loop has started are discarded by its start, as on the original machine, and the
  // window may be found a moment before that.
  bool open_form(const std::string& hot_key) {
    for (int attempt = 0; attempt < 10; ++attempt) {
      key(hot_key);
      if (eventually([&] { return panel_shown(); }, 1000)) return true;
    }
    return false;
  }
  bool panel_shown() {
    Screenshot shot;
    if (!screenshot(xvfb.display(), win_, shot) || shot.width < 640) return false;
    return ega_index(shot.at(490, 1)) == 15 && ega_index(shot.at(494, 150)) == 8 &&
           ega_index(shot.at(250, 297)) == 8 && ega_index(shot.at(250, 150)) == 7;
  }
};

TEST_F(FormsWindowTest, AnArtistApplicationTypedIntoTheWindowIsWrittenByteForByte) {
  auto prog = start_and_focus();
  ASSERT_FALSE(win_.empty()) << prog->err();
  ASSERT_TRUE(open_form("a"));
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
  sleep_ms(600);
  key("Escape");
  ASSERT_EQ(prog->wait(30000), 0) << prog->err();
  std::vector<std::string> artist_typed = artist;
  artist_typed[0] = "2";
  EXPECT_EQ(read_file("NIXOR.APP"), universal_section(uni) + banner("ARTIST APPLICATION") +
                                              answer_lines(kArtistLabels, artist_typed));
}

// Dead keys compose through the input method that SDL's video opens at its start (libX11's
// Compose table): an accent key and then the letter give the accented letter, which is kept
// in code page 437; in a UTF-8 locale and in the plain C one. (Without the Compose table,
// XCOMPOSEFILE=/dev/null, the accent keys give nothing.)
TEST_F(FormsWindowTest, ADeadKeyAndALetterGiveTheAccentedLetter) {
  ASSERT_EQ(map_keysyms(xvfb.display(), "dead_acute dead_diaeresis"), 0);
  for (const char* locale : {"C.UTF-8", "C"}) {
    SCOPED_TRACE(locale);
    test::write_file("NIXOR.APP", "");
    auto prog = std::make_unique<Process>(
        std::vector<std::string>{NIXOR_BINARY, "--scale=1", "--square-pixels"}, dir_,
        env({{"LC_ALL", locale}}));
    ASSERT_TRUE(find(*prog)) << prog->err();
    focus();
    ASSERT_TRUE(open_form("a"));
    key("Z dead_acute e dead_diaeresis u Return");
    EXPECT_TRUE(eventually([&] { return read_file("NIXOR.APP") == heading_block() + line("Handle : Z\x82\x81"); },
                           10000))
        << read_file("NIXOR.APP");
    prog->signal(SIGTERM);
    EXPECT_EQ(prog->wait(10000), 0);
  }
}

// Killed without warning after three answers, the program has already put them in the file.
TEST_F(FormsWindowTest, AKillAfterThreeAnswersLeavesThemInTheFile) {
  auto prog = start_and_focus();
  ASSERT_FALSE(win_.empty()) << prog->err();
  ASSERT_TRUE(open_form("a"));
  answer("Zed");
  answer("Ann");
  answer("5");
  type("half");
  const std::string three = heading_block() + line("Handle : Zed") + line("First Name : Ann") +
                            line("Years BBSing : 5");
  EXPECT_TRUE(eventually([&] { return read_file("NIXOR.APP") == three; }, 10000));
  prog->signal(SIGKILL);
  prog->wait(10000);
  EXPECT_EQ(read_file("NIXOR.APP"), three);
}

}  // namespace
}  // namespace nixor::test
