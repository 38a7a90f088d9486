/*
 * Converts text between UTF-8 and UTF-16, and tests paths for device names, with no state kept
 * between calls. Each conversion first asks Windows for the length, sizes the string to it and
 * then fills it; lengths are passed explicitly, so no terminator is counted. Error messages come
 * back through the same conversion, while the device test looks only at the path's bytes.
 */
#include "host/windows/windows_text.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace nixor::win {

bool widen(std::string_view utf8, std::wstring& out) {
  out.clear();
  // The length query fails for zero-length input, so empty text is accepted here, before that
  // failure could pass for invalid UTF-8.
  if (utf8.empty()) return true;
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                    static_cast<int>(utf8.size()), nullptr, 0);
  if (n <= 0) return false;
  out.resize(static_cast<std::size_t>(n));
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                      out.data(), n);
  return true;
}

std::wstring widen_lossy(std::string_view utf8) {
  std::wstring out;
  if (utf8.empty()) return out;
  // Without the strict flag, bad bytes are replaced instead of refused; an empty result means
  // empty input or a failed call.
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  if (n <= 0) return out;
  out.resize(static_cast<std::size_t>(n));
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

std::string narrow(std::wstring_view utf16) {
  std::string out;
  if (utf16.empty()) return out;
  const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()),
                                    nullptr, 0, nullptr, nullptr);
  if (n <= 0) return out;
  out.resize(static_cast<std::size_t>(n));
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

std::string error_text(unsigned long code) {
  wchar_t* text = nullptr;
  // Windows allocates the buffer, which must go back through LocalFree once narrow() has copied
  // it. Inserts stay unexpanded because no arguments are passed for them.
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string out;
  if (n > 0 && text != nullptr) out = narrow(std::wstring_view(text, n));
  if (text != nullptr) LocalFree(text);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ' ||
                          out.back() == '.')) {
    out.pop_back();
  }
  // A code without a system message ends up here, so the result is never empty.
  if (out.empty()) out = "Windows error " + std::to_string(code);
  return out;
}

bool is_device_name(std::string_view path) {
  auto lower = [](std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
  };
  const std::string p = lower(path);
  if (p.rfind("\\\\.\\", 0) == 0 || p.rfind("//./", 0) == 0 ||
      p.rfind("\\\\?\\globalroot", 0) == 0) {
    return true;
  }
  // The last part of the path, up to its first dot, with trailing blanks dropped: Windows
  // takes "nul.txt", "NUL ", "dir\con", "nul\" and "NUL:" as the devices too.
  std::string_view rest = p;
  // This must come before the split: otherwise "nul:" or "nul\" would leave an empty last part.
  while (!rest.empty() && (rest.back() == '\\' || rest.back() == '/' || rest.back() == ':')) {
    rest.remove_suffix(1);
  }
  // A colon separates too, so "c:con" leaves "con".
  const std::size_t slash = rest.find_last_of("\\/:");
  std::string base(rest.substr(slash == std::string_view::npos ? 0 : slash + 1));
  base = base.substr(0, base.find('.'));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  if (base == "conin$" || base == "conout$") return true;
  static constexpr std::array<std::string_view, 4> kPlain = {"con", "prn", "aux", "nul"};
  if (std::find(kPlain.begin(), kPlain.end(), base) != kPlain.end()) return true;
  if (base.rfind("com", 0) != 0 && base.rfind("lpt", 0) != 0) return false;
  // For "sub\COM1 .log" the base is "com1" and the number "1", a port; "com10" leaves "10" and
  // "com" leaves nothing, so neither counts.
  const std::string_view number = std::string_view(base).substr(3);
  // The ports 1 to 9, and 1 to 3 in superscript digits (U+00B9, U+00B2, U+00B3), which the
  // system takes as the same ports.
  return (number.size() == 1 && number[0] >= '1' && number[0] <= '9') || number == "\xc2\xb9" ||
         number == "\xc2\xb2" || number == "\xc2\xb3";
}

}  // namespace nixor::win
