#include "host/desktop_notice.h"

namespace nixor {

// The page is the program's only surface; what it prints shows in the box under the screen.
Result<void> notify_desktop(const std::string&, const std::string&) {
  return Error("no desktop notifications in the browser");
}

Result<void> show_folder(const std::string&) { return Error("no folders to show in the browser"); }

// The browser's own screen reader reads the page; the program cannot ask whether one runs.
bool desktop_screen_reader_on() { return false; }

}  // namespace nixor
