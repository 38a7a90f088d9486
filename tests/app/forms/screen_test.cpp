// What the forms leave on the screen: the panel with its prompts and answers, the blank and
// the copy-back, the traces that page 2 of the distribution site leaves.
#include <array>

#include "app/forms/forms_fixture.h"
#include "kit/font.h"

namespace nixor::test {
namespace {

using Frame = std::array<uint8_t, kScreenPixels>;

uint8_t at(const Frame& f, int x, int y) { return f[static_cast<std::size_t>(y) * 640 + x]; }

// Every pixel of the rectangle (x1, y1)-(x2, y2) has colour c.
::testing::AssertionResult all_of(const Frame& f, int x1, int y1, int x2, int y2, int c) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if (at(f, x, y) != c) {
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is " << int(at(f, x, y)) << ", not " << c;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

using Answers = std::vector<std::string>;

// Whether pixel (x, y) is a glyph pixel of the 8 x 8 text `text` drawn from (x0, y0).
bool glyph_pixel(std::string_view text, int x0, int y0, int x, int y) {
  if (y < y0 || y >= y0 + 8 || x < x0 || x >= x0 + 8 * static_cast<int>(text.size())) return false;
  const uint8_t ch = static_cast<uint8_t>(text[static_cast<std::size_t>((x - x0) / 8)]);
  return (kFont8x8[ch * 8 + (y - y0)] & (0x80 >> ((x - x0) % 8))) != 0;
}

// The rectangle shows `text` drawn from (x0, y0) in colour fg over colour bg.
::testing::AssertionResult shows_text(const Frame& f, int x1, int y1, int x2, int y2,
                                      std::string_view text, int x0, int y0, int fg, int bg) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      const int want = glyph_pixel(text, x0, y0, x, y) ? fg : bg;
      if (at(f, x, y) != want) {
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is " << int(at(f, x, y)) << ", not " << want;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

class FormsScreenTest : public FormsTest {
 protected:
  // The frame as the applicant sees it at this point of the script.
  void snapshot(Frame& into) {
    dev.then([&into](HeadlessDevice& d) { into = d.frame(); });
  }
  Frame now() const {
    Frame f;
    std::copy(kit.gfx.pixels(), kit.gfx.pixels() + kScreenPixels, f.begin());
    return f;
  }
};

// The panel with the first prompt and a two-letter answer, pixel by pixel from the rules of
// a raised bevel of four rings (white top and left, dark grey bottom and right, the top-right
// and bottom-left corners white) around a light grey face, with black 8 x 8 text at (4, 12)
// and (4, 20); beside it the menu screen stands as it was, put back after the mode switches.
TEST_F(FormsScreenTest, PromptAndAnswerStandOnTheirRowsOfThePanel) {
  p->s.universal_section_flag = 1;
  const Frame menu = now();
  Frame mid{};
  dev.keys("Ab");
  snapshot(mid);
  type_answers(dev, {"", "", "", "", ""});
  run(2);

  constexpr int kX2 = 494, kY2 = 299, kWhite = 15, kDarkGrey = 8, kLightGrey = 7;
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(all_of(mid, i, i, i, kY2 - i, kWhite)) << "left edge of ring " << i;
    EXPECT_TRUE(all_of(mid, i, i, kX2 - i, i, kWhite)) << "top edge of ring " << i;
    EXPECT_TRUE(all_of(mid, kX2 - i, i + 1, kX2 - i, kY2 - i, kDarkGrey)) << "right edge of ring " << i;
    EXPECT_TRUE(all_of(mid, i + 1, kY2 - i, kX2 - i, kY2 - i, kDarkGrey)) << "bottom edge of ring " << i;
  }
  const std::string_view prompt = "How Many Years have you been making Ansis : ";
  // The face: the prompt's row, the answer's row, and light grey everywhere else.
  EXPECT_TRUE(all_of(mid, 4, 4, kX2 - 4, 11, kLightGrey));
  EXPECT_TRUE(shows_text(mid, 4, 12, kX2 - 4, 19, prompt, 4, 12, 0, kLightGrey));
  EXPECT_TRUE(shows_text(mid, 4, 20, kX2 - 4, 27, "Ab", 4, 20, 0, kLightGrey));
  EXPECT_TRUE(all_of(mid, 4, 28, kX2 - 4, kY2 - 4, kLightGrey));
  for (int y = 0; y < 350; ++y) {
    for (int x = y <= kY2 ? kX2 + 1 : 0; x < 640; ++x) {
      ASSERT_EQ(at(mid, x, y), at(menu, x, y)) << "beside the panel at (" << x << ", " << y << ")";
    }
  }
}

TEST_F(FormsScreenTest, TheEightiethCharacterIsClippedAtTheScreenEdge) {
  p->s.universal_section_flag = 1;
  Frame mid{};
  const std::string answer(80, '\xDB');
  dev.keys(answer);
  snapshot(mid);
  type_answers(dev, {"", "", "", "", ""});
  run(2);
  EXPECT_TRUE(shows_text(mid, 495, 20, 639, 27, answer, 4, 20, 0, 0));
  EXPECT_TRUE(shows_text(mid, 4, 20, 490, 27, answer, 4, 20, 0, 7));
  // Nothing of the cut-off columns 640 to 643 reappears at the left edge.
  EXPECT_TRUE(all_of(mid, 0, 20, 3, 27, 15));
}

TEST_F(FormsScreenTest, TheScreenComesBackWithRows320To349Black) {
  kit.gfx.clear_page(5, 0);
  Frame mid{};
  type_answers(dev, numbered("u", 11));
  dev.keys(std::string(80, '\xDB'));
  snapshot(mid);
  type_answers(dev, {"", "", "", "", ""});
  run(2);
  ASSERT_FALSE(quit_);
  // While the form is up: the blank left rows 320 to 349 black, the rest of the saved area
  // stands beside and below the panel.
  EXPECT_TRUE(all_of(mid, 0, 320, 639, 349, 0));
  EXPECT_TRUE(all_of(mid, 640 - 1, 0, 639, 19, 5));
  EXPECT_TRUE(all_of(mid, 0, 300, 639, 319, 5));
  const Frame after = now();
  EXPECT_TRUE(all_of(after, 0, 0, 639, 319, 5));
  EXPECT_TRUE(all_of(after, 0, 320, 639, 349, 0));
}

// Page 2 puts back only the panel rectangle, so the end of a long answer of its own stays
// beside it, is saved by page 3 with the rest of the screen, and so outlives the
// application; long answers of pages 1 and 3 leave nothing.
TEST_F(FormsScreenTest, OnlyPageTwoOfTheDistributionSiteLeavesATraceBesideThePanel) {
  kit.gfx.clear_page(1, 0);
  p->s.universal_section_flag = 1;
  const std::string long_answer(70, '\xDB');  // cells x = 4 to 563
  type_answers(dev, {"", "", long_answer, "", "", "", "", ""});  // page 1, row 52
  type_answers(dev, {"", long_answer, "", "", ""});               // page 2, row 36
  type_answers(dev, {"", "", "", long_answer, "", "", "", "", "", ""});  // page 3, row 68
  run(5);
  ASSERT_FALSE(quit_);
  const Frame after = now();
  EXPECT_TRUE(shows_text(after, 495, 36, 563, 43, long_answer, 4, 36, 0, 1));
  EXPECT_TRUE(all_of(after, 564, 36, 639, 43, 1));
  EXPECT_TRUE(all_of(after, 0, 0, 494, 319, 1));
  EXPECT_TRUE(all_of(after, 495, 0, 639, 35, 1));
  EXPECT_TRUE(all_of(after, 495, 44, 639, 319, 1));
}

TEST_F(FormsScreenTest, TalentFormsLeaveNoTraceOfLongAnswers) {
  kit.gfx.clear_page(1, 0);
  p->s.universal_section_flag = 1;
  type_answers(dev, Answers(5, std::string(80, '\xDB')));
  run(0);
  ASSERT_FALSE(quit_);
  EXPECT_TRUE(all_of(now(), 0, 0, 639, 319, 1));
}

// The courier's heading prompt ends in a line-feed byte, drawn as glyph 10 in the cell
// right after the colon.
TEST_F(FormsScreenTest, TheCourierHeadingShowsTheLineFeedGlyphAtX284) {
  p->s.universal_section_flag = 1;
  Frame mid{};
  type_answers(dev, {"1"});
  snapshot(mid);
  type_answers(dev, Answers(11, ""));
  run(3);
  ASSERT_FALSE(quit_);
  for (int r = 0; r < 8; ++r) {
    const uint8_t lf = kFont8x8[10 * 8 + r], colon = kFont8x8[':' * 8 + r];
    for (int c = 0; c < 8; ++c) {
      EXPECT_EQ(at(mid, 284 + c, 28 + r), (lf & (0x80 >> c)) ? 0 : 7) << c << "," << r;
      EXPECT_EQ(at(mid, 276 + c, 28 + r), (colon & (0x80 >> c)) ? 0 : 7) << c << "," << r;
    }
  }
  // The heading has no answer row: board 1's prompt follows at y = 36.
  EXPECT_TRUE(all_of(mid, 292, 28, 490, 35, 7));
  EXPECT_FALSE(all_of(mid, 4, 36, 11, 43, 7));
}

// When the nested universal form ends, its copy-back shows the outer form's panel as it
// was drawn: empty, with only the outer form's first prompt, now drawn, on its first row.
TEST_F(FormsScreenTest, TheNestedUniversalFormLeavesTheOuterPanelEmptyAndReady) {
  const Frame menu = now();
  Frame universal_mid{}, outer_first{};
  type_answers(dev, numbered("answer", 10));
  dev.keys("last");
  snapshot(universal_mid);
  dev.key(13);
  snapshot(outer_first);
  type_answers(dev, Answers(5, ""));
  run(2);
  ASSERT_FALSE(quit_);
  EXPECT_FALSE(all_of(universal_mid, 4, 172, 490, 187, 7));  // the universal's 11th question
  EXPECT_TRUE(all_of(outer_first, 4, 20, 490, 295, 7));
  EXPECT_FALSE(all_of(outer_first, 4, 12, 355, 19, 7));
  EXPECT_TRUE(all_of(outer_first, 356, 12, 490, 19, 7));  // 44 prompt characters end at 355
  // Beside the panel the menu screen as it was.
  for (int y = 0; y < kScreenHeightPx; ++y)
    for (int x = 495; x < kScreenWidthPx; ++x) ASSERT_EQ(at(outer_first, x, y), at(menu, x, y)) << x << "," << y;
}

// With a mouse the pointer is off the screen while a panel is up, through the nested
// universal form too (hidden twice, shown twice), and back on the menu afterwards.
TEST_F(FormsScreenTest, ThePointerIsHiddenWhileAPanelIsUp) {
  dev.mouse_available = true;
  ASSERT_EQ(kit.mouse.mouse_init(), Status::ok);
  kit.mouse.show_pointer();
  p->s.mouse_present_flag = 1;
  std::vector<bool> shown;
  auto look = [&shown](HeadlessDevice& d) { shown.push_back(d.pointer().has_value()); };
  dev.keys("u").then(look);
  type_answers(dev, {""});
  type_answers(dev, Answers(10, ""));
  dev.keys("a").then(look);
  type_answers(dev, {""});
  type_answers(dev, Answers(4, ""));
  run(2);
  ASSERT_FALSE(quit_);
  EXPECT_EQ(shown, (std::vector<bool>{false, false}));
  EXPECT_NE(kit.mouse.image(), nullptr);
}

}  // namespace
}  // namespace nixor::test
