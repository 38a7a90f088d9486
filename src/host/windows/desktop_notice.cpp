#include "host/desktop_notice.h"

namespace nixor {

// A toast needs the program registered with the Start menu under an application id, which a
// zip unpacked anywhere is not; a message box would stop the start until it is answered.
Result<void> notify_desktop(const std::string&, const std::string&) {
  return Error("no desktop notifications on Windows");
}

}  // namespace nixor
