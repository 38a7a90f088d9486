/*
 * Prepares PCX test pictures by running a Python script into a folder beside the program, and
 * reads back the list of cases and PGM pictures. pcx_fixture_dir reuses or rebuilds the folder
 * under a file lock, and pcx_cases reads the list from the folder it returned. Missing tools give
 * an empty path and a reason, other script failures an exception.
 */
#include "support/posix/pcx_fixtures.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "support/files.h"

namespace nixor::test {
namespace fs = std::filesystem;

namespace {

// The fixture maker needs Pillow, which lives with the system's Python.
std::string python() {
  return fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

class FileLock {
 public:
  explicit FileLock(const fs::path& file) : fd_(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  // A copy would close the same descriptor twice.
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_;
};

}  // namespace

fs::path pcx_fixture_dir(std::string& why) {
  const fs::path script = fs::path(NIXOR_SOURCE_DIR) / "tests" / "kit" / "pcx" / "make_fixtures.py";
  // Beside the program in the build folder, whatever the current directory of the test.
  const fs::path base = fs::path(NIXOR_BINARY).parent_path();
  const fs::path dir = base / "pcx-fixtures";
  const fs::path stamp = dir / "cases.txt";
  // Held until return, so test processes running side by side wait for one build and then find its
  // stamp fresh.
  FileLock lock(base / "pcx-fixtures.lock");
  // Made again whenever the maker is newer than what it made.
  if (fs::exists(stamp) && fs::last_write_time(stamp) >= fs::last_write_time(script)) return dir;
  fs::remove_all(dir);
  const fs::path log = base / "pcx-fixtures.log";
  const std::string cmd = python() + " '" + script.string() + "' '" + dir.string() + "' >'" +
                          log.string() + "' 2>&1";
  const int rc = std::system(cmd.c_str());
  if (rc == 0 && fs::exists(stamp)) return dir;
  std::ifstream in(log);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A half-made folder must go, or its stamp could pass for a finished set next time. The log lies
  // outside it.
  fs::remove_all(dir);
  if (WIFEXITED(rc) && WEXITSTATUS(rc) == 77) {
    why = "PCX fixture tools are missing (run scripts/install-deps): " + text;
    return {};
  }
  throw std::runtime_error("make_fixtures.py failed: " + text);
}

std::vector<PcxCase> pcx_cases(const fs::path& dir) {
  std::ifstream in(dir / "cases.txt");
  std::vector<PcxCase> cases;
  std::string name, kind;
  while (in >> name >> kind) cases.push_back({name, kind == "accept"});
  return cases;
}

Picture read_pgm(const fs::path& file) {
  const std::vector<uint8_t> bytes = bytes_of(read_file(file));
  // The text header has to fit in these 64 bytes; the pixels are taken from bytes instead.
  std::string head(bytes.begin(), bytes.begin() + std::min<std::size_t>(bytes.size(), 64));
  std::istringstream in(head);
  std::string magic;
  int maxval = 0;
  Picture pic;
  in >> magic >> pic.width >> pic.height >> maxval;
  if (magic != "P5" || maxval != 15) throw std::runtime_error("not a fixture PGM: " + file.string());
  // tellg stands just after maxval, and one whitespace byte ends the header. For "P5\n4 2\n15\n"
  // it gives 9, so the pixels start at 10.
  const std::size_t start = static_cast<std::size_t>(in.tellg()) + 1;
  pic.pixels.assign(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end());
  if (pic.pixels.size() != static_cast<std::size_t>(pic.width) * pic.height)
    throw std::runtime_error("short PGM: " + file.string());
  return pic;
}

}  // namespace nixor::test
