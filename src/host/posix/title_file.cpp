#include "host/title_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <span>
#include <vector>

namespace nixor {
namespace {

// Bytes read from the file at a time: the 640 x 350 title picture fits in a few chunks, and
// a huge file of that name costs no more than the bytes its header asks for.
constexpr std::size_t kReadChunkBytes = 32 * 1024;

class FdSource final : public PcxSource {
 public:
  FdSource(int fd, const std::function<bool()>& keep_going)
      : fd_(fd), buffer_(kReadChunkBytes), keep_going_(keep_going) {}
  std::span<const uint8_t> next_chunk() override {
    for (;;) {
      ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
      if (n > 0) return {buffer_.data(), static_cast<std::size_t>(n)};
      if (n == 0) return {};
      if (errno == EINTR) continue;
      failed_ = true;
      return {};
    }
  }
  bool failed() const override { return failed_; }
  bool keep_going() override { return !keep_going_ || keep_going_(); }

 private:
  int fd_;
  std::vector<uint8_t> buffer_;
  bool failed_ = false;
  const std::function<bool()>& keep_going_;
};

class UniqueFd {
 public:
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

Result<void> load_pcx_file(Graphics& gfx, int16_t memory_kind, const char* file_name,
                           BufferDescriptor& desc, int16_t display_type,
                           const std::function<bool()>& keep_going) {
  if (file_name == nullptr) return Error(Status::pcx_cannot_open);
  // A device of that name is refused before it is ever opened (opening some devices has
  // effects of its own); the check after opening closes the gap of a name replaced between
  // the two. O_NONBLOCK makes the open of a FIFO return at once instead of waiting for a
  // writer.
  struct stat st {};
  if (::stat(file_name, &st) != 0) return Error(Status::pcx_cannot_open);
  if (!S_ISREG(st.st_mode)) return Error(Status::pcx_not_regular);
  UniqueFd fd(::open(file_name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) return Error(Status::pcx_cannot_open);
  if (::fstat(fd.get(), &st) != 0) return Error(Status::pcx_read_failed);
  if (!S_ISREG(st.st_mode)) return Error(Status::pcx_not_regular);
  FdSource source(fd.get(), keep_going);
  const Status decoded = decode_pcx(source, gfx, memory_kind, desc, display_type);
  if (decoded != Status::ok) return Error(decoded);
  return {};
}

}  // namespace nixor
