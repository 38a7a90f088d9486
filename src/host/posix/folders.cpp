#include "host/folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "host/printable.h"

#ifndef NIXOR_DATA_FROM_BIN
#define NIXOR_DATA_FROM_BIN "../share/nixorapp"
#endif

namespace nixor {
namespace {

std::string without_trailing_slashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The XDG_DOCUMENTS_DIR line of user-dirs.dirs. xdg-user-dirs writes each folder as a quoted
// "$HOME/..." or an absolute "/..." path, with backslash escapes; anything else is ignored.
// Read with stdio rather than a stream: the streams' locale machinery would be the largest
// part of the browser build's program for this one small file.
std::string documents_from_user_dirs(const std::string& config_file, const std::string& home) {
  std::FILE* in = std::fopen(config_file.c_str(), "r");
  if (in == nullptr) return {};
  std::string text;
  char chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;) text.append(chunk, n);
  std::fclose(in);
  constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=";
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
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
    if (value == "$HOME" && !home.empty()) return home;
    if (value.rfind("$HOME/", 0) == 0 && !home.empty()) return home + value.substr(5);
    if (!value.empty() && value[0] == '/') return value;
  }
  return {};
}

std::string documents_folder(const std::string& home) {
  const char* env = std::getenv("XDG_DOCUMENTS_DIR");
  if (env != nullptr && env[0] == '/') return env;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string config_dir =
      config != nullptr && config[0] == '/' ? std::string(config)
      : home.empty()                        ? std::string()
                                            : home + "/.config";
  if (config_dir.empty()) return {};
  return documents_from_user_dirs(config_dir + "/user-dirs.dirs", home);
}

std::string account_home() {
  // getpwuid's record is the library's static one; only its home is copied out.
  const passwd* entry = ::getpwuid(::getuid());
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

// Makes `folder` when it is missing and enters it when it can hold NIXOR.APP: a folder that
// may be written in, or whose NIXOR.APP may be written (appending needs no more). "" when
// entered, otherwise the system's reason.
std::string use_folder(const std::string& folder) {
  // Answers name people and their boards' numbers: the folder is the owner's alone unless
  // they choose otherwise. An existing folder is left as it is.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::strerror(errno);
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return std::strerror(ENOTDIR);
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    const int err = errno;
    if (::access((folder + "/NIXOR.APP").c_str(), W_OK) != 0) return std::strerror(err);
  }
  if (::chdir(folder.c_str()) != 0) return std::strerror(errno);
  return {};
}

}  // namespace

Result<void> enter_folder(const std::string& path) {
  if (path.empty()) return Error("no folder given");
  if (::chdir(path.c_str()) != 0) return Error(std::strerror(errno));
  return {};
}

Result<std::string> enter_user_folder() { return enter_user_folder(account_home()); }

Result<std::string> enter_user_folder(const std::string& account_home) {
  // Each place in the order tried: a folder to try, or why there is none (reason set).
  struct Place {
    std::string folder, reason;
  };
  const char* home_env = std::getenv("HOME");
  std::string home, no_home;
  if (home_env == nullptr) {
    no_home = "HOME is not set";
  } else if (home_env[0] == '\0') {
    no_home = "HOME is empty";
  } else if (home_env[0] != '/') {
    no_home = "HOME is not an absolute path: " + printable(home_env);
  } else {
    home = without_trailing_slashes(home_env);
  }
  const std::string account = without_trailing_slashes(account_home);
  // The home that "$HOME" stands for in user-dirs.dirs.
  const std::string user_home = home.empty() ? account : home;
  const std::string documents = without_trailing_slashes(documents_folder(user_home));
  const auto nixor_in = [](const std::string& base) { return (base == "/" ? "" : base) + "/NIXOR"; };

  std::vector<Place> places;
  if (documents == "/") {
    // Never the user's own: a system folder, which the user may not write in anyway.
    places.push_back({{}, "the documents folder is the root folder"});
  } else if (!documents.empty() && documents != user_home) {
    places.push_back({nixor_in(documents), {}});
  }
  places.push_back(home.empty() ? Place{{}, no_home} : Place{nixor_in(home), {}});
  if (account.empty()) {
    places.push_back({{}, "the account has no home folder"});
  } else if (account != home) {
    places.push_back({nixor_in(account), {}});
  }

  std::string failures;
  for (Place& place : places) {
    if (place.reason.empty()) {
      place.reason = use_folder(place.folder);
      if (place.reason.empty()) return place.folder;
      place.reason = printable(place.folder) + ": " + place.reason;
    }
    failures += (failures.empty() ? "" : "; ") + place.reason;
  }
  return Error("no folder to keep it in: " + failures);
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
