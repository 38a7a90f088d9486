// The Windows build under Wine in a real X window, against the Linux build in the same kind
// of window: the same keys typed with xdotool give the same NIXOR.APP and the same standard
// output byte for byte, and the menu is the same picture pixel for pixel. Closing the window
// and Ctrl+C in the console end a form as Quit does.
//
// Runs only when NIXOR_WINDOWS_EXE names the cross-built nixorapp.exe and WINE the Wine
// loader, as `make test-windows` does through scripts/with-wine (which also makes the Wine
// prefix once for the whole run), and NIXOR_WINDOWS_CTRL_C the Windows test build's
// nixor_console_ctrl_c.exe; otherwise each test is skipped.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/startup.h"
#include "support/app_texts.h"
#include "support/files.h"
#include "support/posix/window_test.h"

namespace nixor::test {
namespace {

namespace fs = std::filesystem;

// One run of one build: the folder it runs in, the process, its window, and for a run on a
// console the pipe to the Ctrl+C helper.
struct Session {
  std::string dir;
  std::unique_ptr<Process> proc;
  std::string win;
  int ctrl_c = -1;  // a line written here sends the console Ctrl+C
  ~Session() {
    if (ctrl_c >= 0) close(ctrl_c);
  }
};

class WineWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    exe_ = env_or_empty("NIXOR_WINDOWS_EXE");
    wine_ = env_or_empty("WINE");
    if (exe_.empty() || wine_.empty()) {
      GTEST_SKIP() << "NIXOR_WINDOWS_EXE and WINE are not set (make test-windows sets them)";
    }
    // The character beyond ASCII typed below has no key of Xvfb's default map.
    ASSERT_EQ(map_keysyms(xvfb.display(), "eacute"), 0);
  }

  // Starts one build, with sound on SDL's dummy driver, in a folder of its own that holds the
  // title picture, and waits for its menu. `on_console` starts the .exe through the Ctrl+C
  // helper, on a console of the helper's, whose process shows the window.
  // `args` and `extra_env` come after the test's own.
  void start_in(Session& s, bool windows, const std::string& name, bool on_console = false,
                const std::vector<std::string>& args = {}, const Environment& extra_env = {}) {
    s.dir = dir_ + "/" + name;
    fs::create_directory(s.dir);
    fs::copy_file(NIXOR_SOURCE_DIR "/assets/NIXORAPP.OVL", s.dir + "/NIXORAPP.OVL");
    std::vector<std::string> argv = {NIXOR_BINARY, "--scale=1", "--square-pixels"};
    if (windows) argv = {wine_, exe_, "--scale=1", "--square-pixels"};
    argv.insert(argv.end(), args.begin(), args.end());
    if (on_console) {
      argv.insert(argv.begin() + 1, ctrl_c_helper_);
      int fds[2];
      ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
      s.proc = std::make_unique<Process>(argv, s.dir, env(extra_env), -1, fds[0]);
      close(fds[0]);
      s.ctrl_c = fds[1];
    } else {
      s.proc = std::make_unique<Process>(argv, s.dir, env(extra_env));
    }
    ASSERT_TRUE(menu_ready(*s.proc, on_console ? 0 : s.proc->pid()))
        << name << " shows no menu: " << s.proc->err();
    s.win = win_;
  }

  // Presses a menu hot key until the question panel shows (keys sent before the input loop
  // has started are discarded by it, as on the original machine).
  bool open_form(const Session& s, const std::string& hot_key) {
    for (int attempt = 0; attempt < 10; ++attempt) {
      key(hot_key);
      if (eventually([&] { return panel_shown(s); }, 1500)) return true;
    }
    return false;
  }
  bool panel_shown(const Session& s) {
    Screenshot shot;
    return screenshot(xvfb.display(), s.win, shot) && shot.width == 640 &&
           ega_index(shot.at(490, 1)) == 15 && ega_index(shot.at(494, 150)) == 8;
  }

  // A whole artist application in a fresh run (so the universal questions come first), with
  // a slip corrected by Backspace and a character beyond ASCII, then Escape on the menu.
  void type_artist_application(const Session& s) {
    ASSERT_TRUE(open_form(s, "a"));
    const std::vector<std::string> answers = {"Zed Nix", "Ann", "5",  "14400", "yes", "no",
                                              "no",      "none", "no", "7",    "yes", "3",
                                              "120",     "10",   "30k", "8"};
    for (std::size_t i = 0; i < answers.size(); ++i) {
      if (i == 3) {
        type("1x", 30);
        key("BackSpace");
      }
      type(answers[i], 30);
      if (i == 7) key("eacute");
      key("Return");
    }
    // Back on the menu after the 250 ms pause.
    ASSERT_TRUE(eventually([&] { return !panel_shown(s); }, 5000));
    sleep_ms(300);
    key("Escape");
  }

