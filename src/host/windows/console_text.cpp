#include "host/console_text.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "host/windows/windows_text.h"

namespace nixor {
namespace {

// Windows 7's console refused a single write of more than about 64 KiB (its shared heap);
// the pieces stay well below that.
constexpr std::size_t kPieceUnits = 8192;

bool is_high_surrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }

}  // namespace

// A console takes bytes in its output code page, the OEM one (437, 850 ...) unless the user
// chose another: UTF-8's "é" (C3 A9) shows there as "├⌐". Setting the code page to UTF-8 is
// not enough either: the C library may pass the bytes on one at a time, so that no
// character arrives whole (Wine's does, measured with its console on a terminal), or convert
// them from the ANSI code page first. A console gets UTF-16 through WriteConsoleW instead,
// as the program's own closing lines do (console_output.cpp). A file or a pipe gets the bytes
// through WriteFile, past the C library's text mode.
bool write_text(std::FILE* stream, std::string_view utf8) {
  if (stream != stdout && stream != stderr)
    return std::fwrite(utf8.data(), 1, utf8.size(), stream) == utf8.size();
  const HANDLE handle = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  // What printf() left in the C library's buffer comes first.
  if (std::fflush(stream) != 0) return false;
  DWORD mode = 0;
  if (!GetConsoleMode(handle, &mode)) {
    for (std::size_t at = 0; at < utf8.size();) {
      DWORD written = 0;
      const DWORD n = static_cast<DWORD>(std::min<std::size_t>(utf8.size() - at, 1u << 30));
      if (!WriteFile(handle, utf8.data() + at, n, &written, nullptr) || written == 0) return false;
      at += written;
    }
    return true;
  }
  const std::wstring text = win::widen_lossy(utf8);
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t n = std::min(kPieceUnits, text.size() - at);
    // A character beyond U+FFFF is two units, kept together.
    if (n < text.size() - at && is_high_surrogate(text[at + n - 1])) --n;
    DWORD written = 0;
    if (!WriteConsoleW(handle, text.data() + at, static_cast<DWORD>(n), &written, nullptr) ||
        written == 0)
      return false;
    at += written;
  }
  return true;
}

}  // namespace nixor
