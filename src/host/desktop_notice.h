#pragma once
// A notification of the desktop's own: the one message that reaches a user who started the
// program from the desktop menu, where nobody reads its standard output or error, nor its
// exit status; the file manager; and the desktop's screen reader setting.
#include <string>

#include "host/result.h"

namespace nixor {

// Shows `summary` and `body` (plain text) as a desktop notification where the desktop has a
// notification service. Returns at once, never waiting for the service; the Error says why
// none was sent. POSIX: notify-send, found on PATH and started without a shell (so nothing in
// the text is ever a command), its output thrown away; Windows and the browser: none.
Result<void> notify_desktop(const std::string& summary, const std::string& body);

// Opens `folder` in the desktop's file manager. Returns once it is started, not waiting for
// the file manager; the Error says why it could not be. POSIX: xdg-open, found on PATH and
// started without a shell, with the folder as its one argument; Windows: the
// shell's "open"; the browser: none.
Result<void> show_folder(const std::string& folder);

// Whether the desktop's screen reader is switched on, so that the program speaks without being
// asked. POSIX: GNOME's org.gnome.desktop.a11y.applications screen-reader-enabled, read by
// `gsettings get` (no shell) given half a second; false where gsettings, the schema or an
// answer is missing. Windows: the system's screen reader flag. The browser: true, as a page
// cannot tell, and its live regions cost nothing where no screen reader reads them.
bool desktop_screen_reader_on();

}  // namespace nixor
