#include "host/console_text.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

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

// Binary mode for a console too: it takes "\n" as a line end, and all but the help's ASCII
// reaches it through write_text().
void prepare_text_output() {
  (void)_setmode(_fileno(stdout), _O_BINARY);
  (void)_setmode(_fileno(stderr), _O_BINARY);
}

// A console takes bytes in its output code page, the OEM one (437, 850 ...) unless the user
// chose another: UTF-8's "é" (C3 A9) shows there as "├⌐". Setting the code page to UTF-8 is
// not enough either: the C library may pass the bytes on one at a time, so that no
// character arrives whole (Wine's does, measured with its console on a terminal), or convert
// them from the ANSI code page first. A console gets UTF-16 through WriteConsoleW instead,
// as the program's own closing lines do (console_output.cpp).
bool write_text(std::FILE* stream, std::string_view utf8) {
  const DWORD which = stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE;
  const HANDLE handle = GetStdHandle(which);
  DWORD mode = 0;
  if ((stream != stdout && stream != stderr) || !GetConsoleMode(handle, &mode))
    return std::fwrite(utf8.data(), 1, utf8.size(), stream) == utf8.size();
  // What printf() left in the C library's buffer comes first.
  if (std::fflush(stream) != 0) return false;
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
