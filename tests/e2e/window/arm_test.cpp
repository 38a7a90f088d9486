// The arm64 package's program, dynamically linked against Debian's libsdl2 for arm64 as a
// Raspberry Pi runs it, under qemu-user in a real X window, against the build machine's own
// build in the same kind of window: the menu is the same picture pixel for pixel, and the same
// keys typed with xdotool (a character beyond ASCII and a Backspace among them) give the same
// NIXOR.APP and standard output byte for byte.
//
// Runs only when NIXOR_ARM_PROGRAM names usr/games/nixorapp of the arm64 package unpacked and
// NIXOR_ARM_EMULATOR the emulator's path (qemu-aarch64-static's), as `make test-arm` does
// (scripts/test-arm); otherwise each test is skipped. The emulator is called by name with the
// root as the ARM libraries' prefix (-L /: Debian's multiarch keeps them under
// /usr/lib/aarch64-linux-gnu), since the kernel may have no binfmt handler for ARM.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/posix/window_test.h"
#include "support/wait.h"

namespace nixor::test {
namespace {

namespace fs = std::filesystem;

struct Session {
  std::string dir;
  std::unique_ptr<Process> proc;
  Screenshot menu;
};

class ArmWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    program_ = env_or_empty("NIXOR_ARM_PROGRAM");
    emulator_ = env_or_empty("NIXOR_ARM_EMULATOR");
    if (program_.empty() || emulator_.empty()) {
      GTEST_SKIP() << "NIXOR_ARM_PROGRAM and NIXOR_ARM_EMULATOR are not set (make test-arm sets them)";
    }
    ASSERT_EQ(map_keysyms(xvfb.display(), "eacute"), 0);
  }

  // Starts one build in a folder of its own, waits for its menu and takes its picture. The
  // native build is given the title picture in that folder; the unpacked package's program
  // must find its installed one from its own place (../share/nixorapp beside usr/games; qemu
  // answers /proc/self/exe with the emulated program's path), so the same menu pixel for pixel
  // shows that it did. The emulated program is its emulator's process, so its window is found
  // by that process.
  void start_in(Session& s, bool arm) {
    s.dir = dir_ + (arm ? "/arm64" : "/native");
    fs::create_directory(s.dir);
    const std::string picture = NIXOR_SOURCE_DIR "/assets/NIXORAPP.OVL";
    if (arm) {
      const fs::path installed = fs::path(program_).parent_path() / "../share/nixorapp/NIXORAPP.OVL";
      ASSERT_EQ(read_file(installed), read_file(picture)) << installed << " is not the title picture";
    } else {
      fs::copy_file(picture, s.dir + "/NIXORAPP.OVL");
    }
    std::vector<std::string> argv = {NIXOR_BINARY, "--scale=1", "--square-pixels"};
    if (arm) argv = {emulator_, "-L", "/", program_, "--scale=1", "--square-pixels"};
    s.proc = std::make_unique<Process>(argv, s.dir, env());
    ASSERT_TRUE(menu_ready(*s.proc)) << (arm ? "arm64" : "native") << " shows no menu: " << s.proc->err();
    ASSERT_TRUE(screenshot(xvfb.display(), win_, s.menu));
  }

  bool panel_shown() {
    Screenshot shot;
    return screenshot(xvfb.display(), win_, shot) && shot.width == 640 &&
           ega_index(shot.at(490, 1)) == 15 && ega_index(shot.at(494, 150)) == 8;
  }
  // Opens the artist form by its hot key, again until the panel shows: keys sent before the
  // input loop has started are discarded by it.
  bool open_form() {
    for (int attempt = 0; attempt < 10; ++attempt) {
      key("a");
      if (eventually([&] { return panel_shown(); }, 3000)) return true;
    }
    return false;
  }

  // The universal questions and an artist application, each answer waited for in the file
  // (the emulated program is slower than a typist), then Quit.
  void type_application(Session& s) {
    ASSERT_TRUE(open_form());
    const std::string file = s.dir + "/NIXOR.APP";
    for (int i = 0; i < 16; ++i) {
      const std::size_t before = read_file(file).size();
      if (i == 0) {
        type("Caf", 40);
        key("eacute");
        type("x", 40);
        key("BackSpace");
      } else {
        type("a" + std::to_string(i), 40);
      }
      key("Return");
      ASSERT_TRUE(eventually([&] { return read_file(file).size() > before; }, 20000)) << "answer " << i;
    }
    // Back on the menu after the 250 ms pause.
    ASSERT_TRUE(eventually([&] { return !panel_shown(); }, 10000));
    sleep_ms(300);
    key("q");
    ASSERT_EQ(s.proc->wait(60000), 0) << s.proc->err();
  }

  std::string program_, emulator_;
};

TEST_F(ArmWindowTest, TheArm64ProgramUnderQemuShowsTheSameMenuAndWritesTheSameFile) {
  Session runs[2];
  for (int arm = 0; arm < 2; ++arm) {
    ASSERT_NO_FATAL_FAILURE(start_in(runs[arm], arm == 1));
    ASSERT_NO_FATAL_FAILURE(type_application(runs[arm]));
  }
  const Screenshot &native = runs[0].menu, &arm = runs[1].menu;
  ASSERT_EQ(arm.width, 640);
  ASSERT_EQ(arm.height, 350);
  ASSERT_EQ(native.width, arm.width);
  ASSERT_EQ(native.height, arm.height);
  int differing = 0, first_x = -1, first_y = -1;
  for (int y = 0; y < native.height; ++y) {
    for (int x = 0; x < native.width; ++x) {
      if (native.at(x, y) != arm.at(x, y) && differing++ == 0) {
        first_x = x;
        first_y = y;
      }
    }
  }
  EXPECT_EQ(differing, 0) << "first at (" << first_x << ", " << first_y << ")";

  const std::string expected = read_file(runs[0].dir + "/NIXOR.APP");
  EXPECT_NE(expected.find("Handle : Caf\x82\r\n"), std::string::npos) << expected;
  EXPECT_EQ(read_file(runs[1].dir + "/NIXOR.APP"), expected);
  // The same output but for the path of each one's own file at its end.
  const std::string native_out = runs[0].proc->out(), arm_out = runs[1].proc->out();
  EXPECT_EQ(arm_out.substr(0, arm_out.rfind("Your answers: ")),
            native_out.substr(0, native_out.rfind("Your answers: ")));
  EXPECT_TRUE(arm_out.ends_with("/arm64/NIXOR.APP\n")) << arm_out;
}

}  // namespace
}  // namespace nixor::test
