// The whole program on the headless backend, from the menu's hot keys to NIXOR.APP and the
// exit report.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "app/shell/startup.h"
#include "support/app_texts.h"
#include "support/files.h"
#include "support/posix/process.h"
#include "support/program.h"

namespace nixor::test {
namespace {

using Answers = std::vector<std::string>;

// Keys that wait when the input loop starts are discarded by it, so every script starts
// a moment after the menu is up.
constexpr uint32_t kMenuUpMs = 100;

class FormsMenuTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    dev.wait(kMenuUpMs);
  }
  HeadlessDevice dev;
};

TEST_F(FormsMenuTest, ArtistThenCoderChosenByHotKeys) {
  const Answers uni = numbered("u", 11), artist = numbered("a", 5), coder = numbered("c", 5);
  dev.keys("A");
  type_answers(dev, uni);
  type_answers(dev, artist);
  // During the artist button's pause (a hot key typed ahead waits in the keyboard buffer);
  // the answers come after it, as no more than 15 keys fit the buffer.
  dev.keys("o").wait(300);
  type_answers(dev, coder);
  dev.keys("q");
  const RunResult r = run_headless(dev);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, crlf(21) + kCreditLines);
  EXPECT_EQ(read_file("NIXOR.APP"),
            universal_section(uni) + banner("ARTIST APPLICATION") +
                answer_lines(kArtistLabels, artist) + banner("CODER APPLICATION") +
                answer_lines(kCoderLabels, coder));
}

// NIXOR.APP that cannot be written: the forms stop, and the exit report names the reason
// after the credit lines, with status 1, in place of the result word's message.
TEST_F(FormsMenuTest, AnUnwritableFileIsReportedAtExit) {
  struct Case {
    const char* name;
    void (*make)();
    const char* reason;
  };
  const Case cases[] = {
      {"directory", [] { std::filesystem::create_directory("NIXOR.APP"); }, "Is a directory"},
      {"full device", [] { ASSERT_EQ(symlink("/dev/full", "NIXOR.APP"), 0); },
       "No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove("NIXOR.APP");
    c.make();
    HeadlessDevice d;
    d.wait(kMenuUpMs).keys("a");
    type_answers(d, numbered("a", 16));
    d.keys("q");
    const RunResult r = run_headless(d);
    EXPECT_EQ(r.status, 1);
    // The form never started, so its answers fell on the menu, which beeps at them.
    EXPECT_TRUE(r.out.ends_with(std::string(kCreditLines) + "Error: cannot write NIXOR.APP: " +
                                c.reason + " ..."))
        << r.out;
    EXPECT_EQ(r.out.find("\r\n"), std::string::npos);
  }
}

TEST_F(FormsMenuTest, AReadOnlyFileIsReportedAndKept) {
  const std::string earlier = "earlier application\r\n";
  write_file("NIXOR.APP", earlier);
  chmod("NIXOR.APP", 0444);
  chmod(".", 0755);
  const int child = in_child([this] {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 2;
    dev.keys("a");
    type_answers(dev, numbered("a", 16));
    dev.keys("q");
    const RunResult r = run_headless(dev);
    const std::string want =
        std::string(kCreditLines) + "Error: cannot write NIXOR.APP: Permission denied ...";
    return r.status == 1 && r.out.ends_with(want) ? 0 : 3;
  });
  EXPECT_EQ(child, 0);
  EXPECT_EQ(read_file("NIXOR.APP"), earlier);
}

// A failure is remembered for the exit report even when a later form could write again.
TEST_F(FormsMenuTest, AFailureIsStillReportedAfterALaterFormWrote) {
  std::filesystem::create_directory("NIXOR.APP");
  const Answers uni = numbered("u", 11), artist = numbered("a", 5);
  dev.keys("a").then([](HeadlessDevice&) { std::filesystem::remove("NIXOR.APP"); });
  // After the failed form's pause: keys typed ahead into it are thrown away.
  dev.wait(300).keys("a");
  type_answers(dev, uni);
  type_answers(dev, artist);
  dev.keys("q");
  const RunResult r = run_headless(dev);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, crlf(16) + kCreditLines + "Error: cannot write NIXOR.APP: Is a directory ...");
  EXPECT_EQ(read_file("NIXOR.APP"),
            universal_section(uni) + banner("ARTIST APPLICATION") +
                answer_lines(kArtistLabels, artist));
}

// The rest of an answer typed ahead into a form that NIXOR.APP refused ("v" among it, a hot
// key on the menu) is dropped with the form: it opens nothing. Keys typed after the form's
// pause are the menu's again.
TEST_F(FormsMenuTest, KeysTypedAheadIntoARefusedFormAreDropped) {
  std::filesystem::create_directory("NIXOR.APP");
  // Two stray keys: the second beep waits for the first, and the keys typed meanwhile wait
  // in the keyboard buffer, "a" and what was meant as its first answer.
  dev.keys("bb").keys("avZed\r");
  // The folder goes while the refused form's button pause runs: a VGA form opened by the
  // "v" after it would create the file.
  dev.wait(400).then([](HeadlessDevice&) { std::filesystem::remove("NIXOR.APP"); });
  dev.wait(600).keys("q");
  const RunResult r = run_headless(dev);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, std::string(kCreditLines) + "Error: cannot write NIXOR.APP: Is a directory ...");
  EXPECT_FALSE(test::file_exists("NIXOR.APP")) << "a key typed ahead opened a form";
  EXPECT_TRUE(dev.script_done());
}

}  // namespace
}  // namespace nixor::test
