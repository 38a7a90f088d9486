#include <dlfcn.h>

#include "host/quiet_stderr.h"

namespace nixor {

namespace {

// alsa-lib's snd_lib_error_handler_t, declared here so that the program needs neither its
// headers nor the library: the library is the one SDL has loaded, if any.
void drop_alsa_message(const char*, int, const char*, int, const char*, ...) {}

using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetErrorHandler = int (*)(ErrorHandler);

}  // namespace

void quiet_alsa_library() {
  // RTLD_NOLOAD: only the copy SDL loaded. The reference taken here is never given back, so
  // that the library, and with it the handler, stays while SDL closes and opens it again.
  void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (alsa == nullptr) return;
  if (auto set = reinterpret_cast<SetErrorHandler>(::dlsym(alsa, "snd_lib_error_set_handler"))) {
    set(&drop_alsa_message);
  }
}

}  // namespace nixor
