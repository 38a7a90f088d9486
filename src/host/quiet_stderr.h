#pragma once
// Keeps the terminal to what the program itself prints. Libraries that the window system and
// the sound output load at run time write their own diagnostics to standard error while they
// start (alsa-lib's "ALSA lib ..." lines when there is no sound card, libwayland's
// "XDG_RUNTIME_DIR is invalid" line, libdecor's plugin lines); the program reports those
// conditions in its own way (a missing display by its exit message, no sound card not at all).
namespace nixor {

// For the lifetime of the object, standard error goes to the null device; the destructor
// puts the original back. Only for the short calls that start such a library. Objects may
// overlap in time, on any threads (the sound output starts on a thread of its own while the
// window comes up): the first one sends standard error away, the last one brings it back.
class QuietStandardError {
 public:
  QuietStandardError();
  ~QuietStandardError();
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;
};

}  // namespace nixor
