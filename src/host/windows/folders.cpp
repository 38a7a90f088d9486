#include "host/folders.h"

#include <windows.h>
#include <shlobj.h>

#include <string>

#include "host/windows/windows_text.h"

namespace nixor {
namespace {

DWORD attributes_of(const std::string& path) {
  std::wstring wide;
  if (!win::widen(path, wide)) return INVALID_FILE_ATTRIBUTES;
  return GetFileAttributesW(wide.c_str());
}

}  // namespace

// A disk keeps the file in any folder.
std::string folder_choice_refused() { return {}; }

std::string enter_folder(const std::string& path) {
  if (path.empty()) return "no folder given";
  std::wstring wide;
  if (!win::widen(path, wide)) return win::error_text(ERROR_INVALID_NAME);
  if (!SetCurrentDirectoryW(wide.c_str())) return win::error_text(GetLastError());
  return {};
}

// NIXOR in the user's Documents folder (wherever the user or an administrator has moved it,
// OneDrive included), made when it does not exist. Its parents are never made.
std::string user_folder(std::string& error) {
  wchar_t* documents = nullptr;
  const HRESULT found = SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_DEFAULT, nullptr, &documents);
  std::wstring folder;
  if (SUCCEEDED(found) && documents != nullptr) folder = std::wstring(documents) + L"\\NIXOR";
  CoTaskMemFree(documents);
  if (folder.empty()) {
    error = "the Documents folder is unknown";
    return {};
  }
  const std::string utf8 = win::narrow(folder);
  if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
    error = "cannot make " + utf8 + ": " + win::error_text(GetLastError());
    return {};
  }
  return utf8;
}

// The zip puts the title picture beside the .exe: the program started from another folder
// (a console elsewhere, a shortcut with its own "Start in") still finds it there.
std::string data_file(const std::string& name, const std::string& executable) {
  if (attributes_of(name) != INVALID_FILE_ATTRIBUTES) return name;
  const std::size_t slash = executable.find_last_of("\\/");
  if (slash == std::string::npos) return name;
  const std::string beside = executable.substr(0, slash + 1) + name;
  if (attributes_of(beside) == INVALID_FILE_ATTRIBUTES) return name;
  return beside;
}

std::string data_file(const std::string& name) {
  // GetModuleFileNameW cuts a longer path short without an error of its own; 32,767
  // characters is the longest path Windows has.
  std::wstring path(32768, L'\0');
  const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  if (n == 0 || n >= path.size()) return name;
  path.resize(n);
  return data_file(name, win::narrow(path));
}

}  // namespace nixor
