#include "host/console_output.h"

#include <windows.h>

#include <string>

#include "host/output_queue.h"
#include "host/windows/console_target.h"
#include "host/windows/windows_text.h"

namespace nixor {
namespace {

// A console is given the text as UTF-16, which it shows as written whatever its code page
// (the credit lines' ═ stays ═ under code page 437 or 850); a file or pipe gets the bytes as
// they are, the same bytes as on Linux. A console holds its writers up while the user selects
// text in it (QuickEdit): the queue keeps that from holding the program up. Gives how many
// bytes were written (a console takes a text whole), 0 when the output refuses them.
std::size_t write_some(std::string_view bytes) {
  const ConsoleTarget target = standard_output_target();
  if (target.kind == ConsoleTarget::Kind::Console) {
    const std::wstring text = win::widen_lossy(bytes);
    const wchar_t* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
      DWORD n = 0;
      if (!WriteConsoleW(target.handle, p, static_cast<DWORD>(left), &n, nullptr) || n == 0) {
        return 0;
      }
      p += n;
      left -= n;
    }
    return bytes.size();
  }
  DWORD n = 0;
  if (!WriteFile(target.handle, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr)) {
    return 0;
  }
  return n;
}

// Never destroyed: its writer may be blocked in a write for good while the process exits.
// Started from Explorer there is no console and no redirection: nothing is shown and nothing
// fails.
OutputQueue& queue() {
  static OutputQueue* const q = [] {
    auto* made = new OutputQueue(&write_some);
    if (standard_output_target().kind == ConsoleTarget::Kind::None) made->drop();
    return made;
  }();
  return *q;
}

}  // namespace

void console_output(std::string_view bytes) { queue().push(bytes); }

bool finish_console_output(uint32_t timeout_ms) { return queue().finish(timeout_ms); }

}  // namespace nixor
