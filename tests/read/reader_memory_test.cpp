// nixorapp-read's memory on files made to cost it the most: millions of empty lines, of
// banners, of runs, of board lines and of torn lines, each of about 8 MiB. The real binary
// runs with an address-space limit, as a shared machine or a container would give it, and its
// peak resident size is held to a small multiple of the file's size.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/forms/catalogue.h"
#include "app/forms/logo.h"
#include "support/files.h"
#include "support/posix/process.h"
#include "support/temp_dir.h"

namespace nixor {
namespace {

struct Usage {
  int status = -1;       // the exit status, or 128 + the signal that ended it
  uint64_t max_rss = 0;  // bytes
};

// Runs nixorapp-read with `args`, its output to /dev/null, its standard error to err.txt,
// under an address-space limit of `limit` bytes. Python starts it and reads its peak: a child
// forked from this test and then exec'd would count the test's own pages in its peak (Linux
// carries the peak of the process image across exec), one forked from a small process does not.
Usage run_limited(const std::vector<std::string>& args, uint64_t limit) {
  test::write_file("limited.py",
                   "import resource, subprocess, sys\n"
                   "limit = int(sys.argv[1])\n"
                   "def limited(): resource.setrlimit(resource.RLIMIT_AS, (limit, limit))\n"
                   "r = subprocess.run(sys.argv[2:], stdout=subprocess.DEVNULL,\n"
                   "                   stderr=open('err.txt', 'wb'), preexec_fn=limited)\n"
                   "status = r.returncode if r.returncode >= 0 else 128 - r.returncode\n"
                   "print(status, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n");
  std::string command = "python3 limited.py " + std::to_string(limit) + " " + NIXOR_READ_BINARY;
  for (const std::string& a : args) command += " " + a;
  std::string out;
  Usage u;
  if (test::run_command(command, &out) != 0) return u;
  unsigned long long kib = 0;
  if (std::sscanf(out.c_str(), "%d %llu", &u.status, &kib) != 2) return u;
  u.max_rss = kib * 1024;
  return u;
}

std::string repeated(const std::string& unit, std::size_t size) {
  std::string s;
  s.reserve(size + unit.size());
  while (s.size() < size) s += unit;
  return s;
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

constexpr std::size_t kSize = 8u << 20;
// The program itself (its code, the C++ library's, the first heap) before any file.
constexpr uint64_t kBase = 16u << 20;

class ReaderMemory : public test::TempDirTest {
 protected:
  void SetUp() override {
    if (kSanitized) GTEST_SKIP() << "the sanitizers reserve terabytes of address space and keep freed memory";
    TempDirTest::SetUp();
  }
};

TEST_F(ReaderMemory, TheSplitViewsTakeAFewTimesTheFilesSizeWhateverItHolds) {
  const std::string crlf = "\r\n";
  const std::string vga = banner_line("VGA APPLICATION") + crlf;
  const std::string courier = banner_line("COURIER APPLICATION") + crlf;
  std::string boards;
  for (const Board& b : kCourierBoards) boards += std::string(b.name.label) + "a" + crlf;
  std::string vga_answers = vga;
  for (const Question& q : kVgaQuestions) vga_answers += std::string(q.label) + crlf;
  std::string heading;
  for (std::string_view l : kLogoLines) heading += std::string(l) + crlf;
  heading += std::string(kIntroductionLine) + crlf + crlf;
  struct Case {
    const char* what;
    std::string file;
  };
  const Case cases[] = {
      {"CR LF line ends", repeated(crlf, kSize)},
      {"LF line ends", repeated("\n", kSize)},
      {"one banner, then line ends", vga + repeated("\n", kSize)},
      {"banners", repeated(vga, kSize)},
      {"universal banners, each a run", repeated(banner_line(kUniversalForm.title) + crlf, kSize)},
      {"logo headings, each a run", repeated(heading, kSize)},
      {"board lines", repeated(courier + boards, kSize)},
      // Edited by hand: the split of a board line once took the square of its blanks' number.
      {"a board line of blanks", courier + std::string(kCourierBoards[0].name.label) + std::string(kSize, ' ') + crlf},
      {"answers", repeated(vga_answers, kSize)},
      // One line of full blocks (byte 219), three bytes each in UTF-8: once converted whole,
      // and again in the CSV's cell, they took 11 times the file.
      {"one answer of 8 MiB", vga + std::string(kVgaQuestions[0].label) + std::string(kSize, '\xDB') + crlf},
      {"one line of 8 MiB", std::string(kSize, '\xDB') + crlf},
      // Each line a torn "x" and the logo's first line glued to it.
      {"torn lines", vga + repeated("x" + std::string(kLogoLines[0]) + crlf, kSize)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::write_file("big.app", c.file);
    // The file itself, and for each banner of 68 bytes a section of 144, for each board line
    // of 15 bytes a board of 88: 48 MB for the board lines, the most (1.2 GB for the line
    // ends before they were kept as blocks).
    const uint64_t bound = kBase + 6 * c.file.size();
    for (const char* mode : {"--json", "--csv"}) {
      SCOPED_TRACE(mode);
      const Usage u = run_limited({mode, "big.app"}, 2 * bound);
      EXPECT_EQ(u.status, 0) << test::read_file("err.txt");
      EXPECT_LE(u.max_rss, bound) << "peak " << u.max_rss / 1024 << " KiB";
      std::printf("  %-32s %-6s peak %6llu KiB for %zu KiB\n", c.what, mode,
                  static_cast<unsigned long long>(u.max_rss / 1024), c.file.size() / 1024);
    }
  }
}

// The largest file the split views take, as many line ends, under a limit of a few times its
// size; and under a limit that leaves too little for it, a message and status 1, not an abort.
TEST_F(ReaderMemory, TheLargestFileFitsAndTooLittleMemoryGivesAMessage) {
  test::write_file("big.app", repeated("\r\n", 63u << 20));
  const Usage fits = run_limited({"--csv", "big.app"}, kBase + 4 * (63u << 20));
  EXPECT_EQ(fits.status, 0) << test::read_file("err.txt");
  const Usage tight = run_limited({"--json", "big.app"}, kBase + (32u << 20));
  EXPECT_EQ(tight.status, 1);
  EXPECT_EQ(test::read_file("err.txt"),
            "nixorapp-read: big.app: not enough memory to split it; nixorapp-read without an "
            "option prints it\n");
}

}  // namespace
}  // namespace nixor
