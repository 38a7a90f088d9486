#pragma once
// What the sound output does differently in a browser's page (web/web_audio.cpp) and on the
// desktop (desktop_audio.cpp).
namespace nixor::audio_platform {

// Whether SDL's audio may start and close on a thread of its own: a page has no threads.
bool has_threads();
// Whether the output closes after a silence. A page suspends its own audio in silence
// (web/pre.js), and a browser lets a page open sound only on a user's gesture, so there the
// output stays open once the first tone opened it.
bool closes_in_silence();
// SDL's audio driver has started, on whatever thread started it.
void driver_started();
// What the mixer plays may have changed: a page whose audio is suspended runs it again.
void output_changed();

}  // namespace nixor::audio_platform