  // Three answers of an artist application typed and the fourth begun, then the run is
  // ended by `end`: it must end as after Quit, with the credit lines, status 0 and in
  // NIXOR.APP the finished answers and nothing else.
  void end_inside_a_form(Session& s, const std::function<void()>& end) {
    ASSERT_TRUE(open_form(s, "a"));
    for (const char* a : {"Zed", "Ann", "5"}) {
      type(a, 30);
      key("Return");
    }
    type("half", 30);
    const std::string three = heading_block() + line("Handle : Zed") + line("First Name : Ann") +
                              line("Years BBSing : 5");
    const std::string file = s.dir + "/NIXOR.APP";
    ASSERT_TRUE(eventually([&] { return read_file(file) == three; }, 10000)) << read_file(file);
    end();
    ASSERT_EQ(s.proc->wait(30000), 0) << s.proc->err();
    // The credit lines, then the file's whole path as Windows names it (Wine shows the
    // build machine's / as drive Z:).
    const std::string out = s.proc->out();
    EXPECT_TRUE(out.starts_with(crlf(3) + kCreditLines + "Your answers: ")) << out;
    EXPECT_TRUE(out.ends_with("\\" + fs::path(s.dir).filename().string() + "\\NIXOR.APP\n")) << out;
    EXPECT_EQ(read_file(file), three);
  }

  std::string exe_, wine_;
  std::string ctrl_c_helper_ = env_or_empty("NIXOR_WINDOWS_CTRL_C");
};

TEST_F(WineWindowTest, AnArtistApplicationTypedUnderWineWritesTheSameFileAndOutputAsLinux) {
  Session on_linux, on_windows;
  ASSERT_NO_FATAL_FAILURE(start_in(on_linux, false, "linux"));
  ASSERT_NO_FATAL_FAILURE(type_artist_application(on_linux));
  ASSERT_EQ(on_linux.proc->wait(30000), 0) << on_linux.proc->err();

  ASSERT_NO_FATAL_FAILURE(start_in(on_windows, true, "windows"));
  ASSERT_NO_FATAL_FAILURE(type_artist_application(on_windows));
  ASSERT_EQ(on_windows.proc->wait(30000), 0) << on_windows.proc->err();

  const std::string expected = read_file(on_linux.dir + "/NIXOR.APP");
  ASSERT_GT(expected.size(), 500u);
  EXPECT_EQ(read_file(on_windows.dir + "/NIXOR.APP"), expected);
  // One CR LF per answer, then the credit lines: the same bytes on both systems; then each
  // names its own NIXOR.APP, in its own system's form.
  const std::string linux_out = on_linux.proc->out(), windows_out = on_windows.proc->out();
  const std::string answers_line = "Your answers: ";
  const std::size_t linux_path = linux_out.rfind(answers_line), windows_path = windows_out.rfind(answers_line);
  ASSERT_NE(linux_path, std::string::npos) << linux_out;
  ASSERT_NE(windows_path, std::string::npos) << windows_out;
  EXPECT_EQ(windows_out.substr(0, windows_path), linux_out.substr(0, linux_path));
  EXPECT_EQ(linux_out.substr(linux_path), answers_line + on_linux.dir + "/NIXOR.APP\n");
  EXPECT_TRUE(windows_out.ends_with("\\windows\\NIXOR.APP\n")) << windows_out;
}

TEST_F(WineWindowTest, TheMenuUnderWineIsTheLinuxMenuPixelForPixel) {
  Screenshot shots[2];
  for (int windows = 0; windows < 2; ++windows) {
    Session s;
    ASSERT_NO_FATAL_FAILURE(start_in(s, windows == 1, windows ? "windows" : "linux"));
    ASSERT_TRUE(screenshot(xvfb.display(), s.win, shots[windows]));
    key("Escape");
    ASSERT_EQ(s.proc->wait(30000), 0) << s.proc->err();
  }
  ASSERT_EQ(shots[1].width, 640);
  ASSERT_EQ(shots[1].height, 350);
  ASSERT_EQ(shots[0].width, shots[1].width);
  ASSERT_EQ(shots[0].height, shots[1].height);
  int differing = 0, first_x = -1, first_y = -1;
  for (int y = 0; y < shots[0].height; ++y) {
    for (int x = 0; x < shots[0].width; ++x) {
      if (shots[0].at(x, y) != shots[1].at(x, y) && differing++ == 0) {
        first_x = x;
        first_y = y;
      }
    }
  }
  EXPECT_EQ(differing, 0) << "first at (" << first_x << ", " << first_y << ")";
}

