#include "host/title_file.h"

#include <windows.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "host/windows/windows_text.h"

namespace nixor {
namespace {

// Bytes read from the file at a time: the 640 x 350 title picture fits in a few chunks, and
// a huge file of that name costs no more than the bytes its header asks for.
constexpr DWORD kReadChunkBytes = 32 * 1024;

class HandleSource final : public PcxSource {
 public:
  HandleSource(HANDLE h, const std::function<bool()>& keep_going)
      : h_(h), buffer_(kReadChunkBytes), keep_going_(keep_going) {}
  std::span<const uint8_t> next_chunk() override {
    DWORD n = 0;
    if (!ReadFile(h_, buffer_.data(), kReadChunkBytes, &n, nullptr)) {
      failed_ = true;
      return {};
    }
    return {buffer_.data(), n};
  }
  bool failed() const override { return failed_; }
  bool keep_going() override { return !keep_going_ || keep_going_(); }

 private:
  HANDLE h_;
  std::vector<uint8_t> buffer_;
  bool failed_ = false;
  const std::function<bool()>& keep_going_;
};

class UniqueHandle {
 public:
  explicit UniqueHandle(HANDLE h) : h_(h) {}
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  ~UniqueHandle() {
    if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
  }
  HANDLE get() const { return h_; }

 private:
  HANDLE h_;
};

}  // namespace

Result<void> load_pcx_file(Graphics& gfx, int16_t memory_kind, const char* file_name,
                           BufferDescriptor& desc, int16_t display_type,
                           const std::function<bool()>& keep_going) {
  if (file_name == nullptr) return Error(Status::pcx_cannot_open);
  std::wstring wide;
  if (!win::widen(file_name, wide)) return Error(Status::pcx_cannot_open);
  // A device of that name (CON would wait for keys, a port has effects of its own when
  // opened) and a directory are refused before anything is opened; the check of the open
  // handle closes the gap of a name replaced between the two.
  if (win::is_device_name(file_name)) return Error(Status::pcx_not_regular);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return Error(Status::pcx_cannot_open);
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return Error(Status::pcx_not_regular);
  UniqueHandle h(CreateFileW(wide.c_str(), GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (h.get() == INVALID_HANDLE_VALUE) return Error(Status::pcx_cannot_open);
  if (GetFileType(h.get()) != FILE_TYPE_DISK) return Error(Status::pcx_not_regular);
  HandleSource source(h.get(), keep_going);
  const Status decoded = decode_pcx(source, gfx, memory_kind, desc, display_type);
  if (decoded != Status::ok) return Error(decoded);
  return {};
}

}  // namespace nixor
