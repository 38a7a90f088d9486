#pragma once
// Keeps the terminal to what the program itself prints. Libraries that the window system and
// the sound output load at run time write their own diagnostics to standard error while they
// start (alsa-lib's "ALSA lib ..." lines when there is no sound card, libwayland's
// "XDG_RUNTIME_DIR is invalid" line, libdecor's plugin lines); the program reports those
// conditions in its own way (a missing display by its exit message, no sound card not at all).
namespace nixor {

// For the lifetime of the object, standard error goes to the null device; the destructor
// puts the original back. Only for the short calls on the main thread that start such a
// library: standard error is the whole process's, so whatever another thread writes
// meanwhile is lost too. Objects may nest.
class QuietStandardError {
 public:
  QuietStandardError();
  ~QuietStandardError();
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;
};

// alsa-lib, once loaded (SDL loads it for its ALSA driver), reports its errors through a
// handler of its own: this one drops them, for the rest of the run. Standard error itself is
// left alone, so that it can be called while other threads write there. Nothing when
// alsa-lib is not loaded.
void quiet_alsa_library();

}  // namespace nixor
