#include "host/quiet_stderr.h"

namespace nixor {

// Nothing to quiet on Windows: the system's graphics and sound libraries write no
// diagnostics to standard error (a GUI-subsystem program usually has none).
QuietStandardError::QuietStandardError() = default;
QuietStandardError::~QuietStandardError() = default;
void quiet_alsa_library() {}

}  // namespace nixor
