// Where the program works when started from the desktop menu (--dir without a path), and
// where it finds its installed title picture.
#include "host/folders.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/files.h"
#include "support/posix/process.h"
#include "support/temp_dir.h"

namespace nixor {
namespace {

namespace fs = std::filesystem;

// The variables enter_user_folder() reads, set for one test and put back afterwards.
class UserFolderTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    // The base class goes first: home_ and account_ are both built from its dir_.
    TempDirTest::SetUp();
    for (const char* name : kNames) {
      const char* v = std::getenv(name);
      // nullopt keeps "was not set" apart from "was set to an empty text", so that TearDown can
      // bring back either state.
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
      ::unsetenv(name);
    }
    home_ = dir_ + "/home";
    // Only a path at this point: a test that wants the account's home to be usable has to create
    // it.
    account_ = dir_ + "/account";
    fs::create_directories(home_);
    ::setenv("HOME", home_.c_str(), 1);
  }
  void TearDown() override {
    // The environment belongs to the whole process, so a HOME left pointing into this test's
    // folder would reach the tests that run after it.
    for (auto& [name, value] : saved_) {
      if (value) ::setenv(name, value->c_str(), 1);
      else ::unsetenv(name);
    }
    TempDirTest::TearDown();
  }
  void user_dirs(const std::string& config_home, const std::string& text) {
    fs::create_directories(config_home);
    test::write_file(config_home + "/user-dirs.dirs", text);
  }
  static constexpr const char* kNames[] = {"HOME", "XDG_DOCUMENTS_DIR", "XDG_CONFIG_HOME"};
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
  std::string home_, account_;
};

