// A system whose speech service the program does not know yet.
#include "backends/speech/system_speech.h"

namespace nixor {

Result<std::unique_ptr<Speech>> open_system_speech() {
  return Error("no speech service on this system");
}

}  // namespace nixor
