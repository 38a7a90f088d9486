// nixorapp-read on a file that a SIGKILL cut between the pieces of a courier's board line:
// the real program in a real window is killed once the board's name and phone number are on
// disk, the next run appends a whole application, and the reader reports the torn line with
// what it holds, then the next run in full.
#include <signal.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/headless_device.h"
#include "read/app_file_reader.h"
#include "support/files.h"
#include "support/posix/process.h"
#include "support/posix/window_test.h"
#include "support/posix/xvfb.h"
#include "support/program.h"
#include "support/wait.h"

namespace nixor {
namespace {

class ReadAfterKillTest : public test::WindowTest {
 protected:
  bool open_form(const std::string& hot_key) {
    for (int attempt = 0; attempt < 10; ++attempt) {
      key(hot_key);
      if (test::eventually([&] { return panel_shown(); }, 1000)) return true;
    }
    return false;
  }
  bool panel_shown() {
    test::Screenshot shot;
    return test::screenshot(xvfb.display(), win_, shot) && shot.width == 640 &&
           test::ega_index(shot.at(490, 1)) == 15 && test::ega_index(shot.at(494, 150)) == 8;
  }
  bool file_ends_with(const std::string& tail) {
    const std::string f = test::read_file("NIXOR.APP");
    return f.size() >= tail.size() && f.compare(f.size() - tail.size(), tail.size(), tail) == 0;
  }
};

TEST_F(ReadAfterKillTest, AKillBetweenTheBoardsPiecesIsATornLineAndTheNextRunIsReadWhole) {
  const std::vector<std::string> uni = {"Kil", "Ann", "5", "14400", "y", "n", "n", "", "n", "7", "y"};
  {
    auto prog = start();
    ASSERT_TRUE(menu_ready(*prog)) << prog->err();
    ASSERT_TRUE(open_form("r"));
    for (const std::string& a : uni) answer(a);
    answer("2");
    answer("Pit");
    ASSERT_TRUE(test::eventually([&] { return file_ends_with("BOARD [1] : Pit"); }, 10000));
    answer("555-0199");
    ASSERT_TRUE(test::eventually([&] { return file_ends_with("BOARD [1] : Pit 555-0199"); }, 10000));
    prog->signal(SIGKILL);
    prog->wait(10000);
  }
  HeadlessDevice dev;
  dev.mouse_available = false;
  dev.wait(100).key('V');
  test::type_answers(dev, uni);
  test::type_answers(dev, {"a", "b", "c", "d", "e"});
  dev.wait(300).key('Q');
  test::run_headless(dev, {"nixorapp", "-S"});

  const std::string bytes = test::read_file("NIXOR.APP");
  const read::ParsedFile f = read::parse_app_file(bytes);
  EXPECT_EQ(f.accounted_bytes, bytes.size());
  ASSERT_EQ(f.runs.size(), 2u);
  ASSERT_EQ(f.runs[0].applications.size(), 1u);
  const read::Section& courier = f.runs[0].applications[0];
  EXPECT_EQ(courier.type, "courier");
  EXPECT_FALSE(courier.complete);
  ASSERT_EQ(courier.torn.size(), 1u);
  EXPECT_EQ(courier.torn[0].text, "BOARD [1] : Pit 555-0199");
  ASSERT_EQ(courier.boards.size(), 1u);
  EXPECT_EQ(courier.boards[0].name, "Pit");
  EXPECT_EQ(courier.boards[0].phone, "555-0199");
  EXPECT_FALSE(courier.boards[0].has_nup);
  EXPECT_EQ(f.runs[1].offset, courier.torn[0].offset + courier.torn[0].text.size());
  ASSERT_EQ(f.runs[1].applications.size(), 1u);
  EXPECT_TRUE(f.runs[1].applications[0].complete);

  std::string out;
  ASSERT_EQ(test::run_command(std::string(NIXOR_READ_BINARY) + " --json", &out), 0);
  EXPECT_NE(out.find("\"text\": \"BOARD [1] : Pit 555-0199\""), std::string::npos) << out;
}

}  // namespace
}  // namespace nixor
