// The program as an installation gives it: installed by its own install rules (and, when
// NIXOR_DEB names one, from the Debian package) into a throw-away root, started from a folder
// that holds no title picture, in a real X window. The menu must stand on the installed title
// picture exactly as the headless program shows it, and the answers typed must land in
// NIXOR.APP of the folder it works in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "backends/headless/headless_device.h"
#include "backends/sdl/window_icon.h"
#include "support/app_texts.h"
#include "support/files.h"
#include "support/posix/process.h"
#include "support/posix/window_test.h"
#include "support/posix/xvfb.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "support/wait.h"

namespace nixor {
namespace {

namespace fs = std::filesystem;
using test::answer_lines;
using test::banner;
using test::universal_section;

// The menu frame of a headless run in a folder holding the title picture.
std::vector<uint8_t> headless_menu() {
  test::TempDir temp;
  fs::copy_file(fs::path(NIXOR_SOURCE_DIR) / "assets/NIXORAPP.OVL", "NIXORAPP.OVL");
  HeadlessDevice dev;
  dev.mouse_available = false;
  std::vector<uint8_t> frame;
  dev.then([&](HeadlessDevice& d) { frame.assign(d.frame().begin(), d.frame().end()); });
  test::run_headless(dev, {"nixorapp", "-S"});
  return frame;
}

class InstalledTest : public test::WindowTest {
 protected:
  bool panel_shown() {
    test::Screenshot s;
    return test::screenshot(xvfb.display(), win_, s) && s.width == 640 &&
           test::ega_index(s.at(490, 1)) == 15 && test::ega_index(s.at(494, 150)) == 8;
  }
  // Pixels of the window that differ from the headless menu frame, but for the corner where
  // the pointer is parked (the program draws its pointer, which the headless run has not).
  int differences_from_headless_menu() {
    static const std::vector<uint8_t> expected = headless_menu();
    test::Screenshot s;
    if (!test::screenshot(xvfb.display(), win_, s) || s.width != 640 || s.height != 350) return -1;
    int differ = 0;
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 640; ++x) {
        if (x >= 624 && y >= 334) continue;
        const int got = test::ega_index(s.at(x, y));
        const int want = expected[static_cast<std::size_t>(y) * 640 + x];
        if (got != want) {
          if (differ == 0) first_difference_ = "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + std::to_string(got) + " instead of " + std::to_string(want);
          ++differ;
        }
      }
    return differ;
  }
  // Starts `argv` in `cwd`, checks the menu on the installed title picture, types a VGA
  // application and quits; returns what the program wrote.
  void apply_for_vga(const std::vector<std::string>& argv, const std::string& cwd,
                     const test::Environment& extra) {
    test::Process prog(argv, cwd, env(extra));
    ASSERT_TRUE(menu_ready(prog)) << prog.err();
    test::xdotool(xvfb.display(), "mousemove --window " + win_ + " 639 349");
    EXPECT_TRUE(test::eventually([&] { return differences_from_headless_menu() == 0; }, 5000))
        << differences_from_headless_menu()
        << " pixels differ from the menu on the title picture, first " << first_difference_;
    bool opened = false;
    for (int attempt = 0; attempt < 10 && !opened; ++attempt) {
      key("v");
      opened = test::eventually([&] { return panel_shown(); }, 1000);
    }
    ASSERT_TRUE(opened);
    for (const std::string& a : universal_) answer(a);
    for (const std::string& a : vga_) answer(a);
    test::sleep_ms(600);
    key("Escape");
    ASSERT_EQ(prog.wait(30000), 0) << prog.err();
  }
  std::string expected_file() const {
    return universal_section(universal_) + banner("VGA APPLICATION") +
           answer_lines(test::kVgaLabels, vga_);
  }

