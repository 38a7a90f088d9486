#include "host/folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>

#ifndef NIXOR_DATA_FROM_BIN
#define NIXOR_DATA_FROM_BIN "../share/nixorapp"
#endif

namespace nixor {
namespace {

bool is_folder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string without_trailing_slashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The XDG_DOCUMENTS_DIR line of user-dirs.dirs. xdg-user-dirs writes each folder as a quoted
// "$HOME/..." or an absolute "/..." path, with backslash escapes; anything else is ignored.
std::string documents_from_user_dirs(const std::string& config_file, const std::string& home) {
  std::ifstream in(config_file);
  std::string line;
  constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=";
  while (std::getline(in, line)) {
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line.compare(i, kKey.size(), kKey) != 0) continue;
    i += kKey.size();
    if (i >= line.size() || line[i] != '"') continue;
    std::string value;
    bool closed = false;
    for (++i; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) {
        value += line[++i];
      } else if (line[i] == '"') {
        closed = true;
        break;
      } else {
        value += line[i];
      }
    }
    if (!closed) continue;
    if (value == "$HOME") return home;
    if (value.rfind("$HOME/", 0) == 0) return home + value.substr(5);
    if (!value.empty() && value[0] == '/') return value;
  }
  return {};
}

std::string documents_folder(const std::string& home) {
  const char* env = std::getenv("XDG_DOCUMENTS_DIR");
  if (env != nullptr && env[0] == '/') return env;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string config_dir =
      config != nullptr && config[0] == '/' ? std::string(config) : home + "/.config";
  return documents_from_user_dirs(config_dir + "/user-dirs.dirs", home);
}

}  // namespace

std::string enter_folder(const std::string& path) {
  if (path.empty()) return "no folder given";
  if (::chdir(path.c_str()) != 0) return std::strerror(errno);
  return {};
}

std::string user_folder(std::string& error) {
  const char* home_env = std::getenv("HOME");
  if (home_env == nullptr || home_env[0] != '/') {
    error = "HOME is not set to an absolute path";
    return {};
  }
  const std::string home = without_trailing_slashes(home_env);
  const std::string documents = without_trailing_slashes(documents_folder(home));
  const std::string base = !documents.empty() && documents != home && is_folder(documents)
                               ? documents
                               : home;
  const std::string folder = (base == "/" ? "" : base) + "/NIXOR";
  // Answers name people and their boards' numbers: the folder is the owner's alone unless
  // they choose otherwise. An existing folder is left as it is.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    error = "cannot make " + folder + ": " + std::strerror(errno);
    return {};
  }
  return folder;
}

std::string data_file(const std::string& name, const std::string& executable) {
  struct stat st {};
  if (::lstat(name.c_str(), &st) == 0) return name;
  const std::size_t slash = executable.rfind('/');
  if (slash == std::string::npos) return name;
  const std::string installed =
      executable.substr(0, slash + 1) + NIXOR_DATA_FROM_BIN + "/" + name;
  if (::stat(installed.c_str(), &st) != 0) return name;
  return installed;
}

std::string data_file(const std::string& name) {
  // The kernel's own link to the running executable, symbolic links resolved, so that a
  // link to the program from elsewhere still finds the data of its installation.
  char buffer[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return name;
  return data_file(name, std::string(buffer, static_cast<std::size_t>(n)));
}

}  // namespace nixor
