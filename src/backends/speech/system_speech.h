#pragma once
// The system's speech service, for the runs in a real window: speech-dispatcher on Linux.
// A service is opened only when speech is asked for (--speak, or the desktop's screen reader
// setting), and a system without one runs as it always did, in silence.
#include <memory>

#include "host/result.h"
#include "kit/device.h"

namespace nixor {

// The service, or an Error that says why there is none (its library is not installed, ...).
// What the service cannot say later (its server gone, say) it drops without a word; the
// program goes on as before.
Result<std::unique_ptr<Speech>> open_system_speech();

}  // namespace nixor
