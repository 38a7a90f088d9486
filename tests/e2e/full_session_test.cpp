// Whole runs of the real program on the headless backend: one session through all nine forms
// (also run under valgrind memcheck by CTest), and the promise that nothing is presented
// while nothing on the screen changes, on the menu and inside a form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/startup.h"
#include "support/app_texts.h"
#include "support/files.h"
#include "support/menu_buttons.h"
#include "support/program.h"

namespace nixor {
namespace {

using test::answer_lines;
using test::banner;
using test::line;
using test::numbered;
using test::type_answers;

class FullSession : public test::TempDirTest {};

// Every form once, chosen by hot keys and one click, then Quit: the file holds one heading
// block, the universal section and the six application sections in the order chosen, and
// the console one "\r\n" per answer before the credit lines.
TEST_F(FullSession, AllNineFormsInOneRunWriteTheWholeFileAndEndCleanly) {
  const auto uni = numbered("u", 11), vga = numbered("v", 5), composer = numbered("c", 5);
  const auto artist = numbered("a", 5), coder = numbered("o", 5);
  const auto dist1 = numbered("one", 8), dist2 = numbered("two", 5), dist3 = numbered("three", 10);
  const std::vector<std::string> courier = {"3",   "Abc", "555-1234", "x",  "",  "",
                                            "",    "Zed", "1",        "yy", "12", "yes"};
  constexpr test::Spot coder_button = test::button_centre(4);
  HeadlessDevice dev;
  dev.wait(100).keys("v");  // after the loop has discarded the keys typed during start-up
  type_answers(dev, uni);
  type_answers(dev, vga);
  // Each choice after a pause: the headless clock hands out scripted events at once during
  // the 250 ms pause, so without one a later click would arrive while a form still runs
  // (and be acted on after it, as clicks made during a form are).
  dev.wait(300).keys("C");
  type_answers(dev, composer);
  dev.wait(300).keys("a");
  type_answers(dev, artist);
  dev.wait(300).keys("r");
  type_answers(dev, courier);
  dev.wait(300).click(static_cast<int16_t>(coder_button.x), static_cast<int16_t>(coder_button.y));
  type_answers(dev, coder);
  dev.wait(300).keys("d");
  type_answers(dev, dist1);
  type_answers(dev, dist2);
  type_answers(dev, dist3);
  dev.wait(300).keys("q");

  const test::RunResult run = test::run_headless(dev);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(dev.script_done());
  const int answers = 11 + 4 * 5 + 12 + 23;
  EXPECT_EQ(run.out, test::crlf(answers) + kCreditLines);

  const std::string courier_section =
      banner("COURIER APPLICATION") + line("Years Couriering : 3") +
      line("Three of the best boards you call :") + line("Name              Number          NUP") +
      line("BOARD [1] : Abc 555-1234 x") + line("BOARD [2] :   ") + line("BOARD [3] : Zed 1 yy") +
      line("Boards can route in a month : 12") + line("Can upload 500k Packs LD : yes");
  const std::string expected =
      test::universal_section(uni) +
      banner("VGA APPLICATION") + answer_lines(test::kVgaLabels, vga) +
      banner("COMPOSER APPLICATION") + answer_lines(test::kComposerLabels, composer) +
      banner("ARTIST APPLICATION") + answer_lines(test::kArtistLabels, artist) +
      courier_section +
      banner("CODER APPLICATION") + answer_lines(test::kCoderLabels, coder) +
      banner("DIST SITE APPLICATION") + answer_lines(test::kDistPage1Labels, dist1) +
      answer_lines(test::kDistPage2Labels, dist2) +
      answer_lines(test::kDistPage3Labels, dist3);
  EXPECT_EQ(test::read_file("NIXOR.APP"), expected);
  // Every frame named the rectangles it changed: a window that redraws only those is right.
  EXPECT_EQ(dev.untold_changes(), 0);
}

class PresentCount : public test::TempDirTest {};

// Keys that change nothing on the screen, spread over ten seconds of the clock: on the menu
// a key that is no hot key (it beeps, nothing is drawn), in a form the control keys the
// editor ignores and a Backspace on an empty answer. Not one frame may go out for them;
// the first character typed after them costs exactly one.
TEST_F(PresentCount, NothingIsPresentedWhileNothingChangesOnTheMenuOrInAForm) {
  HeadlessDevice dev;
  int menu_before = -1, menu_after = -1, form_before = -1, form_after = -1, typed = -1;
  dev.wait(500).key('b').wait(500).then([&](HeadlessDevice& d) { menu_before = d.presents(); });
  for (int i = 0; i < 20; ++i) dev.wait(500).key(i % 2 == 0 ? 'b' : '1');
  dev.wait(500).then([&](HeadlessDevice& d) { menu_after = d.presents(); });
  dev.keys("a").wait(500).then([&](HeadlessDevice& d) { form_before = d.presents(); });
  const uint8_t ignored[] = {27, 9, 3, 0, 8, 1, 31};
  for (int i = 0; i < 20; ++i) dev.wait(500).key(ignored[i % 7]);
  dev.wait(500).then([&](HeadlessDevice& d) { form_after = d.presents(); });
  dev.keys("x").then([&](HeadlessDevice& d) { typed = d.presents(); });

  const test::RunResult run = test::run_headless(dev);
  EXPECT_EQ(run.status, 0);
  ASSERT_TRUE(dev.script_done());
  EXPECT_GT(menu_before, 0);
  EXPECT_EQ(menu_after, menu_before) << "frames presented on the idle menu";
  EXPECT_GT(form_before, menu_after) << "the panel was never presented";
  EXPECT_EQ(form_after, form_before) << "frames presented in the idle form";
  EXPECT_EQ(typed, form_after + 1);
  // The heading block went out when the form opened; the ignored keys added nothing.
  EXPECT_EQ(test::read_file("NIXOR.APP"), test::heading_block());
}

}  // namespace
}  // namespace nixor
