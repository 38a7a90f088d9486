// The real program in a real X window, started into awkward surroundings: a standard output
// whose reader has gone or that nobody empties, closed standard descriptors, a FIFO named
// NIXOR.APP, a file-size limit. None of them may cost a finished answer, hang the program or
// keep it from ending when asked.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/shell/startup.h"
#include "support/app_texts.h"
#include "support/audio_bursts.h"
#include "support/files.h"
#include "support/posix/window_test.h"

namespace nixor {
namespace {

using test::line;

// The first three answers of the universal form, as they must stand in the file.
const std::string kThreeAnswers = test::heading_block() + line("Handle : Zed") +
                                  line("First Name : Ann") + line("Years BBSing : 5");

class Surroundings : public test::WindowTest {
 protected:
  // The binary started through sh, which changes the descriptors as `redirections` says and
  // then becomes the program (same process, so the window is found by its id).
  std::unique_ptr<test::Process> start_with(const std::string& prefix, int stdout_fd = -1) {
    const std::vector<std::string> argv = {
        "/bin/sh", "-c", prefix + " exec \"$0\" --scale=1 --square-pixels -S", NIXOR_BINARY};
    return std::make_unique<test::Process>(argv, dir_, env(), stdout_fd);
  }
  // Opens the artist form and gives three answers; true once the file holds them.
  bool three_answers() {
    type("a");
    test::sleep_ms(200);  // the panel opens; 15 keys fit the keyboard buffer meanwhile
    answer("Zed");
    answer("Ann");
    answer("5");
    return test::eventually([] { return test::read_file("NIXOR.APP") == kThreeAnswers; }, 10000);
  }
};

// `nixorapp | head -n 1` once head has gone, and a terminal stopped with Ctrl+S (a pipe
// that nobody reads, already full): the answers are saved as they are finished, and a
// SIGTERM ends the run at once.
TEST_F(Surroundings, AStandardOutputThatIsGoneOrBlockedCostsNoAnswer) {
  for (const bool reader_gone : {true, false}) {
    SCOPED_TRACE(reader_gone ? "reader gone" : "output blocked");
    std::remove("NIXOR.APP");
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    if (reader_gone) {
      ::close(fds[0]);
      fds[0] = -1;
    } else {
      ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
      const std::string block(4096, 'x');
      while (::write(fds[1], block.data(), block.size()) > 0) {
      }
      ::fcntl(fds[1], F_SETFL, 0);
    }
    auto prog = start_with("", fds[1]);
    ::close(fds[1]);
    ASSERT_TRUE(menu_ready(*prog)) << prog->err();
    EXPECT_TRUE(three_answers()) << test::read_file("NIXOR.APP");
    prog->signal(SIGTERM);
    EXPECT_EQ(prog->wait(10000), 0) << prog->err();
    EXPECT_EQ(test::read_file("NIXOR.APP"), kThreeAnswers);
    if (fds[0] >= 0) ::close(fds[0]);
  }
}

// Started without standard input, output or error, singly and all at once: the window
// system's connection and NIXOR.APP must not take their numbers, or the "\r\n" of each
// answer goes into the X protocol stream and Xlib's messages into the file.
TEST_F(Surroundings, ClosedStandardDescriptorsCostNoAnswer) {
  for (const char* closed : {"exec <&- >&- 2>&-;", "exec >&-;", "exec 2>&-;"}) {
    SCOPED_TRACE(closed);
    std::remove("NIXOR.APP");
    auto prog = start_with(closed);
    ASSERT_TRUE(menu_ready(*prog)) << prog->err();
    EXPECT_TRUE(three_answers()) << test::read_file("NIXOR.APP");
    prog->signal(SIGTERM);
    EXPECT_EQ(prog->wait(10000), 0);
    EXPECT_EQ(test::read_file("NIXOR.APP"), kThreeAnswers);
  }
}

// A FIFO of that name would hold the open until some reader came: the form is refused as for
// a file that cannot be opened (it beeps and does not start), the keys typed ahead into it
// are dropped rather than taken as hot keys, and the reason is reported at the end.
TEST_F(Surroundings, AFifoNamedLikeTheFileIsRefusedAndReported) {
  ASSERT_EQ(::mkfifo("NIXOR.APP", 0644), 0);
  auto prog = start();
  ASSERT_TRUE(menu_ready(*prog)) << prog->err();
  type("a");
  test::sleep_ms(300);
  type("q");
  EXPECT_EQ(prog->wait(10000), 1) << prog->err();
  EXPECT_EQ(prog->out(), std::string(kCreditLines) + "Error: cannot write NIXOR.APP: Not an ordinary file ...");
  struct stat st {};
  EXPECT_EQ(::stat("NIXOR.APP", &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Under a file-size limit of 1,024 bytes (ulimit -f 2: 512-byte blocks in sh) the answer
// that would cross it is not written, nothing of it stays, the form ends and the reason is
// reported; the answers before it are kept whole. The answers are digits, so that those
// typed after the form ended are no hot keys on the menu.
TEST_F(Surroundings, AFileSizeLimitEndsTheFormWithWholeLinesAndAReason) {
  auto prog = start_with("ulimit -f 2;");
  ASSERT_TRUE(menu_ready(*prog)) << prog->err();
  type("a");
  test::sleep_ms(200);  // the panel opens; 15 keys fit the keyboard buffer meanwhile
  const std::string answer_text(40, '7');
  std::string whole = test::heading_block();
  std::vector<std::string> prefixes = {whole};
  for (std::size_t i = 0; i < test::kUniversalLabels.size(); ++i) {
    answer(answer_text);
    // The handle takes 25 characters; the rest of it is dropped as typed.
    whole += line(test::kUniversalLabels[i] + answer_text.substr(0, i == 0 ? 25 : 40));
    prefixes.push_back(whole);
  }
  ASSERT_GT(whole.size(), 1024u) << "the limit is never reached";
  test::sleep_ms(500);
  type("q");
  EXPECT_EQ(prog->wait(10000), 1) << "status " << prog->err();
  const std::string file = test::read_file("NIXOR.APP");
  EXPECT_LE(file.size(), 1024u);
  // The longest whole prefix that fits.
  std::string kept;
  for (const std::string& p : prefixes) {
    if (p.size() <= 1024) kept = p;
  }
  EXPECT_EQ(file, kept);
  EXPECT_TRUE(prog->out().ends_with("Error: cannot write NIXOR.APP: File too large ..."))
      << prog->out();
}

// Two hundred keys that are no hot keys, typed as fast as xdotool can, then Q: each key
// beeps, and each beep waits for the one before (275 ms), so the Q would wait almost a
// minute. The keyboard buffer holds 15 keys, as the PC's did: the rest are dropped, and the
// Q, typed once the flood is over, ends the run after the 15 beeps waiting before it (and
// the few that sounded while the flood was typed). The sound goes through SDL's disk
// driver, so the beeps really sound and are counted in what it wrote.
TEST_F(Surroundings, AKeyFloodCostsAtMostFifteenBeeps) {
  const std::string raw = dir_ + "/audio.raw";
  auto prog = start({}, {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", raw}});
  ASSERT_TRUE(menu_ready(*prog)) << prog->err();
  type(std::string(200, 'b'), 1);
  test::sleep_ms(300);
  key("q");
  EXPECT_EQ(prog->wait(20000), 0) << "the Q waited behind the beeps";
  const std::string bytes = test::read_file(raw);
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  const std::size_t beeps = test::find_bursts(samples, 960).size();
  EXPECT_GE(beeps, 1u);
  EXPECT_LE(beeps, 25u);
}

// The X server stops answering (stopped with SIGSTOP) while a form is open: a SIGTERM must
// still end the run within a few seconds, the finished answers on disk, although the
// shutdown cannot talk to the server any more.
TEST_F(Surroundings, AFrozenXServerDoesNotHoldASigtermBack) {
  auto prog = start();
  ASSERT_TRUE(menu_ready(*prog)) << prog->err();
  ASSERT_TRUE(three_answers()) << test::read_file("NIXOR.APP");
  ::kill(xvfb.pid(), SIGSTOP);
  prog->signal(SIGTERM);
  const int status = prog->wait(15000);
  ::kill(xvfb.pid(), SIGCONT);
  EXPECT_EQ(status, 0) << "the run waited for the X server";
  EXPECT_EQ(test::read_file("NIXOR.APP"), kThreeAnswers);
}

// A client (here xdotool; without a window manager nothing stops it) makes the window
// 32,767 pixels square: the program takes it back to its maximum size and draws nothing
// until it is there. Then down to 1 x 1 and back: the menu is drawn again as it was.
TEST_F(Surroundings, AHugeWindowIsTakenBackAndResizingKeepsWorking) {
  auto prog = start();
  ASSERT_TRUE(menu_ready(*prog)) << prog->err();
  test::xdotool(xvfb.display(), "windowsize " + win_ + " 32767 32767");
  test::sleep_ms(1500);
  ASSERT_TRUE(prog->running()) << prog->err();
  test::xdotool(xvfb.display(), "windowsize " + win_ + " 1 1");
  test::sleep_ms(300);
  test::xdotool(xvfb.display(), "windowsize " + win_ + " 640 350");
  EXPECT_TRUE(test::eventually(
      [&] {
        test::Screenshot shot;
        return test::screenshot(xvfb.display(), win_, shot) && shot.width == 640 &&
               test::ega_index(shot.at(265, 14)) == 15;
      },
      10000))
      << "the menu is not drawn again";
  key("Escape");
  EXPECT_EQ(prog->wait(10000), 0) << prog->err();
}

// A title picture of 8 x 32,767 pixels whose header says each of its 4 plane lines holds
// 65,535 bytes: 8.6 GB of padding to decode (the file is a hole of that size after its
// header, all literal zero bytes) for a picture of 256 KiB, many seconds of work. The
// window is already open; its close request and SIGTERM must end the run at once.
TEST_F(Surroundings, AQuitDuringASlowTitleDecodeEndsTheRunAtOnce) {
  std::string header(128, '\0');
  const auto le16 = [&header](int at, int value) {
    header[at] = static_cast<char>(value & 0xFF);
    header[at + 1] = static_cast<char>(value >> 8);
  };
  header[0] = 10;  // manufacturer
  header[1] = 5;   // version
  header[2] = 1;   // run-length encoded
  header[3] = 1;   // 1 bit per pixel
  le16(8, 7);      // Xmax: 8 pixels wide
  le16(10, 32766); // Ymax: 32,767 rows
  header[65] = 4;  // planes
  le16(66, 65535); // bytes per plane line
  test::write_file("NIXORAPP.OVL", header);
  const off_t padding = off_t{32767} * 4 * 65535;
  {
    const int fd = ::open("NIXORAPP.OVL", O_WRONLY);
    ASSERT_GE(fd, 0);
    const bool grown = ::ftruncate(fd, 128 + padding) == 0;
    ::close(fd);
    if (!grown) GTEST_SKIP() << "this file system holds no sparse file of 8.6 GB";
  }
  for (const bool close_request : {true, false}) {
    SCOPED_TRACE(close_request ? "close request" : "SIGTERM");
    auto prog = start();
    ASSERT_TRUE(find(*prog)) << prog->err();
    test::sleep_ms(300);  // well into the decoding
    ASSERT_TRUE(prog->running());
    if (close_request) {
      test::close_window(xvfb.display(), win_);
    } else {
      prog->signal(SIGTERM);
    }
    EXPECT_EQ(prog->wait(5000), 0) << "the run went on decoding";
    EXPECT_EQ(prog->out(), test::closing_lines(dir_));
  }
}

}  // namespace
}  // namespace nixor
