// In a browser the application file lives in emscripten's in-memory file system, mounted
// over the page's IndexedDB storage (web/pre.js mounts it and reads it back at start). The
// in-memory copy is lost with the page, so each piece is copied to IndexedDB before the
// program goes on: the browser's counterpart of the sync per answer on a disk.
#include "host/posix/durable.h"

#include "host/folders.h"

#include <emscripten.h>

#include <cerrno>

namespace nixor {
namespace {

// 0 when the storage was read at start, else the reason it was refused (web/pre.js).
EM_JS(int, storage_refused_at_start, (), {
  return Module.nixorStorage && Module.nixorStorage.refused ? 1 : 0;
});

// Copies the mounted file system to IndexedDB and waits, with the program paused (ASYNCIFY),
// until the browser has stored it: 0 stored, 1 the quota is exhausted, 2 refused otherwise.
EM_ASYNC_JS(int, store_files, (), {
  return await Module.nixorStore();
});

}  // namespace

std::string answers_file_path() { return {}; }

std::string folder_choice_refused() {
  return "in the browser NIXOR.APP is kept only in the page's own storage";
}

bool storage_usable(int& err) {
  err = 0;
  if (storage_refused_at_start() == 0) return true;
  // A browser that refuses its storage (private windows of some, a user's setting) is a
  // file that cannot be written: the form does not start and the program says why.
  err = EACCES;
  return false;
}

Durability make_durable(int fd, int& err) {
  (void)fd;
  switch (store_files()) {
    case 0:
      return Durability::kept;
    case 1:
      err = ENOSPC;
      return Durability::lost;
    default:
      err = EACCES;
      return Durability::lost;
  }
}

}  // namespace nixor
