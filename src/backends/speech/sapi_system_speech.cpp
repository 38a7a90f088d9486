// Windows: SAPI's default voice (host/sapi_speech.h).
#include "backends/speech/system_speech.h"
#include "host/sapi_speech.h"

namespace nixor {

// Always a service: whether SAPI and a voice are there is known only on the voice's own
// thread, which is not waited for; without them the service falls silent.
Result<std::unique_ptr<Speech>> open_system_speech() {
  return std::unique_ptr<Speech>(open_sapi_speech());
}

}  // namespace nixor
