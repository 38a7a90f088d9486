#include "host/shared_library.h"

#include <dlfcn.h>

namespace nixor {

Result<SharedLibrary> open_shared_library(const std::string& name) {
  // RTLD_LOCAL: its symbols are for our look-ups alone and cannot stand in for another
  // library's of the same name.
  void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = ::dlerror();
    return Error(why != nullptr ? why : name + " cannot be loaded");
  }
  return SharedLibrary{handle};
}

void* library_symbol(SharedLibrary library, const char* symbol) {
  if (library.handle == nullptr) return nullptr;
  return ::dlsym(library.handle, symbol);
}

}  // namespace nixor
