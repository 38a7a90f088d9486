// Odd files met by whole runs of the real program on the headless backend: NIXOR.APP larger
// than 4 GiB, deleted or replaced while a form runs, or shared by two writers on a full disk;
// and NIXORAPP.OVL that is a directory, a FIFO, empty, or a huge sparse file of which only
// the header and the picture's bytes may be read. (A NIXOR.APP that cannot be written at all
// is covered by the forms' own whole-run tests.)
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/shell/startup.h"
#include "host/app_file.h"
#include "support/app_texts.h"
#include "support/files.h"
#include "support/program.h"

namespace nixor {
namespace {

namespace fs = std::filesystem;
using test::answer_lines;
using test::banner;
using test::line;
using test::numbered;
using test::type_answers;

constexpr uint64_t kGiB = uint64_t{1} << 30;

class OddAppFile : public test::TempDirTest {};

// Files past the 2 GiB and the 4 GiB marks (sparse, so the test needs no disk for them): the
// application goes after the last byte, which a signed or an unsigned 32-bit offset could not
// reach (armhf's off_t without _FILE_OFFSET_BITS=64). The test makes and reads the file with
// 64-bit offsets whatever the build's off_t, so that only the program's own can fail.
TEST_F(OddAppFile, ASparseFileLargerThanTwoOrFourGibIsAppendedTo) {
  for (const uint64_t hole : {2 * kGiB + 12345, 4 * kGiB + 12345}) {
    SCOPED_TRACE(hole);
    const std::string tail = "end of an old run\r\n";
    {
      const int fd = ::open("NIXOR.APP", O_WRONLY | O_CREAT | O_TRUNC | O_LARGEFILE, 0644);
      ASSERT_GE(fd, 0);
      if (::ftruncate64(fd, static_cast<off64_t>(hole)) != 0) {
        ::close(fd);
        GTEST_SKIP() << "this file system holds no file of " << hole << " bytes";
      }
      ASSERT_EQ(::pwrite64(fd, tail.data(), tail.size(), static_cast<off64_t>(hole)),
                static_cast<ssize_t>(tail.size()));
      ::close(fd);
    }
    const auto uni = numbered("u", 11), artist = numbered("a", 5);
    HeadlessDevice dev;
    dev.wait(100).keys("a");
    type_answers(dev, uni);
    type_answers(dev, artist);
    dev.wait(300).keys("q");
    const test::RunResult run = test::run_headless(dev);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.substr(run.out.size() - std::string(kCreditLines).size()), kCreditLines);

    const std::string added = test::universal_section(uni) + banner("ARTIST APPLICATION") +
                              answer_lines(test::kArtistLabels, artist);
    const uint64_t old_size = hole + tail.size();
    ASSERT_EQ(fs::file_size("NIXOR.APP"), old_size + added.size());
    std::string back(tail.size() + added.size(), '\0');
    const int fd = ::open("NIXOR.APP", O_RDONLY | O_LARGEFILE);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pread64(fd, back.data(), back.size(), static_cast<off64_t>(hole)),
              static_cast<ssize_t>(back.size()));
    std::array<char, 4096> head{};
    ASSERT_EQ(::pread(fd, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
    ::close(fd);
    EXPECT_EQ(back, tail + added);
    EXPECT_EQ(std::string(head.data(), head.size()), std::string(head.size(), '\0'));
  }
}

// The file is deleted after three answers of the universal form, and later, after two
// answers of the artist form, renamed away and replaced by another file of that name: every
// answer goes to the file that is NIXOR.APP when it is written, none to a file nobody sees.
TEST_F(OddAppFile, AFileDeletedOrReplacedMidFormGetsTheRestOfTheApplication) {
  const auto uni = numbered("u", 11), artist = numbered("a", 5);
  HeadlessDevice dev;
  dev.wait(100).keys("a");
  type_answers(dev, {uni.begin(), uni.begin() + 3});
  dev.then([](HeadlessDevice&) { fs::remove("NIXOR.APP"); });
  type_answers(dev, {uni.begin() + 3, uni.end()});
  type_answers(dev, {artist.begin(), artist.begin() + 2});
  dev.then([](HeadlessDevice&) {
    fs::rename("NIXOR.APP", "OLD.APP");
    test::write_file("NIXOR.APP", "replaced\r\n");
  });
  type_answers(dev, {artist.begin() + 2, artist.end()});
  dev.wait(300).keys("q");
  const test::RunResult run = test::run_headless(dev);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, test::crlf(16) + kCreditLines);
  std::string after_delete;
  for (std::size_t i = 3; i < uni.size(); ++i) after_delete += line(test::kUniversalLabels[i] + uni[i]);
  after_delete += banner("ARTIST APPLICATION") + line(test::kArtistLabels[0] + artist[0]) +
                  line(test::kArtistLabels[1] + artist[1]);
  std::string after_replace = "replaced\r\n";
  for (std::size_t i = 2; i < artist.size(); ++i) after_replace += line(test::kArtistLabels[i] + artist[i]);
  EXPECT_EQ(test::read_file("OLD.APP"), after_delete);
  EXPECT_EQ(test::read_file("NIXOR.APP"), after_replace);
}

// Two writers append to one NIXOR.APP at once on a small disk until it is full, many times
// over: each writer's lines, of lengths that vary so that the last one is cut short by the
// full disk, must all be in the file, whole and in order, exactly as far as the writer was
// told they were written; nothing of a piece that failed may stay. A take-back that cut the
// file to the size seen before its write would erase the other writer's line written since.
class SharedAppFile : public test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    disk_ = dir_ + "/disk";
    fs::create_directory(disk_);
    if (::mount("tmpfs", disk_.c_str(), "tmpfs", 0, "size=16k") != 0) {
      GTEST_SKIP() << "a small tmpfs cannot be mounted here (needs root)";
    }
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) ::umount2(disk_.c_str(), MNT_DETACH);
    TempDirTest::TearDown();
  }
  std::string disk_;
  bool mounted_ = false;
};

