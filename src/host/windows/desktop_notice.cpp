#include "host/desktop_notice.h"

#include <windows.h>
#include <shellapi.h>

#include "host/windows/windows_text.h"

namespace nixor {

// A toast needs the program registered with the Start menu under an application id, which a
// zip unpacked anywhere is not; a message box would stop the start until it is answered.
Result<void> notify_desktop(const std::string&, const std::string&) {
  return Error("no desktop notifications on Windows");
}

Result<void> show_folder(const std::string& folder) {
  std::wstring wide;
  if (!win::widen(folder, wide)) return Error("the folder's name is not UTF-8");
  // ShellExecute's result is above 32 when the file manager was started.
  const auto started = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (started <= 32) return Error("the folder cannot be opened (" + std::to_string(started) + ")");
  return {};
}

// The flag that screen readers (Narrator, NVDA, JAWS) set while they run.
bool desktop_screen_reader_on() {
  BOOL on = FALSE;
  return SystemParametersInfoW(SPI_GETSCREENREADER, 0, &on, 0) != 0 && on != FALSE;
}

}  // namespace nixor
