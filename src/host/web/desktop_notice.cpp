#include "host/desktop_notice.h"

namespace nixor {

// The page is the program's only surface; what it prints shows in the box under the screen.
Result<void> notify_desktop(const std::string&, const std::string&) {
  return Error("no desktop notifications in the browser");
}

Result<void> show_folder(const std::string&) { return Error("no folders to show in the browser"); }

// A page cannot ask whether a screen reader runs. It speaks as if one did: its live regions
// and menu buttons are what the browser's own screen reader reads, and without one they cost
// nothing (the browser then builds no accessibility tree).
bool desktop_screen_reader_on() { return true; }

}  // namespace nixor