std::string writer_line(int writer, int n) {
  // 20 to 88 bytes with the line end: tmpfs fills page by page, so a piece that crosses
  // into a page that cannot be had is written in part.
  return "writer " + std::to_string(writer) + " line " + std::to_string(n) + " " +
         std::string(static_cast<std::size_t>(n * 7 % 69), static_cast<char>('a' + writer));
}

TEST_F(SharedAppFile, TwoWritersOnAFullDiskLoseNoLineOfEachOther) {
  const std::string path = disk_ + "/NIXOR.APP";
  constexpr int kRounds = 150;
  int cut_short = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    fs::remove(path);
    int counts[2] = {0, 0};
    int pipes[2][2];
    pid_t pids[2];
    std::fflush(nullptr);
    for (int w = 0; w < 2; ++w) {
      ASSERT_EQ(::pipe(pipes[w]), 0);
      pids[w] = ::fork();
      if (pids[w] == 0) {
        AppFile file;
        int written = 0;
        Result<void> last = file.open_for_append(path.c_str());
        while (last) {
          last = file.write_line(writer_line(w, written));
          if (last) ++written;
        }
        const bool cut = last.error().text() == "No space left on device";
        const int report[2] = {written, cut ? 1 : 0};
        if (::write(pipes[w][1], report, sizeof report) != sizeof report) _exit(2);
        _exit(0);
      }
      ::close(pipes[w][1]);
    }
    for (int w = 0; w < 2; ++w) {
      int report[2] = {0, 0};
      ASSERT_EQ(::read(pipes[w][0], report, sizeof report), static_cast<ssize_t>(sizeof report));
      ::close(pipes[w][0]);
      int status = 0;
      ::waitpid(pids[w], &status, 0);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      counts[w] = report[0];
      cut_short += report[1];
    }
    const std::string text = test::read_file(path);
    ASSERT_TRUE(text.empty() || text.ends_with("\r\n")) << "a torn last line";
    int next[2] = {0, 0};
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t end = text.find("\r\n", start);
      ASSERT_NE(end, std::string::npos);
      const std::string l = text.substr(start, end - start);
      const int w = l.starts_with("writer 0 ") ? 0 : l.starts_with("writer 1 ") ? 1 : -1;
      ASSERT_GE(w, 0) << "a torn line: " << l;
      ASSERT_EQ(l, writer_line(w, next[w])) << "a line lost or torn before this one";
      ++next[w];
      start = end + 2;
    }
    ASSERT_EQ(next[0], counts[0]) << "writer 0 was told of lines that are not there";
    ASSERT_EQ(next[1], counts[1]) << "writer 1 was told of lines that are not there";
  }
  // The rounds must really have run into the full disk.
  EXPECT_EQ(cut_short, 2 * kRounds);
}

