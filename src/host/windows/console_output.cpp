#include "host/console_output.h"

#include <windows.h>

#include <mutex>
#include <string>

#include "host/output_queue.h"
#include "host/windows/console_target.h"
#include "host/windows/windows_text.h"

namespace nixor {
namespace {

// A console is given the text as UTF-16, which it shows as written whatever its code page
// (the credit lines' ═ stays ═ under code page 437 or 850); a file or pipe gets the bytes as
// they are, the same bytes as on Linux. A console holds its writers up while the user selects
// text in it (QuickEdit): the queue keeps that from holding the program up.
bool write_all(const std::string& bytes) {
  const ConsoleTarget target = standard_output_target();
  if (target.kind == ConsoleTarget::Kind::Console) {
    const std::wstring text = win::widen_lossy(bytes);
    const wchar_t* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
      DWORD n = 0;
      if (!WriteConsoleW(target.handle, p, static_cast<DWORD>(left), &n, nullptr) || n == 0) {
        return false;
      }
      p += n;
      left -= n;
    }
    return true;
  }
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    DWORD n = 0;
    if (!WriteFile(target.handle, p, static_cast<DWORD>(left), &n, nullptr) || n == 0) {
      return false;
    }
    p += n;
    left -= n;
  }
  return true;
}

}  // namespace

void console_output(std::string_view bytes) {
  // Started from Explorer there is no console and no redirection: nothing is shown and
  // nothing fails.
  static std::once_flag checked;
  std::call_once(checked, [] {
    if (standard_output_target().kind == ConsoleTarget::Kind::None) drop_output();
  });
  queue_output(bytes, &write_all);
}

bool finish_console_output(uint32_t timeout_ms) { return finish_queued_output(timeout_ms); }

}  // namespace nixor
