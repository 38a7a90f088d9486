#include "host/folders.h"

#include <windows.h>
#include <shlobj.h>

#include <string>

#include "host/printable.h"
#include "host/windows/windows_text.h"

namespace nixor {
namespace {

DWORD attributes_of(const std::string& path) {
  std::wstring wide;
  if (!win::widen(path, wide)) return INVALID_FILE_ATTRIBUTES;
  return GetFileAttributesW(wide.c_str());
}

// A known folder's path (FOLDERID_Documents, FOLDERID_Profile), wherever the user or an
// administrator has moved it (OneDrive included); "" when the system knows none.
std::wstring known_folder(REFKNOWNFOLDERID id) {
  wchar_t* path = nullptr;
  const HRESULT found = SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path);
  std::wstring out;
  if (SUCCEEDED(found) && path != nullptr) out = path;
  CoTaskMemFree(path);
  return out;
}

// Whether NIXOR.APP can be written in `folder`: its NIXOR.APP opens for writing, or a file
// can be made there. A folder's access rights are not its attributes, and the Documents
// folder may refuse writes by programs that Windows Security has not allowed (controlled
// folder access): only a write shows it. The probe file is gone when its handle closes.
// 0 when it can, otherwise the system's error code.
DWORD write_refused(const std::wstring& folder) {
  HANDLE h = CreateFileW((folder + L"\\NIXOR.APP").c_str(), GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    h = CreateFileW((folder + L"\\NIXOR.$$$").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  }
  if (h == INVALID_HANDLE_VALUE) return GetLastError();
  CloseHandle(h);
  return 0;
}

// Makes `folder` when it is missing and enters it when NIXOR.APP can be written there. ""
// when entered, otherwise the system's reason.
std::string use_folder(const std::wstring& folder) {
  if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
    return win::error_text(GetLastError());
  }
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return win::error_text(GetLastError());
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return win::error_text(ERROR_DIRECTORY);
  if (const DWORD refused = write_refused(folder); refused != 0) return win::error_text(refused);
  if (!SetCurrentDirectoryW(folder.c_str())) return win::error_text(GetLastError());
  return {};
}

}  // namespace

// A disk keeps the file in any folder.
std::string folder_choice_refused() { return {}; }

std::string answers_file_path() {
  const DWORD size = GetCurrentDirectoryW(0, nullptr);
  if (size == 0) return {};
  std::wstring folder(size, L'\0');
  const DWORD n = GetCurrentDirectoryW(size, folder.data());
  if (n == 0 || n >= size) return {};
  folder.resize(n);
  if (!folder.ends_with(L'\\')) folder += L'\\';
  return win::narrow(folder + L"NIXOR.APP");
}

Result<void> enter_folder(const std::string& path) {
  if (path.empty()) return Error("no folder given");
  // The system takes these as the devices in every folder, so SetCurrentDirectory would
  // accept "NUL" and every form would then fail with "The system cannot find the path
  // specified", which says nothing of the cause.
  if (win::is_device_name(path)) {
    return Error("a device name (NUL, CON, PRN, AUX, COM1 to COM9, LPT1 to LPT9), not a folder");
  }
  std::wstring wide;
  if (!win::widen(path, wide)) return Error(win::error_text(ERROR_INVALID_NAME));
  if (!SetCurrentDirectoryW(wide.c_str())) return Error(win::error_text(GetLastError()));
  return {};
}

Result<std::string> enter_user_folder() {
  return enter_user_folder(win::narrow(known_folder(FOLDERID_Profile)));
}

// NIXOR in the user's Documents folder, else in the profile folder. Their parents are never
// made.
Result<std::string> enter_user_folder(const std::string& account_home) {
  std::string failures;
  const auto tried = [&failures](const std::string& reason) {
    failures += (failures.empty() ? "" : "; ") + reason;
  };
  const std::wstring documents = known_folder(FOLDERID_Documents);
  std::wstring profile;
  if (!account_home.empty() && !win::widen(account_home, profile)) profile.clear();
  if (documents.empty()) tried("the Documents folder is unknown");
  for (const std::wstring& base : {documents, profile}) {
    if (base.empty()) continue;
    const std::wstring folder = base + L"\\NIXOR";
    const std::string utf8 = win::narrow(folder);
    const std::string reason = use_folder(folder);
    if (reason.empty()) return utf8;
    tried(printable(utf8) + ": " + reason);
  }
  if (profile.empty()) tried("the profile folder is unknown");
  return Error("no folder to keep it in: " + failures);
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