TEST_F(UserFolderTest, FollowsTheDocumentsFolderWhereverItIsNamedAndFallsBackToHome) {
  struct Case {
    const char* what;
    // A leading "@" stands for home_, whose path is known only at run time: "@/Docs" becomes home_
    // + "/Docs", while "Docs" and "/" go in as written.
    const char* env_documents;  // XDG_DOCUMENTS_DIR, "" for unset
    const char* user_dirs;      // ~/.config/user-dirs.dirs, "" for none
    bool make_documents;        // whether home/Docs exists
    const char* expected;       // relative to home
  };
  const Case cases[] = {
      {"no documents folder at all", "", "", false, "NIXOR"},
      {"from user-dirs.dirs, $HOME form", "", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", true,
       "Docs/NIXOR"},
      {"from user-dirs.dirs, after comments and other folders", "",
       "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
       "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n",
       true, "Docs/NIXOR"},
      {"user-dirs.dirs names a folder that does not exist", "",
       "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", false, "NIXOR"},
      {"documents disabled: set to the home folder itself", "", "XDG_DOCUMENTS_DIR=\"$HOME\"\n",
       false, "NIXOR"},
      {"an unquoted or relative value is ignored", "",
       "XDG_DOCUMENTS_DIR=$HOME/Docs\nXDG_DOCUMENTS_DIR=\"Docs\"\n", true, "NIXOR"},
      {"the environment wins over the file", "@/Docs", "XDG_DOCUMENTS_DIR=\"$HOME/Other\"\n",
       true, "Docs/NIXOR"},
      {"a relative value in the environment is ignored", "Docs", "", true, "NIXOR"},
      {"the root folder as documents folder is no user's own", "/", "", false, "NIXOR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before left the process inside a folder under home_, which is removed next; in a
    // removed directory current_path() would fail.
    fs::current_path(dir_);
    // Starting from an empty home takes away the earlier case's Docs, .config and NIXOR, so the
    // mode checked below is that of a folder made just now.
    fs::remove_all(home_);
    fs::create_directories(home_);
    if (c.make_documents) fs::create_directories(home_ + "/Docs");
    if (*c.user_dirs) user_dirs(home_ + "/.config", c.user_dirs);
    std::string env = c.env_documents;
    if (!env.empty() && env[0] == '@') env = home_ + env.substr(1);
    // Unset explicitly, so that a case does not inherit the value of the one before it, whatever
    // their order in the table.
    if (env.empty()) ::unsetenv("XDG_DOCUMENTS_DIR");
    else ::setenv("XDG_DOCUMENTS_DIR", env.c_str(), 1);

    const Result<std::string> folder = enter_user_folder(account_);
    ASSERT_TRUE(folder) << folder.error().text();
    EXPECT_EQ(*folder, home_ + "/" + c.expected);
    // current_path() gives the path with symbolic links resolved, so this equality also needs a
    // dir_ that has none in it.
    EXPECT_EQ(fs::current_path(), fs::path(*folder)) << "the folder is entered";
    struct stat st {};
    ASSERT_EQ(::stat(folder->c_str(), &st), 0) << "the folder is made on first use";
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask strips the file type and leaves the nine permission bits, so a single bit for group
    // or others fails the check.
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "answers are the owner's alone";
    // Counts only in the root folder case, where env_documents starts with '/'; for an unset
    // variable the first character is the terminating zero. It needs a machine that has no /NIXOR
    // to begin with.
    EXPECT_FALSE(fs::exists("/NIXOR") && c.env_documents[0] == '/');
  }
}

TEST_F(UserFolderTest, ReadsUserDirsFromXdgConfigHomeAndKeepsAnExistingFolderAsItIs) {
  fs::create_directories(home_ + "/Papers/NIXOR");
  // 0755 differs from the 0700 that a newly made folder gets, so the last check can tell whether
  // the existing folder's mode was changed. Setting it explicitly keeps the umask out of it.
  fs::permissions(home_ + "/Papers/NIXOR", fs::perms(0755));
  // This folder lies outside home_, and home_ has no .config, so Papers can be found only by way
  // of XDG_CONFIG_HOME.
  user_dirs(dir_ + "/conf", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
  ::setenv("XDG_CONFIG_HOME", (dir_ + "/conf").c_str(), 1);
  const Result<std::string> folder = enter_user_folder(account_);
  ASSERT_TRUE(folder) << folder.error().text();
  EXPECT_EQ(*folder, home_ + "/Papers/NIXOR");
  EXPECT_EQ(fs::status(home_ + "/Papers/NIXOR").permissions(), fs::perms(0755));
}

// A folder that cannot hold NIXOR.APP hands on to the next: the documents folder, $HOME,
// the account's home from the password database. When none can, the reason names each in
// that order, so that the applicant (or whoever helps them) sees what to mend. Run as a
// user that permissions hold (root writes anywhere), in a child of the test.
TEST_F(UserFolderTest, FallsBackFromEachFolderThatCannotHoldTheFileAndSaysWhyWhenNoneCan) {
  struct Case {
    const char* what;
    const char* home;       // HOME, "-" for unset
    const char* documents;  // XDG_DOCUMENTS_DIR, "" for unset
    bool has_account;       // the account's home is account_ (made), else none
    const char* expected;   // the folder entered, or the Error's text
  };
  // In each text "@" stands for the test's folder.
  const Case cases[] = {
      {"documents unwritable", "@/home", "@/locked", true, "@/home/NIXOR"},
      {"documents are the root folder", "@/home", "/", true, "@/home/NIXOR"},
      {"NIXOR in documents is a file", "@/home", "@/docs-with-file", true, "@/home/NIXOR"},
      {"HOME unwritable", "@/locked", "", true, "@/account/NIXOR"},
      {"HOME unset", "-", "", true, "@/account/NIXOR"},
      {"HOME empty", "", "", true, "@/account/NIXOR"},
      {"HOME relative", "home", "", true, "@/account/NIXOR"},
      {"an existing NIXOR that cannot be written in but whose file can", "@/kept", "", true,
       "@/kept/NIXOR"},
      {"none: each reason in order", "@/locked", "@/missing", false,
       "no folder to keep it in: @/missing/NIXOR: No such file or directory; "
       "@/locked/NIXOR: Permission denied; the account has no home folder"},
      {"none: HOME unset, documents the root folder, account home missing", "-", "/", false,
       "no folder to keep it in: the documents folder is the root folder; HOME is not set; "
       "the account has no home folder"},
      {"none: HOME empty", "", "", false,
       "no folder to keep it in: HOME is empty; the account has no home folder"},
      {"none: HOME with a terminal's escape byte, printed escaped", "@/\x1b[2Jx", "", false,
       "no folder to keep it in: @/\\x1b[2Jx/NIXOR: No such file or directory; "
       "the account has no home folder"},
  };
  // Puts dir_ in for each "@", as a reason may hold several paths. The search restarts from the
  // beginning after each replacement, so it ends only if dir_ itself contains no "@".
  const auto at = [&](std::string s) {
    for (std::size_t i; (i = s.find('@')) != std::string::npos;) s.replace(i, 1, dir_);
    return s;
  };
  // The child may run as another user, who needs search permission on dir_ to reach anything below
  // it, and write permission on the folders where NIXOR is to be made.
  fs::permissions(dir_, fs::perms(0755));
  fs::permissions(home_, fs::perms(0777));
  fs::create_directories(dir_ + "/account");
  fs::permissions(dir_ + "/account", fs::perms(0777));
  fs::create_directories(dir_ + "/locked");
  // Can be entered and listed, but nothing can be created in it: this is what yields "Permission
  // denied".
  fs::permissions(dir_ + "/locked", fs::perms(0555));
  fs::create_directories(dir_ + "/docs-with-file");
  // Open to everyone, so that the regular file called NIXOR is the only obstacle here.
  fs::permissions(dir_ + "/docs-with-file", fs::perms(0777));
  test::write_file(dir_ + "/docs-with-file/NIXOR", "a file");
  fs::create_directories(dir_ + "/kept/NIXOR");
  test::write_file(dir_ + "/kept/NIXOR/NIXOR.APP", "earlier\r\n");
  fs::permissions(dir_ + "/kept/NIXOR/NIXOR.APP", fs::perms(0666));
  // Closed last, because without write permission on the folder an ordinary user could no longer
  // create the file in it. The file stays writable by all, which is what makes this folder
  // acceptable.
  fs::permissions(dir_ + "/kept/NIXOR", fs::perms(0555));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes what earlier cases made, so each case has to create its own folder; kept/NIXOR is
    // left alone, being part of the set-up.
    for (const char* made : {"/home/NIXOR", "/account/NIXOR"}) fs::remove_all(dir_ + made);
    // The changes of user, environment and current directory end with the child, so the parent
    // keeps the rights to clean up. Status 2 means that root could not be given up, 3 a wrong
    // folder or text, 4 the right folder but not entered.
    const int status = test::in_child([&] {
      // The group goes first: once the user is no longer root, the process may not change its
      // group. A run that is not root to begin with skips both calls.
      if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 2;
      // "-" and "" are separate cases with separate reasons: "HOME is not set" and "HOME is
      // empty".
      if (std::string(c.home) == "-") ::unsetenv("HOME");
      else ::setenv("HOME", at(c.home).c_str(), 1);
      // Needs no else branch: SetUp has unset the variable, and what earlier cases set was set in
      // their own children.
      if (*c.documents) ::setenv("XDG_DOCUMENTS_DIR", at(c.documents).c_str(), 1);
      ::setenv("XDG_CONFIG_HOME", (dir_ + "/no-config").c_str(), 1);
      const Result<std::string> folder = enter_user_folder(c.has_account ? account_ : "");
      const std::string got = folder ? *folder : folder.error().text();
      if (got != at(c.expected)) {
        // Printed from inside the child, since only the status number is looked at in the parent.
        std::fprintf(stderr, "got: %s\n", got.c_str());
        return 3;
      }
      if (folder && fs::current_path() != fs::path(*folder)) return 4;
      return 0;
    });
    EXPECT_EQ(status, 0);
  }
  // Finding out whether the file can be written must neither truncate it nor add to it.
  EXPECT_EQ(test::read_file(dir_ + "/kept/NIXOR/NIXOR.APP"), "earlier\r\n");
}

TEST(EnterFolder, GivesTheSystemsReason) {
  struct Case {
    const char* path;
    const char* reason;
  };
  // The first two reasons are the system's own wording; the empty path has a text of its own,
  // where the system would only say that there is no such file.
  for (const Case& c : {Case{"/nonexistent-nixor", "No such file or directory"},
                        Case{"/etc/passwd", "Not a directory"}, Case{"", "no folder given"}}) {
    const Result<void> entered = enter_folder(c.path);
    ASSERT_FALSE(entered) << c.path;
    EXPECT_EQ(entered.error().text(), c.reason);
  }
}

// An installation as make install lays it out: bin/ and share/nixorapp/ under one prefix.
class DataFileTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    // These relative paths land under dir_ because the base class has already made it the current
    // directory.
    fs::create_directories("prefix/bin");
    fs::create_directories("prefix/share/nixorapp");
    fs::create_directories("work");
    exe_ = dir_ + "/prefix/bin/nixorapp";
    // The "bin/.." stays in because the tests compare the text of the path, not the file it leads
    // to.
    installed_ = dir_ + "/prefix/bin/../share/nixorapp/NIXORAPP.OVL";
    fs::current_path("work");
  }
  std::string exe_, installed_;
};

