/*
 * Loads a DLL by its UTF-8 name and finds its exported symbols; the module handle passes from the
 * first call to the second as an untyped pointer.
 */
#include "host/shared_library.h"

#include <windows.h>

#include "host/windows/windows_text.h"

namespace nixor {

Result<SharedLibrary> open_shared_library(const std::string& name) {
  std::wstring wide;
  if (!win::widen(name, wide)) return Error("the library's name is not UTF-8");
  HMODULE module = LoadLibraryW(wide.c_str());
  if (module == nullptr) {
    return Error(name + " cannot be loaded (error " + std::to_string(GetLastError()) + ")");
  }
  return SharedLibrary{reinterpret_cast<void*>(module)};
}

void* library_symbol(SharedLibrary library, const char* symbol) {
  // A null handle yields null, the same answer as for an export that the module lacks.
  if (library.handle == nullptr) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library.handle), symbol));
}

}  // namespace nixor