// Bytes this process has read through read() and the like so far.
uint64_t bytes_read_by_process() {
  std::ifstream io("/proc/self/io");
  std::string key;
  uint64_t value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return 0;
}

struct MenuRun {
  test::RunResult run;
  std::array<uint8_t, kScreenPixels> menu{};
  uint64_t bytes_read = 0;
};

// One run to the menu and out again with Quit, keeping the menu screen.
MenuRun run_to_menu() {
  MenuRun r;
  HeadlessDevice dev;
  dev.wait(100).then([&r](HeadlessDevice& d) { r.menu = d.frame(); }).keys("q");
  const uint64_t before = bytes_read_by_process();
  r.run = test::run_headless(dev);
  r.bytes_read = bytes_read_by_process() - before;
  return r;
}

class OddTitleFile : public test::TempDirTest {};

// A directory, a FIFO without a writer (which a blocking open would wait on for ever) and
// an empty file: each leaves the black screen that no file leaves, without a word.
TEST_F(OddTitleFile, ADirectoryAFifoAndAnEmptyFileLeaveTheMenuOnBlack) {
  const MenuRun none = run_to_menu();
  ASSERT_EQ(none.run.status, 0);
  ASSERT_EQ(none.run.out, kCreditLines);
  for (const char* kind : {"directory", "fifo", "empty"}) {
    SCOPED_TRACE(kind);
    const std::string k = kind;
    if (k == "directory") fs::create_directory("NIXORAPP.OVL");
    if (k == "fifo") {
      ASSERT_EQ(::mkfifo("NIXORAPP.OVL", 0644), 0);
    }
    if (k == "empty") test::write_file("NIXORAPP.OVL", "");
    const MenuRun r = run_to_menu();
    EXPECT_EQ(r.run.status, 0);
    EXPECT_EQ(r.run.out, kCreditLines);
    EXPECT_TRUE(r.menu == none.menu);
    fs::remove("NIXORAPP.OVL");
  }
}

// The title picture followed by 8 GiB of hole: the menu shows the picture as from the plain
// file, and the run reads no more than the picture's bytes and one read-ahead chunk; reading
// the whole file would have taken 8 GiB.
TEST_F(OddTitleFile, AHugeFileIsReadOnlyAsFarAsThePicture) {
  const std::string picture = test::read_file(NIXOR_SOURCE_DIR "/assets/NIXORAPP.OVL");
  ASSERT_GT(picture.size(), 128u);
  test::write_file("NIXORAPP.OVL", picture);
  const MenuRun plain = run_to_menu();
  ASSERT_EQ(plain.run.status, 0);
  fs::remove("NIXORAPP.OVL");
  ASSERT_FALSE(run_to_menu().menu == plain.menu) << "the picture is not on the menu";
  test::write_file("NIXORAPP.OVL", picture);

  {
    const int fd = ::open("NIXORAPP.OVL", O_WRONLY);
    ASSERT_GE(fd, 0);
    const bool grown = ::ftruncate(fd, static_cast<off_t>(8 * kGiB)) == 0;
    ::close(fd);
    if (!grown) GTEST_SKIP() << "this file system holds no file of 8 GiB";
  }
  const MenuRun huge = run_to_menu();
  EXPECT_EQ(huge.run.status, 0);
  EXPECT_EQ(huge.run.out, kCreditLines);
  EXPECT_TRUE(huge.menu == plain.menu);
  EXPECT_LT(huge.bytes_read, picture.size() + (uint64_t{1} << 20));
  // The plain picture is read whole or nearly: the bound above is not met by reading nothing.
  EXPECT_GE(plain.bytes_read, picture.size() / 2);
  std::printf("title picture of %zu bytes: %llu bytes read from it alone, %llu from it with 8 GiB after it\n",
              picture.size(), static_cast<unsigned long long>(plain.bytes_read),
              static_cast<unsigned long long>(huge.bytes_read));
}

}  // namespace
}  // namespace nixor
