// The real program started as the desktop menu starts it (--dir), in a real X window, where
// the user's folders cannot all hold NIXOR.APP. There nobody reads standard error or the exit
// status, so the program must never end before its window: it falls back from the documents
// folder to $HOME/NIXOR and to the account's home, and where none can be used it still shows
// its menu, refuses each form with the beep and says why at the end and in a desktop
// notification. The program runs as a user that file permissions hold (root writes
// anywhere): as "nobody" when the test runs as root.
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/shell/startup.h"
#include "support/app_texts.h"
#include "support/audio_bursts.h"
#include "support/files.h"
#include "support/posix/window_test.h"

namespace nixor {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

class UserFolderWindowTest : public test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    as_nobody_ = ::geteuid() == 0;
    const passwd* account = ::getpwuid(as_nobody_ ? kNobody : ::getuid());
    account_home_ = account != nullptr && account->pw_dir != nullptr ? account->pw_dir : "";
    // The program's user must reach the test's folder and write where it is meant to.
    fs::permissions(dir_, fs::perms(0755));
    for (const char* open : {"home", "out", "start"}) {
      fs::create_directory(dir_ + "/" + open);
      fs::permissions(dir_ + "/" + open, fs::perms(0777));
    }
    for (const char* locked : {"locked-documents", "locked-home"}) {
      fs::create_directory(dir_ + "/" + locked);
      fs::permissions(dir_ + "/" + locked, fs::perms(0555));
    }
    // notify-send's stand-in: writes the arguments it was given, one a line.
    fs::create_directory(dir_ + "/bin");
    test::write_file(dir_ + "/bin/notify-send",
                     "#!/bin/sh\nfor a; do printf '%s\\n' \"$a\"; done > \"$NIXOR_TEST_NOTICE\"\n");
    fs::permissions(dir_ + "/bin/notify-send", fs::perms(0755));
  }

  // The program as the desktop entry starts it, with sound into a file; `home` is HOME ("-"
  // unset, "" set and empty), `documents` XDG_DOCUMENTS_DIR ("" unset).
  std::unique_ptr<test::Process> start_from_menu(const std::string& home,
                                                 const std::string& documents) {
    std::vector<std::string> argv;
    if (as_nobody_) {
      argv = {"/usr/bin/setpriv", "--reuid=" + std::to_string(kNobody),
              "--regid=" + std::to_string(kNobody), "--clear-groups"};
    }
    // The test's process starter takes an empty value as "unset"; env(1) sets it empty.
    if (home.empty()) argv.insert(argv.end(), {"/usr/bin/env", "HOME="});
    argv.insert(argv.end(), {NIXOR_BINARY, "--dir", "--scale=1", "--square-pixels"});
    return std::make_unique<test::Process>(
        argv, dir_ + "/start",
        env({{"HOME", home == "-" ? "" : home},
             {"XDG_DOCUMENTS_DIR", documents},
             {"XDG_CONFIG_HOME", dir_ + "/no-config"},
             {"XDG_RUNTIME_DIR", ""},
             {"PATH", dir_ + "/bin:/usr/bin:/bin"},
             {"NIXOR_TEST_NOTICE", dir_ + "/out/notice"},
             {"SDL_AUDIODRIVER", "disk"},
             {"SDL_DISKAUDIOFILE", dir_ + "/out/audio.raw"}}));
  }
  bool panel_shown() {
    test::Screenshot s;
    return test::screenshot(xvfb.display(), win_, s) && s.width == 640 &&
           test::ega_index(s.at(490, 1)) == 15 && test::ega_index(s.at(494, 150)) == 8;
  }
  std::size_t beeps() const {
    const std::string bytes = test::read_file(dir_ + "/out/audio.raw");
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return test::find_bursts(samples, 960).size();
  }

  bool as_nobody_ = false;
  std::string account_home_;
};