TEST_F(DataFileTest, TheCurrentDirectorysEntryOfAnyKindComesFirstThenTheInstalledCopy) {
  EXPECT_EQ(data_file("NIXORAPP.OVL", exe_), "NIXORAPP.OVL") << "no installed copy either";
  test::write_file(dir_ + "/prefix/share/nixorapp/NIXORAPP.OVL", "P");
  EXPECT_EQ(data_file("NIXORAPP.OVL", exe_), installed_);
  // A program name without a slash gives no folder to start from, so the installed copy is not
  // found although it exists by now.
  EXPECT_EQ(data_file("NIXORAPP.OVL", "nixorapp"), "NIXORAPP.OVL") << "no folder to look in";

  test::write_file("NIXORAPP.OVL", "mine");
  // Both copies exist here; the bare name, rather than the path under prefix, shows that the
  // current directory won.
  EXPECT_EQ(data_file("NIXORAPP.OVL", exe_), "NIXORAPP.OVL");
  fs::remove("NIXORAPP.OVL");
  // An odd entry of that name stays the program's to refuse (a black menu), as it always was.
  fs::create_directory("NIXORAPP.OVL");
  EXPECT_EQ(data_file("NIXORAPP.OVL", exe_), "NIXORAPP.OVL");
  fs::remove("NIXORAPP.OVL");
  // The link's target does not exist, so a check that follows links would report nothing there and
  // go on to the installed copy; the entry itself has to count.
  fs::create_symlink("nowhere", "NIXORAPP.OVL");
  EXPECT_EQ(data_file("NIXORAPP.OVL", exe_), "NIXORAPP.OVL");
}

}  // namespace
}  // namespace nixor
