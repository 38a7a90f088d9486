// Whole NIXOR.APP files after scripted applications, compared byte for byte.
#include "app/forms/forms_fixture.h"

namespace nixor::test {
namespace {

using Answers = std::vector<std::string>;

TEST_F(FormsTest, ArtistThenCoderInOneRunWriteOneHeadingBlockAndOneUniversalSection) {
  const Answers uni = numbered("u", 11), artist = numbered("a", 5), coder = numbered("c", 5);
  type_answers(dev, uni);
  type_answers(dev, artist);
  type_answers(dev, coder);
  run(2);
  EXPECT_EQ(p->s.universal_section_flag, 1);
  run(4);
  ASSERT_FALSE(quit_);
  EXPECT_EQ(app_file(), universal_section(uni) + banner("ARTIST APPLICATION") +
                            answer_lines(kArtistLabels, artist) + banner("CODER APPLICATION") +
                            answer_lines(kCoderLabels, coder));
  // One "\r\n" on standard output per completed answer.
  EXPECT_EQ(out, crlf(21));
  EXPECT_EQ(p->s.result_word, 0);
  EXPECT_TRUE(p->s.app_file_error.empty());
  EXPECT_EQ(beeps(), 0);
}

TEST_F(FormsTest, ASecondRunAppendsASecondHeadingBlock) {
  const Answers uni = numbered("u", 11), vga = numbered("v", 5);
  const Answers uni2 = numbered("U", 11), composer = numbered("m", 5);
  type_answers(dev, uni);
  type_answers(dev, vga);
  run(0);
  start_program();
  type_answers(dev, uni2);
  type_answers(dev, composer);
  run(1);
  ASSERT_FALSE(quit_);
  EXPECT_EQ(app_file(), universal_section(uni) + banner("VGA APPLICATION") +
                            answer_lines(kVgaLabels, vga) + universal_section(uni2) +
                            banner("COMPOSER APPLICATION") +
                            answer_lines(kComposerLabels, composer));
}

TEST_F(FormsTest, CourierBoardsBecomeOneLineEachWhateverTheirParts) {
  const Answers uni = numbered("u", 11);
  type_answers(dev, uni);
  type_answers(dev, {"3 years", "Abc", "555-1234", "x", "", "", "", "B3", "", "n3", "40", "yes"});
  run(3);
  ASSERT_FALSE(quit_);
  EXPECT_EQ(app_file(), universal_section(uni) + banner("COURIER APPLICATION") +
                            line("Years Couriering : 3 years") +
                            line("Three of the best boards you call :") +
                            line("Name              Number          NUP") +
                            line("BOARD [1] : Abc 555-1234 x") + line("BOARD [2] :   ") +
                            line("BOARD [3] : B3  n3") +
                            line("Boards can route in a month : 40") +
                            line("Can upload 500k Packs LD : yes"));
}

TEST_F(FormsTest, DistributionSiteWritesOneBannerThenItsThreePages) {
  const Answers uni = numbered("u", 11), p1 = numbered("one", 8), p2 = numbered("two", 5),
                p3 = numbered("three", 10);
  type_answers(dev, uni);
  type_answers(dev, p1);
  type_answers(dev, p2);
  type_answers(dev, p3);
  run(5);
  ASSERT_FALSE(quit_);
  EXPECT_EQ(app_file(), universal_section(uni) + banner("DIST SITE APPLICATION") +
                            answer_lines(kDistPage1Labels, p1) +
                            answer_lines(kDistPage2Labels, p2) +
                            answer_lines(kDistPage3Labels, p3));
}

TEST_F(FormsTest, EmptyAnswersLeaveTheLabelsAlone) {
  type_answers(dev, Answers(16, ""));
  run(1);
  ASSERT_FALSE(quit_);
  EXPECT_EQ(app_file(), universal_section(Answers(11, "")) + banner("COMPOSER APPLICATION") +
                            answer_lines(kComposerLabels, Answers(5, "")));
}

TEST_F(FormsTest, AnswersStopAtTheirMaximumLength) {
  const std::string a30(30, 'h'), a90(90, 'q');
  Answers typed = {a30, a90};  // handle (25), first name (80)
  for (int i = 2; i < 11; ++i) typed.push_back("");
  typed.push_back("");  // years couriering
  typed.push_back(std::string(25, 'b'));  // board name (20)
  typed.push_back(std::string(20, '5'));  // phone (13)
  typed.push_back(std::string(20, 'n'));  // NUP (15)
  for (int i = 0; i < 8; ++i) typed.push_back("");
  type_answers(dev, typed);
  run(3);
  ASSERT_FALSE(quit_);
  Answers uni = {std::string(25, 'h'), std::string(80, 'q')};
  for (int i = 2; i < 11; ++i) uni.push_back("");
  EXPECT_EQ(app_file(), universal_section(uni) + banner("COURIER APPLICATION") +
                            line("Years Couriering : ") +
                            line("Three of the best boards you call :") +
                            line("Name              Number          NUP") +
                            line("BOARD [1] : " + std::string(20, 'b') + " " +
                                 std::string(13, '5') + " " + std::string(15, 'n')) +
                            line("BOARD [2] :   ") + line("BOARD [3] :   ") +
                            line("Boards can route in a month : ") +
                            line("Can upload 500k Packs LD : "));
}

TEST_F(FormsTest, BytesAbove127AreWrittenAsTyped) {
  std::string high;
  for (int b = 127; b <= 255; ++b) high.push_back(static_cast<char>(b));
  // The 129 bytes 127 to 255: the first answer takes 80 of them, the second the other 49.
  p->s.universal_section_flag = 1;
  Answers typed = {high.substr(0, 80), high.substr(80), "", "", ""};
  type_answers(dev, typed);
  run(2);
  ASSERT_FALSE(quit_);
  EXPECT_EQ(app_file(), banner("ARTIST APPLICATION") + answer_lines(kArtistLabels, typed));
}

// The line editor's keys: Backspace, the limit, extended keys, ignored control bytes,
// Ctrl+N, each case one answer of the artist form.
TEST_F(FormsTest, LineEditorKeys) {
  p->s.universal_section_flag = 1;
  // 1: typing, two Backspaces and more typing; Backspace on an empty answer does nothing.
  dev.key(8).keys("abcd").key(8).key(8).keys("XY").key(13);
  // 2: Escape, Tab, Ctrl+C and other control bytes are ignored; Ctrl+N ends the answer.
  dev.key(27).keys("a").key(9).key(3).key(1).key(31).keys("b").key(14);
  // 3: an extended key is its leading 0 (ignored) and its scan code as a character: Up "H",
  // Left "K", Delete "S", F1 ";"; F10's scan code 68 is "D". Scan codes below 32 (Esc's
  // 1) are ignored like the leading 0.
  dev.extended(72).extended(75).extended(83).extended(59).extended(68).extended(1).key(13);
  // 4: at the limit (80) further characters are dropped; Backspace frees the last cell.
  dev.keys(std::string(80, 'm')).keys("zz").key(8).keys("!").key(13);
  // 5: Enter alone.
  dev.key(13);
  run(2);
  ASSERT_FALSE(quit_);
  EXPECT_EQ(app_file(), banner("ARTIST APPLICATION") +
                            answer_lines(kArtistLabels, {"abXY", "ab", "HKS;D",
                                                         std::string(79, 'm') + "!", ""}));
}

TEST_F(FormsTest, AnExistingFileIsKeptWholeEvenAfterAnEndOfFileByte) {
  const std::string old = std::string("old application\r\n") + '\x1a';
  write_file("NIXOR.APP", old);
  p->s.universal_section_flag = 1;
  type_answers(dev, numbered("a", 5));
  run(2);
  EXPECT_EQ(app_file(), old + banner("ARTIST APPLICATION") +
                            answer_lines(kArtistLabels, numbered("a", 5)));
}

TEST_F(FormsTest, AMissingFileIsCreatedWithTheUsualPermissions) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows files have no POSIX permission bits";
#endif
  const mode_t old_mask = umask(022);
  p->s.universal_section_flag = 1;
  type_answers(dev, numbered("a", 5));
  run(2);
  umask(old_mask);
  namespace fs = std::filesystem;
  ASSERT_TRUE(fs::is_regular_file("NIXOR.APP"));
  EXPECT_EQ(fs::status("NIXOR.APP").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);
}

// A window close inside a form: the completed answers are in the file, the one being typed
// is not, and the file is closed (nothing is left open in this process).
TEST_F(FormsTest, AWindowCloseMidFormKeepsTheCompletedAnswers) {
  p->s.universal_section_flag = 1;
  type_answers(dev, {"a1", "a2", "a3"});
  dev.keys("half typed").close();
  run(2);
  EXPECT_TRUE(quit_);
  EXPECT_EQ(app_file(), banner("ARTIST APPLICATION") + line("Years Making Ansis : a1") +
                            line("Ansis Produced : a2") +
                            line("Amount of ansis producible in a month : a3"));
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    EXPECT_NE(std::filesystem::read_symlink(fd.path(), ec).filename(), "NIXOR.APP");
  }
}

}  // namespace
}  // namespace nixor::test
