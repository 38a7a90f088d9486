#include "host/app_file.h"

#include "host/posix/durable.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace nixor {
namespace {

// What may be written to: an ordinary file, or a character device such as /dev/null. A FIFO
// or a socket would hold a form up for as long as its reader pleases; a block device is a
// disk, not an application file. A directory is left to open(), whose EISDIR says it best.
bool writable_kind(mode_t mode) { return S_ISREG(mode) || S_ISCHR(mode); }

constexpr const char* kNotOrdinary = "Not an ordinary file";

// The system's text for an error number.
Error system_error(int err) { return Error(std::strerror(err)); }

// The exclusive lock of the whole file for the time of one piece. flock() locks are shared
// by every run that opens the same file, also across a network file system that supports
// them; where locks are not supported at all the piece is written without one.
class PieceLock {
 public:
  explicit PieceLock(int fd) : fd_(fd) {
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        fd_ = -1;
        return;
      }
    }
  }
  ~PieceLock() {
    if (fd_ >= 0) ::flock(fd_, LOCK_UN);
  }
  PieceLock(const PieceLock&) = delete;
  PieceLock& operator=(const PieceLock&) = delete;

 private:
  int fd_;
};

}  // namespace

Result<void> AppFile::open_for_append(const char* path) {
  close();
  path_ = path;
  return open_by_name();
}

Result<void> AppFile::open_by_name() {
  int refused = 0;
  if (!storage_usable(refused)) return system_error(refused);
  // Refused before opening where the name shows its kind; the check of the open file closes
  // the gap of a name replaced between the two.
  struct stat st {};
  if (::stat(path_.c_str(), &st) == 0 && !writable_kind(st.st_mode) && !S_ISDIR(st.st_mode)) {
    return Error(kNotOrdinary);
  }
  // O_APPEND puts every write at the end of the file as it is then, as the original's
  // append mode did; no O_TRUNC, so an existing file (even one ending in an end-of-file
  // byte 26) is kept whole. O_NONBLOCK keeps the open of a FIFO from waiting for a reader;
  // O_NOCTTY keeps a terminal of that name from becoming ours; O_CLOEXEC keeps the handle
  // out of any child process.
  int fd;
  do {
    fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY,
                0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return system_error(errno);
  if (::fstat(fd, &st) != 0 || !writable_kind(st.st_mode)) {
    ::close(fd);
    return Error(kNotOrdinary);
  }
  // Writes to a device wait as writes do; only the open had to be kept from waiting.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  fd_ = fd;
  return {};
}

Result<void> AppFile::follow_name() {
  struct stat open_file {}, named {};
  if (::fstat(fd_, &open_file) != 0) return system_error(errno);
  if (::stat(path_.c_str(), &named) == 0 && named.st_dev == open_file.st_dev &&
      named.st_ino == open_file.st_ino) {
    return {};
  }
  // Deleted, renamed away or replaced: the rest of the application belongs in the file that
  // has the name now, not in one nobody will find.
  ::close(fd_);
  fd_ = -1;
  return open_by_name();
}

Result<void> AppFile::write(std::string_view bytes) {
  if (fd_ < 0) return Error(kAppFileNotOpen);
  if (Result<void> followed = follow_name(); !followed) return followed;
  const PieceLock lock(fd_);
  // Where this piece starts, so that a piece cut short by a full disk can be taken back
  // whole: the file then ends after the last complete answer, never in half a line.
  struct stat before {};
  const bool known_start = ::fstat(fd_, &before) == 0 && S_ISREG(before.st_mode);
  // Only this piece's own bytes are cut: if the file is not exactly as long as its start and
  // the `written` bytes (another writer that takes no lock has appended since), the piece
  // stays rather than anybody else's line going.
  const auto take_back = [&](std::size_t written) {
    struct stat now {};
    if (known_start && written > 0 && ::fstat(fd_, &now) == 0 &&
        now.st_size == before.st_size + static_cast<off_t>(written)) {
      if (::ftruncate(fd_, before.st_size) != 0) {
        // Nothing more can be done; the reason reported stays that of the failure.
      }
    }
  };
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd_, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = n < 0 ? errno : ENOSPC;
      take_back(bytes.size() - left);
      return system_error(err);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // Each piece is a completed answer (or the opening text); pushing it to the disk now is
  // what lets a power cut lose no more than the answer being typed.
  int err = 0;
  const Durability kept = make_durable(fd_, err);
  if (kept == Durability::kept) return {};
  // Bytes that storage refused are taken back, so that the file as it stands is what a
  // reload of the page finds.
  if (kept == Durability::lost) take_back(bytes.size());
  return system_error(err);
}

void AppFile::close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

}  // namespace nixor
