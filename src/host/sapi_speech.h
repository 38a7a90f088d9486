#pragma once
// SAPI's default voice behind the device seam's Speech: the Windows build's speech service
// (backends/speech/sapi_system_speech.cpp hands it out).
#include <memory>

#include "kit/device.h"

namespace nixor {

// The voice, made and spoken through on a thread of its own, so that neither making it (SAPI
// loads its voice there, a tenth of a second or more) nor speaking ever holds up a key. Each
// text is handed over asynchronously (SPF_ASYNC), never as markup, and an interrupting one
// purges what is still queued or being spoken (SPF_PURGEBEFORESPEAK). Where COM has no
// SAPI (the class not registered) or the voice refuses the first text (no voice installed,
// Wine's sapi.dll, whose Speak is a stub), the service falls silent and speaking() turns
// false: the program runs as without it. At its end it waits up to 4 s for the voice to
// finish what it was given, the closing lines.
std::unique_ptr<Speech> open_sapi_speech();

}  // namespace nixor
