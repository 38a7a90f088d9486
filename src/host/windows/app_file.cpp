#include "host/app_file.h"

#include <windows.h>

#include "host/windows/windows_text.h"

// The Windows form of the application file's rules. The header's int holds the Windows
// handle: kernel handles are 32-bit values also in 64-bit processes (HandleToLong and
// LongToHandle are made for this), positive when valid, so -1 still means "not open". No C
// runtime descriptor is made, so none of the standard descriptors can ever end up on the file.
namespace nixor {
namespace {

constexpr const char* kNotOrdinary = "Not an ordinary file";

HANDLE handle_of(int fd) { return LongToHandle(fd); }

// The system's text for an error code from GetLastError().
Error system_error(DWORD code) { return Error(win::error_text(code)); }

// An ordinary file on a disk: not a device (the null device, the console, a port), not a
// pipe and not a directory.
bool ordinary_file(HANDLE h) {
  if (GetFileType(h) != FILE_TYPE_DISK) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  return GetFileInformationByHandle(h, &info) != 0 &&
         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The exclusive lock of the whole file for the time of one piece, taken by every run that
// writes the file, so that the pieces of two runs never mix and a take-back cuts only its
// own bytes. Where the file system has no locks the piece is written without one.
class PieceLock {
 public:
  explicit PieceLock(HANDLE h) : h_(h) {
    OVERLAPPED whole{};
    locked_ = LockFileEx(h_, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole) != 0;
  }
  ~PieceLock() {
    if (!locked_) return;
    OVERLAPPED whole{};
    UnlockFileEx(h_, 0, MAXDWORD, MAXDWORD, &whole);
  }
  PieceLock(const PieceLock&) = delete;
  PieceLock& operator=(const PieceLock&) = delete;

 private:
  HANDLE h_;
  bool locked_ = false;
};

}  // namespace

Result<void> AppFile::open_for_append(const char* path) {
  close();
  path_ = path == nullptr ? "" : path;
  return open_by_name();
}

Result<void> AppFile::open_by_name() {
  const char* path = path_.c_str();
  std::wstring wide;
  if (path_.empty() || !win::widen(path_, wide)) return system_error(ERROR_INVALID_NAME);
  // Refused before opening where the name shows its kind: a device name is a device in every
  // folder, and a directory would only say "Access is denied". The check of the open handle
  // below closes the gap of a name replaced between the two.
  if (win::is_device_name(path)) return Error(kNotOrdinary);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return Error(kNotOrdinary);
  }
  // OPEN_ALWAYS creates a missing file and never truncates an existing one (even one ending
  // in an end-of-file byte 26). Write access, not append access alone, because the take-back
  // of a cut piece sets the end of the file; each write is still placed at the end by its
  // offset (write() below). Other programs may read and write the file meanwhile, but not
  // delete or rename it: the answers of a form can then never go to a file that no longer
  // has the name. The handle is not inherited by child processes.
  HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return system_error(GetLastError());
  if (!ordinary_file(h)) {
    CloseHandle(h);
    return Error(kNotOrdinary);
  }
  fd_ = HandleToLong(h);
  return {};
}

// The file is opened without FILE_SHARE_DELETE, so while it is open no one can delete,
// rename or replace it: the name always leads to the open file.
Result<void> AppFile::follow_name() { return {}; }

Result<void> AppFile::write(std::string_view bytes) {
  if (fd_ < 0) return Error(kAppFileNotOpen);
  if (Result<void> followed = follow_name(); !followed) return followed;
  if (bytes.empty()) return {};
  HANDLE h = handle_of(fd_);
  PieceLock lock(h);
  // Where this piece starts, so that a piece cut short by a full disk can be taken back
  // whole: the file then ends after the last complete answer, never in half a line.
  LARGE_INTEGER start{};
  const bool known_start = GetFileSizeEx(h, &start) != 0;
  // One WriteFile for the whole piece. The offset 0xFFFFFFFF:0xFFFFFFFF writes at the end of
  // the file as it is at that moment, as the append mode of DOS and O_APPEND do.
  OVERLAPPED at_end{};
  at_end.Offset = MAXDWORD;
  at_end.OffsetHigh = MAXDWORD;
  DWORD written = 0;
  const BOOL ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, &at_end);
  if (!ok || written != bytes.size()) {
    const DWORD err = ok ? ERROR_DISK_FULL : GetLastError();
    if (known_start && written > 0) {
      FILE_END_OF_FILE_INFO end{};
      end.EndOfFile = start;
      if (!SetFileInformationByHandle(h, FileEndOfFileInfo, &end, sizeof end)) {
        // Nothing more can be done; the reason reported stays that of the write.
      }
    }
    return system_error(err);
  }
  // Each piece is a completed answer (or the opening text); pushing it to the disk now is
  // what lets a power cut lose no more than the answer being typed.
  if (!FlushFileBuffers(h)) return system_error(GetLastError());
  return {};
}

void AppFile::close() {
  if (fd_ >= 0) {
    CloseHandle(handle_of(fd_));
    fd_ = -1;
  }
}

}  // namespace nixor
