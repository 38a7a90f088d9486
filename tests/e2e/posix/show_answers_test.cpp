// nixorapp --show-answers, the desktop entry's "Show my answers": the folder the menu's --dir
// works in, made where it is not there yet, is handed to xdg-open as its one argument, without
// a shell between (a stand-in on PATH writes what it was given), and the file's whole path is
// printed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/files.h"
#include "support/posix/process.h"
#include "support/temp_dir.h"
#include "support/wait.h"

namespace nixor {
namespace {

namespace fs = std::filesystem;

class ShowAnswersTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    fs::create_directories(dir_ + "/bin");
    fs::create_directories(dir_ + "/home");
    test::write_file(dir_ + "/bin/xdg-open",
                     "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"$NIXOR_TEST_OPENED.tmp\"\n"
                     "mv \"$NIXOR_TEST_OPENED.tmp\" \"$NIXOR_TEST_OPENED\"\n");
    fs::permissions(dir_ + "/bin/xdg-open", fs::perms(0755));
  }
  // Runs the program with a clean environment: HOME, XDG_DOCUMENTS_DIR ("" none) and PATH.
  int show(const std::string& documents, const std::string& path, std::string* out) {
    std::string command = "env -i HOME='" + dir_ + "/home' XDG_CONFIG_HOME='" + dir_ +
                          "/no-config' PATH='" + path + "' NIXOR_TEST_OPENED='" + dir_ + "/opened'";
    if (!documents.empty()) command += " XDG_DOCUMENTS_DIR='" + documents + "'";
    command += " " NIXOR_BINARY " --show-answers 2>'" + dir_ + "/err'";
    return test::run_command(command, out);
  }
};

TEST_F(ShowAnswersTest, OpensTheFolderOfTheAnswersWithXdgOpenAndPrintsTheFilesPath) {
  struct Case {
    std::string documents;  // "" none
    std::string folder;     // the folder that must be opened, below dir_
  };
  // A folder name that a shell would take apart or run.
  const std::string odd = "/my docs $(touch pwned) ;x";
  fs::create_directories(dir_ + "/docs");
  fs::create_directories(dir_ + odd);
  for (const Case& c : {Case{dir_ + "/docs", "/docs/NIXOR"}, Case{"", "/home/NIXOR"},
                        Case{dir_ + odd, odd + "/NIXOR"}}) {
    SCOPED_TRACE(c.folder);
    fs::remove(dir_ + "/opened");
    std::string out;
    EXPECT_EQ(show(c.documents, dir_ + "/bin:/usr/bin:/bin", &out), 0) << test::read_file(dir_ + "/err");
    EXPECT_EQ(out, dir_ + c.folder + "/NIXOR.APP\n");
    EXPECT_TRUE(fs::is_directory(dir_ + c.folder)) << "made on first use, as --dir makes it";
    ASSERT_TRUE(test::eventually([&] { return fs::exists(dir_ + "/opened"); }, 10000));
    EXPECT_EQ(test::read_file(dir_ + "/opened"), "1|" + dir_ + c.folder + "|");
  }
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_FALSE(fs::exists(dir_ + "/home/NIXOR/pwned"));
}

// The desktop entry's action starts exactly this.
TEST_F(ShowAnswersTest, TheDesktopEntrysShowMyAnswersActionRunsIt) {
  const std::string entry = test::read_file(NIXOR_SOURCE_DIR "/data/io.github.nixorapp.NIXORApp.desktop");
  EXPECT_NE(entry.find("\nActions=show-answers;"), std::string::npos);
  EXPECT_NE(entry.find("\n[Desktop Action show-answers]\nName=Show my answers\nExec=nixorapp --show-answers\n"),
            std::string::npos);
}

TEST_F(ShowAnswersTest, WithoutXdgOpenItSaysSoAndEndsWithStatusOne) {
  std::string out;
  EXPECT_EQ(show("", dir_ + "/none", &out), 1);
  EXPECT_NE(test::read_file(dir_ + "/err").find("xdg-open is not installed"), std::string::npos)
      << test::read_file(dir_ + "/err");
}

}  // namespace
}  // namespace nixor
