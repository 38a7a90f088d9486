// Forms that cannot start or cannot go on: a buffer that cannot be made, and NIXOR.APP
// refusing to be opened or written.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>

#include "app/forms/forms_fixture.h"
#include "host/process_setup.h"
#include "support/posix/process.h"

namespace nixor::test {
namespace {

using Answers = std::vector<std::string>;

class FormsFailureTest : public FormsTest {
 protected:
  std::vector<uint8_t> frame_now() const {
    return {kit.gfx.pixels(), kit.gfx.pixels() + kScreenPixels};
  }
};

TEST_F(FormsFailureTest, WithoutABufferTheFormShowsAndWritesNothing) {
  kit.gfx.clear_page(3, 0);
  const auto before = frame_now();
  dev.fail_allocation(1);
  type_answers(dev, numbered("a", 16));
  run(2);
  EXPECT_EQ(frame_now(), before);
  EXPECT_FALSE(std::filesystem::exists("NIXOR.APP"));
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(dev.script_done());  // not one key was read
  EXPECT_EQ(p->s.result_word, 0);   // restoring the drawing state overwrote the failure
  EXPECT_EQ(beeps(), 1);
  EXPECT_TRUE(p->s.app_file_error.empty());
}

// The universal form's buffer fails inside the artist form: the artist section stands
// alone, the flag stays clear, and the next application tries the universal form again.
TEST_F(FormsFailureTest, AFailedUniversalFormIsTriedAgainByTheNextApplication) {
  dev.fail_allocation(2);
  const Answers a1 = numbered("a", 5), uni = numbered("u", 11), a2 = numbered("b", 5);
  type_answers(dev, a1);
  run(2);
  EXPECT_EQ(p->s.universal_section_flag, 0);
  EXPECT_EQ(beeps(), 1);
  type_answers(dev, uni);
  type_answers(dev, a2);
  run(2);
  ASSERT_FALSE(quit_);
  EXPECT_EQ(p->s.universal_section_flag, 1);
  EXPECT_EQ(app_file(), banner("ARTIST APPLICATION") + answer_lines(kArtistLabels, a1) +
                            universal_section(uni) + banner("ARTIST APPLICATION") +
                            answer_lines(kArtistLabels, a2));
}

TEST_F(FormsFailureTest, ADistributionSitePageWithoutABufferIsSkippedAlone) {
  dev.fail_allocation(3);  // page 1, the universal form, then page 2
  const Answers uni = numbered("u", 11), p1 = numbered("one", 8), p3 = numbered("three", 10);
  type_answers(dev, uni);
  type_answers(dev, p1);
  type_answers(dev, p3);
  run(5);
  ASSERT_FALSE(quit_);
  EXPECT_EQ(app_file(), universal_section(uni) + banner("DIST SITE APPLICATION") +
                            answer_lines(kDistPage1Labels, p1) +
                            answer_lines(kDistPage3Labels, p3));
}

// NIXOR.APP cannot be opened: the form does not start at all, and the reason is kept for
// the exit report.
TEST_F(FormsFailureTest, ADirectoryNamedNixorAppStopsTheFormBeforeItStarts) {
  std::filesystem::create_directory("NIXOR.APP");
  kit.gfx.clear_page(3, 0);
  const auto before = frame_now();
  type_answers(dev, numbered("a", 16));
  run(2);
  EXPECT_EQ(p->s.app_file_error, "Is a directory");
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(frame_now(), before);
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(dev.script_done());
  EXPECT_EQ(p->s.universal_section_flag, 0);
  EXPECT_TRUE(std::filesystem::is_empty("NIXOR.APP"));
}

TEST_F(FormsFailureTest, AReadOnlyFileIsLeftAsItIs) {
  const std::string earlier = "earlier application\r\n";
  write_file("NIXOR.APP", earlier);
  chmod("NIXOR.APP", 0444);
  chmod(".", 0755);
  const int code = in_child([&] {
    // Root writes to read-only files; the program's users are not root.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 2;
    type_answers(dev, numbered("a", 16));
    run(2);
    if (p->s.app_file_error != "Permission denied") return 3;
    return dev.script_done() ? 4 : 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(app_file(), earlier);
}

// A full disk at the first write: the universal form stops with its heading block, the
// outer form stops with it, and neither asks a question.
TEST_F(FormsFailureTest, AFullDeviceEndsTheFormAtOnce) {
  ASSERT_EQ(symlink("/dev/full", "NIXOR.APP"), 0);
  kit.gfx.clear_page(3, 0);
  const auto before = frame_now();
  type_answers(dev, numbered("a", 16));
  run(2);
  ASSERT_FALSE(quit_);
  EXPECT_EQ(p->s.app_file_error, "No space left on device");
  EXPECT_EQ(beeps(), 1);  // the universal form's; the artist form stops with it silently
  // Both panels removed; as after every form, the rows below the saved area are black.
  const auto after = frame_now();
  EXPECT_TRUE(std::equal(after.begin(), after.begin() + 640 * 320, before.begin()));
  EXPECT_TRUE(std::all_of(after.begin() + 640 * 320, after.end(), [](uint8_t c) { return c == 0; }));
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(dev.script_done());
  EXPECT_EQ(p->s.universal_section_flag, 0);
}

TEST_F(FormsFailureTest, ADistributionSiteStopsAtTheFirstPageThatCannotBeWritten) {
  ASSERT_EQ(symlink("/dev/full", "NIXOR.APP"), 0);
  p->s.universal_section_flag = 1;
  type_answers(dev, numbered("a", 23));
  run(5);
  EXPECT_EQ(p->s.app_file_error, "No space left on device");
  EXPECT_TRUE(out.empty());  // page 1's banner failed; pages 2 and 3 never asked
  EXPECT_EQ(beeps(), 1);
}

// The disk fills up in the middle of a form: the answers before stay, the answer that did
// not fit is not left half-written, and nothing more is asked.
TEST_F(FormsFailureTest, ADiskFullMidFormKeepsTheEarlierAnswersWhole) {
  const std::string earlier = "earlier application\r\n";
  write_file("NIXOR.APP", earlier);
  const std::string kept = earlier + banner("ARTIST APPLICATION") +
                           line("Years Making Ansis : a1") + line("Ansis Produced : a2") +
                           line("Amount of ansis producible in a month : a3");
  const int code = in_child([&] {
    prepare_process();  // as main() does: a size limit is an error, not a signal
    const rlimit limit{kept.size() + 5, kept.size() + 5};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    p->s.universal_section_flag = 1;
    type_answers(dev, {"a1", "a2", "a3", "a4 is too long to fit", "a5"});
    run(2);
    if (p->s.app_file_error != "File too large") return 3;
    if (out != "\r\n\r\n\r\n\r\n") return 4;  // a5 was never asked
    return dev.script_done() ? 5 : 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(app_file(), kept);
}

}  // namespace
}  // namespace nixor::test
