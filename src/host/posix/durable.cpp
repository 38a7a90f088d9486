#include "host/posix/durable.h"

#include "host/folders.h"

#include <unistd.h>

#include <cerrno>

namespace nixor {

// A disk keeps the file in any folder.
std::string folder_choice_refused() { return {}; }

std::string answers_file_path() {
  std::string folder(256, '\0');
  while (::getcwd(folder.data(), folder.size()) == nullptr) {
    if (errno != ERANGE) return {};
    folder.resize(folder.size() * 2);
  }
  folder.resize(folder.find('\0'));
  return folder + (folder.ends_with('/') ? "" : "/") + "NIXOR.APP";
}

bool storage_usable(int& err) {
  err = 0;
  return true;
}

Durability make_durable(int fd, int& err) {
  // Devices and special files that cannot be synced answer EINVAL, which is no failure of
  // the write.
  if (::fdatasync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) {
    err = errno;
    return Durability::uncertain;
  }
  return Durability::kept;
}

}  // namespace nixor
