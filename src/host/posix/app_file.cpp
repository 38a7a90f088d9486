#include "host/app_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace nixor {

bool AppFile::open_for_append(const char* path) {
  close();
  error_.clear();
  // O_APPEND puts every write at the end of the file as it is then, as the original's
  // append mode did; no O_TRUNC, so an existing file (even one ending in an end-of-file
  // byte 26) is kept whole. O_CLOEXEC keeps the handle out of any child process.
  int fd;
  do {
    fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return fail(errno);
  fd_ = fd;
  return true;
}

bool AppFile::write(std::string_view bytes) {
  if (fd_ < 0) return false;
  // Where this piece starts, so that a piece cut short by a full disk can be taken back
  // whole: the file then ends after the last complete answer, never in half a line.
  struct stat before {};
  const bool known_start = ::fstat(fd_, &before) == 0 && S_ISREG(before.st_mode);
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd_, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = n < 0 ? errno : ENOSPC;
      if (known_start && left < bytes.size()) {
        if (::ftruncate(fd_, before.st_size) != 0) {
          // Nothing more can be done; the reason reported stays that of the write.
        }
      }
      return fail(err);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // Each piece is a completed answer (or the opening text); pushing it to the disk now is
  // what lets a power cut lose no more than the answer being typed. Devices and special
  // files that cannot be synced answer EINVAL, which is no failure of the write.
  if (::fdatasync(fd_) != 0 && errno != EINVAL && errno != ENOTSUP) return fail(errno);
  return true;
}

bool AppFile::write_line(std::string_view line) {
  std::string piece;
  piece.reserve(line.size() + kLineEnd.size());
  piece.append(line);
  piece.append(kLineEnd);
  return write(piece);
}

void AppFile::close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

bool AppFile::fail(int err) {
  error_ = std::strerror(err);
  return false;
}

}  // namespace nixor
