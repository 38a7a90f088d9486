// Whole screens of the real program, headless, with the title picture of assets/ in its
// folder, compared pixel for pixel with the golden frames in golden/ (README.md there says
// how each was made; `make goldens` writes them again after a change meant to show).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/app_texts.h"
#include "support/golden.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace nixor {
namespace {

using test::Screen;

const std::vector<std::string> kUniversal = {"Zed Nix", "Ann", "5", "14400", "yes", "no",
                                             "no",      "none", "no", "7",    "yes"};

class GoldenFrame : public test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    std::filesystem::copy_file(NIXOR_SOURCE_DIR "/assets/NIXORAPP.OVL", "NIXORAPP.OVL");
    // Keys that wait when the input loop starts are discarded by it.
    dev.wait(100);
  }
  // The screen as the program has presented it at this point of the script.
  void capture() {
    dev.then([this](HeadlessDevice& d) {
      shot = d.frame();
      captured = true;
    });
  }
  void run() {
    const test::RunResult r = test::run_headless(dev);
    EXPECT_EQ(r.status, 0) << r.out;
    ASSERT_TRUE(captured) << "the run ended before the frame";
  }

  HeadlessDevice dev;
  Screen shot{};
  bool captured = false;
};

TEST_F(GoldenFrame, TheMenuOnTheTitlePicture) {
  capture();
  run();
  EXPECT_TRUE(test::matches_golden(shot, "menu_on_title",
                                   "The menu on the title picture: assets/NIXORAPP.OVL in the folder,\n"
                                   "the first frame on which the input loop waits for a key."));
}

TEST_F(GoldenFrame, TheQuestionPanelWithTwoAnswersAndAThirdBeingTyped) {
  dev.keys("a");
  test::type_answers(dev, {kUniversal[0], kUniversal[1]});
  dev.keys(kUniversal[2]);
  capture();
  run();
  EXPECT_TRUE(test::matches_golden(
      shot, "form_panel",
      "The universal form's panel over the menu screen: A on the menu, \"Zed Nix\" and \"Ann\"\n"
      "answered, \"5\" typed and not yet entered; the title picture in the folder."));
}

TEST_F(GoldenFrame, TheTraceAPageTwoAnswerLeavesOnTheMenu) {
  // 61 letters, then ten full blocks (code page 437 byte 219) from x = 492 on, which the
  // trace shows as a black bar beside the panel.
  const std::string long_answer =
      "none, and this answer runs on past the right edge of the pane" + std::string(10, '\xDB');
  dev.keys("d");
  test::type_answers(dev, kUniversal);
  test::type_answers(dev, test::numbered("p", 8));
  test::type_answers(dev, {"no", "no", "", "", long_answer});
  test::type_answers(dev, test::numbered("q", 10));
  dev.wait(1000);  // past the button's 250 ms pause: the menu again, every button raised
  capture();
  run();
  EXPECT_EQ(shot[14 * kScreenWidthPx + 265], 15) << "the menu is not back";
  EXPECT_EQ(shot[88 * kScreenWidthPx + 560], 0) << "no trace beside the panel";
  EXPECT_TRUE(test::matches_golden(
      shot, "page2_trace",
      "The menu after a distribution-site application whose last answer on page 2 is 71\n"
      "characters long, the last ten full blocks: its end beyond the panel (x >= 495, rows\n"
      "84-91) stays on the screen as a black bar over the sky;\n"
      "the title picture in the folder, the menu's D key, every other answer short."));
}

}  // namespace
}  // namespace nixor