// Each of these once ended the program at once with status 2 and a line on a standard error
// that nobody sees from the desktop menu: no window at all.
TEST_F(UserFolderWindowTest, WithNoUsableFolderTheWindowOpensEachFormIsRefusedAndTheReasonShows) {
  struct stat st {};
  if (account_home_.empty() || ::stat(account_home_.c_str(), &st) == 0) {
    GTEST_SKIP() << "the account's home (" << account_home_
                 << ") exists: only root can run the program as an account without one";
  }
  const std::string d = dir_;
  const std::string account = account_home_ + "/NIXOR: No such file or directory";
  struct Case {
    std::string what, home, documents, reason;
  };
  const Case cases[] = {
      {"documents and HOME unwritable", d + "/locked-home", d + "/locked-documents",
       d + "/locked-documents/NIXOR: Permission denied; " + d +
           "/locked-home/NIXOR: Permission denied; " + account},
      {"documents the root folder, HOME unwritable", d + "/locked-home", "/",
       "the documents folder is the root folder; " + d + "/locked-home/NIXOR: Permission denied; " +
           account},
      {"HOME unwritable", d + "/locked-home", "", d + "/locked-home/NIXOR: Permission denied; " + account},
      {"HOME missing", d + "/no-home", "", d + "/no-home/NIXOR: No such file or directory; " + account},
      {"HOME unset", "-", "", "HOME is not set; " + account},
      {"HOME empty", "", "", "HOME is empty; " + account},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dir_ + "/out/notice");
    const std::string reason = "no folder to keep it in: " + c.reason;
    auto prog = start_from_menu(c.home, c.documents);
    ASSERT_TRUE(menu_ready(*prog)) << prog->err();
    type("a");
    test::sleep_ms(600);
    EXPECT_FALSE(panel_shown()) << "the form was not refused";
    type("q");
    EXPECT_EQ(prog->wait(20000), 1) << prog->err();
    EXPECT_EQ(prog->out(),
              std::string(kCreditLines) + "Error: cannot write NIXOR.APP: " + reason + " ...");
    EXPECT_EQ(beeps(), 1u) << "the refused form's beep";
    EXPECT_EQ(test::read_file(dir_ + "/out/notice"),
              "--app-name=NIXOR Application\n--icon=io.github.nixorapp.NIXORApp\n--\n"
              "NIXOR Application\nYour answers cannot be saved: " + reason + "\n");
    EXPECT_TRUE(fs::is_empty(dir_ + "/start")) << "nothing is written where it was started";
  }
}

// A documents folder that cannot be used hands on to $HOME/NIXOR, where the answers go as
// usual, without a word.
TEST_F(UserFolderWindowTest, AnUnusableDocumentsFolderHandsOnToTheHomeFolder) {
  for (const std::string& documents : {dir_ + "/locked-documents", std::string("/")}) {
    SCOPED_TRACE(documents);
    fs::remove_all(dir_ + "/home/NIXOR");
    fs::remove(dir_ + "/out/notice");
    auto prog = start_from_menu(dir_ + "/home", documents);
    ASSERT_TRUE(menu_ready(*prog)) << prog->err();
    type("a");
    EXPECT_TRUE(test::eventually([&] { return panel_shown(); }, 5000));
    answer("Zed");
    const std::string expected = test::heading_block() + test::line("Handle : Zed");
    EXPECT_TRUE(test::eventually(
        [&] { return test::read_file(dir_ + "/home/NIXOR/NIXOR.APP") == expected; }, 10000))
        << test::read_file(dir_ + "/home/NIXOR/NIXOR.APP");
    prog->signal(SIGTERM);
    EXPECT_EQ(prog->wait(10000), 0) << prog->err();
    EXPECT_EQ(prog->out(), "\r\n" + test::closing_lines(dir_ + "/home/NIXOR"));
    EXPECT_FALSE(fs::exists(dir_ + "/out/notice"));
  }
}

}  // namespace
}  // namespace nixor