TEST_F(WineWindowTest, ClosingTheWindowInsideAFormEndsTheExeAsQuitKeepingTheFinishedAnswers) {
  Session s;
  ASSERT_NO_FATAL_FAILURE(start_in(s, true, "windows"));
  end_inside_a_form(s, [&] { EXPECT_EQ(close_window(xvfb.display(), s.win), 0); });
}

// Speech asked for where there is none to be had: Wine's sapi.dll makes the voice, but its
// Speak is a stub that refuses every text (Wine 8.0), and with the DLL switched off COM has
// no SAPI class at all. Either way the form runs, keeps its answers and ends as without speech;
// no voice of Wine's can show that a text is spoken.
TEST_F(WineWindowTest, WithSpeakTheExeRunsAsWithoutWhereWinesVoiceRefusesTextsAndWhereThereIsNoSapi) {
  const std::string overrides = env_or_empty("WINEDLLOVERRIDES");
  for (const char* sapi : {"", "sapi=d"}) {
    SCOPED_TRACE(*sapi ? "no sapi.dll" : "Wine's sapi.dll");
    Session s;
    const Environment wine_dlls = {{"WINEDLLOVERRIDES", overrides + (*sapi ? ";" : "") + sapi}};
    ASSERT_NO_FATAL_FAILURE(start_in(s, true, *sapi ? "no-sapi" : "sapi", false, {"--speak"}, wine_dlls));
    end_inside_a_form(s, [&] { EXPECT_EQ(close_window(xvfb.display(), s.win), 0); });
    EXPECT_EQ(s.proc->err(), "");
  }
}

// The .exe started from a console shares it; Ctrl+C there reaches it although it was started
// with Ctrl+C ignored. (Wine 8.0 does not carry Ctrl+Break: it refuses to send it.)
TEST_F(WineWindowTest, CtrlCInTheConsoleInsideAFormEndsTheExeAsQuitKeepingTheFinishedAnswers) {
  if (ctrl_c_helper_.empty()) {
    GTEST_SKIP() << "NIXOR_WINDOWS_CTRL_C is not set (make test-windows sets it)";
  }
  Session s;
  ASSERT_NO_FATAL_FAILURE(start_in(s, true, "windows", true));
  end_inside_a_form(s, [&] { ASSERT_EQ(write(s.ctrl_c, "\n", 1), 1); });
}

// Wine without an X server has no display to offer, like a Windows machine whose graphics
// cannot make a window: the exit message and status 1, nothing else printed, no file.
TEST_F(WineWindowTest, WithoutADisplayTheExeSaysEgaOrVgaRequiredAndEndsWithStatusOne) {
  Process p({wine_, exe_}, dir_, env({{"DISPLAY", ""}}));
  ASSERT_EQ(p.wait(30000), 1) << p.err();
  EXPECT_EQ(p.out(), "EGA or VGA 16-color required ...");
  EXPECT_FALSE(file_exists("NIXOR.APP"));
}

// Windows takes a device name for a folder of that name anywhere, so --dir=NUL was accepted
// and every form then failed with "The system cannot find the path specified". It is refused
// as the typo it is, before any window, with status 2 and the cause.
TEST_F(WineWindowTest, ADeviceNameAsTheFolderIsRefusedWithStatusTwoAndTheCause) {
  for (const char* folder : {"NUL", "nul.txt", "C:\\users\\COM1"}) {
    SCOPED_TRACE(folder);
    Process p({wine_, exe_, std::string("--dir=") + folder}, dir_, env());
    ASSERT_EQ(p.wait(30000), 2) << p.err();
    EXPECT_EQ(p.err(), std::string("nixorapp: cannot enter the folder '") + folder +
                           "': a device name (NUL, CON, PRN, AUX, COM1 to COM9, LPT1 to LPT9), "
                           "not a folder\r\n");  // standard error in text mode
    EXPECT_EQ(p.out(), "");
  }
}

}  // namespace
}  // namespace nixor::test
