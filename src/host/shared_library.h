#pragma once
// A library loaded while the program runs, for a desktop service that not every system has
// (speech-dispatcher's client library): the program neither links it nor needs its headers,
// and starts and runs unchanged where it is missing.
#include <string>

#include "host/result.h"

namespace nixor {

// An opened library. It is never closed: a library that started threads of its own (the
// speech client's reader) must stay while they may run, and the process's end frees it.
struct SharedLibrary {
  void* handle = nullptr;
};

// Opens the library `name` (a file name, looked up as the system looks up libraries, or a
// path); the Error holds the loader's own words. POSIX: dlopen, every symbol bound at once so
// that a missing one fails here and not in the middle of a form; Windows: LoadLibrary; the
// browser: none.
Result<SharedLibrary> open_shared_library(const std::string& name);

// The address of the function `symbol` in `library`, nullptr when it has none.
void* library_symbol(SharedLibrary library, const char* symbol);

}  // namespace nixor
