// Where the program works when started from the desktop menu (--dir without a path), and
// where it finds its installed title picture.
#include "host/folders.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/files.h"
#include "support/temp_dir.h"

namespace nixor {
namespace {

namespace fs = std::filesystem;

// The variables user_folder() reads, set for one test and put back afterwards.
class UserFolderTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    for (const char* name : kNames) {
      const char* v = std::getenv(name);
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
      ::unsetenv(name);
    }
    home_ = dir_ + "/home";
    fs::create_directories(home_);
    ::setenv("HOME", home_.c_str(), 1);
  }
  void TearDown() override {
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
  std::string home_;
};

TEST_F(UserFolderTest, FollowsTheDocumentsFolderWhereverItIsNamedAndFallsBackToHome) {
  struct Case {
    const char* what;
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(home_);
    fs::create_directories(home_);
    if (c.make_documents) fs::create_directories(home_ + "/Docs");
    if (*c.user_dirs) user_dirs(home_ + "/.config", c.user_dirs);
    std::string env = c.env_documents;
    if (!env.empty() && env[0] == '@') env = home_ + env.substr(1);
    if (env.empty()) ::unsetenv("XDG_DOCUMENTS_DIR");
    else ::setenv("XDG_DOCUMENTS_DIR", env.c_str(), 1);

    std::string error;
    const std::string folder = user_folder(error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(folder, home_ + "/" + c.expected);
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0) << "the folder is made on first use";
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "answers are the owner's alone";
  }
}

TEST_F(UserFolderTest, ReadsUserDirsFromXdgConfigHomeAndKeepsAnExistingFolderAsItIs) {
  fs::create_directories(home_ + "/Papers/NIXOR");
  fs::permissions(home_ + "/Papers/NIXOR", fs::perms(0755));
  user_dirs(dir_ + "/conf", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
  ::setenv("XDG_CONFIG_HOME", (dir_ + "/conf").c_str(), 1);
  std::string error;
  EXPECT_EQ(user_folder(error), home_ + "/Papers/NIXOR");
  EXPECT_EQ(fs::status(home_ + "/Papers/NIXOR").permissions(), fs::perms(0755));
}

TEST_F(UserFolderTest, SaysWhyWhenThereIsNoHomeOrTheFolderCannotBeMade) {
  std::string error;
  ::unsetenv("HOME");
  EXPECT_EQ(user_folder(error), "");
  EXPECT_NE(error.find("HOME"), std::string::npos) << error;

  ::setenv("HOME", (dir_ + "/missing").c_str(), 1);
  error.clear();
  EXPECT_EQ(user_folder(error), "");
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(dir_ + "/missing")) << "parents are never made";
}

TEST(EnterFolder, GivesTheSystemsReason) {
  EXPECT_EQ(enter_folder("/nonexistent-nixor"), "No such file or directory");
  EXPECT_EQ(enter_folder("/etc/passwd"), "Not a directory");
  EXPECT_EQ(enter_folder(""), "no folder given");
}

// An installation as make install lays it out: bin/ and share/nixorapp/ under one prefix.
class DataFileTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    fs::create_directories("prefix/bin");
    fs::create_directories("prefix/share/nixorapp");
    fs::create_directories("work");
    exe_ = dir_ + "/prefix/bin/nixorapp";
    installed_ = dir_ + "/prefix/bin/../share/nixorapp/NIXORAPP.OVL";
    fs::current_path("work");
  }
  std::string exe_, installed_;
};

TEST_F(DataFileTest, TheCurrentDirectorysEntryOfAnyKindComesFirstThenTheInstalledCopy) {
  EXPECT_EQ(data_file("NIXORAPP.OVL", exe_), "NIXORAPP.OVL") << "no installed copy either";
  test::write_file(dir_ + "/prefix/share/nixorapp/NIXORAPP.OVL", "P");
  EXPECT_EQ(data_file("NIXORAPP.OVL", exe_), installed_);
  EXPECT_EQ(data_file("NIXORAPP.OVL", "nixorapp"), "NIXORAPP.OVL") << "no folder to look in";

  test::write_file("NIXORAPP.OVL", "mine");
  EXPECT_EQ(data_file("NIXORAPP.OVL", exe_), "NIXORAPP.OVL");
  fs::remove("NIXORAPP.OVL");
  // An odd entry of that name stays the program's to refuse (a black menu), as it always was.
  fs::create_directory("NIXORAPP.OVL");
  EXPECT_EQ(data_file("NIXORAPP.OVL", exe_), "NIXORAPP.OVL");
  fs::remove("NIXORAPP.OVL");
  fs::create_symlink("nowhere", "NIXORAPP.OVL");
  EXPECT_EQ(data_file("NIXORAPP.OVL", exe_), "NIXORAPP.OVL");
}

}  // namespace
}  // namespace nixor