  std::string first_difference_;
  const std::vector<std::string> universal_ = {"Inst", "Ada", "3", "2400", "y", "n",
                                                "n",    "-",   "n", "7",    "y"};
  const std::vector<std::string> vga_ = {"pixel", "2", "4", "40k", "9"};
};

// make install's own rules into a root of its own; the menu entry's command (--dir) then
// works in the documents folder that user-dirs.dirs names.
TEST_F(InstalledTest, FromTheMenuEntryTheAnswersLandInTheDocumentsFolderUnderTheInstalledTitle) {
  const std::string root = dir_ + "/root";
  std::string out;
  ASSERT_EQ(test::run_command("cmake --install '" NIXOR_BUILD_DIR "' --prefix '" + root +
                                  "/usr' 2>&1",
                              &out),
            0)
      << out;
  const std::string home = dir_ + "/home";
  fs::create_directories(home + "/Documents");
  fs::create_directories(home + "/.config");
  test::write_file(home + "/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
  fs::create_directories(dir_ + "/elsewhere");
  // The command of the desktop entry, word for word after the program's name.
  const std::string desktop = test::read_file(NIXOR_SOURCE_DIR "/data/io.github.nixorapp.NIXORApp.desktop");
  ASSERT_NE(desktop.find("\nExec=nixorapp --dir\n"), std::string::npos);

  apply_for_vga({root + "/usr/bin/nixorapp", "--dir", "--scale=1", "--square-pixels", "-S"},
                dir_ + "/elsewhere",
                {{"HOME", home}, {"XDG_DOCUMENTS_DIR", ""}, {"XDG_CONFIG_HOME", ""}});
  EXPECT_EQ(test::read_file(home + "/Documents/NIXOR/NIXOR.APP"), expected_file());
  EXPECT_FALSE(fs::exists(dir_ + "/elsewhere/NIXOR.APP"));
}

// The Debian package (make deb), unpacked with dpkg -x, run from a folder of its own.
TEST_F(InstalledTest, TheDebianPackageRunsFromAnyFolderWithItsTitlePicture) {
  const char* deb = std::getenv("NIXOR_DEB");
  if (deb == nullptr || *deb == '\0') GTEST_SKIP() << "NIXOR_DEB is not set (make check-package sets it)";
  const std::string root = dir_ + "/root";
  std::string out;
  ASSERT_EQ(test::run_command("dpkg -x '" + std::string(deb) + "' '" + root + "' 2>&1", &out), 0)
      << out;
  ASSERT_TRUE(fs::exists(root + "/usr/share/nixorapp/NIXORAPP.OVL"));
  fs::create_directories(dir_ + "/work");
  apply_for_vga({root + "/usr/games/nixorapp", "--scale=1", "--square-pixels", "-S"},
                dir_ + "/work", {});
  EXPECT_EQ(test::read_file(dir_ + "/work/NIXOR.APP"), expected_file());
  // The reader beside it reads the answer back.
  ASSERT_EQ(test::run_command("cd '" + dir_ + "/work' && '" + root + "/usr/bin/nixorapp-read' --csv", &out), 0);
  EXPECT_NE(out.find("\r\n1,"), std::string::npos) << out;
  EXPECT_NE(out.find(",vga,yes,Inst,Ada,"), std::string::npos) << out;
}

TEST_F(InstalledTest, TheWindowCarriesTheBuiltInIconAndTheDesktopEntrysClass) {
  test::Process prog({NIXOR_BINARY, "--scale=1", "--square-pixels", "-S"}, dir_, env());
  ASSERT_TRUE(menu_ready(prog)) << prog.err();
  const std::string xprop = "DISPLAY=" + xvfb.display() + " xprop -id " + win_ + " -notype ";
  std::string out;
  ASSERT_EQ(test::run_command(xprop + "WM_CLASS", &out), 0);
  EXPECT_EQ(out, "WM_CLASS = \"io.github.nixorapp.NIXORApp\", \"io.github.nixorapp.NIXORApp\"\n");
  ASSERT_EQ(test::run_command(xprop + "-f _NET_WM_ICON 32c ' $0+' _NET_WM_ICON", &out), 0);
  // _NET_WM_ICON: width, height, then one ARGB number per pixel, rows from the top.
  std::string expected = "_NET_WM_ICON " + std::to_string(kWindowIconSize) + ", " +
                         std::to_string(kWindowIconSize);
  for (int i = 0; i < kWindowIconSize * kWindowIconSize; ++i) {
    const unsigned char* p = &kWindowIconRgba[i * 4];
    const uint32_t argb = uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    expected += ", " + std::to_string(argb);
  }
  EXPECT_TRUE(out == expected || out == expected + "\n") << out.substr(0, 300);
  key("Escape");
  EXPECT_EQ(prog.wait(20000), 0);
}

// --dir=PATH is entered before anything else; a folder that cannot be entered ends the
// program at once, before any window or file, with status 2 and the reason: the user typed
// it and sees the answer. The path is printed as text, whatever bytes it holds: an escape
// sequence in it would otherwise be a command to the user's terminal.
TEST_F(InstalledTest, AFolderThatCannotBeEnteredEndsWithStatusTwoAndTheReason) {
  test::write_file("a-file", "x");
  struct Case {
    std::string option, message;
  };
  const Case cases[] = {
      {"--dir=" + dir_ + "/missing", "cannot enter the folder '" + dir_ + "/missing': No such file or directory"},
      {"--dir=a-file", "cannot enter the folder 'a-file': Not a directory"},
      {"--dir=", "cannot enter the folder '': no folder given"},
      {"--dir=\x1b]0;owned\x07\x1b[2J\xc2\x9b\xff",
       "cannot enter the folder '\\x1b]0;owned\\x07\\x1b[2J\\xc2\\x9b\\xff': No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    test::Process prog({NIXOR_BINARY, c.option}, dir_, env());
    EXPECT_EQ(prog.wait(20000), 2);
    EXPECT_EQ(prog.err(), "nixorapp: " + c.message + "\n");
    EXPECT_EQ(prog.out(), "") << "no window was opened, so no credit lines";
  }
}

}  // namespace
}  // namespace nixor
