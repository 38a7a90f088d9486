// A console program for the Windows build's window tests under Wine: Ctrl+C in the console
// that a program started from a Command Prompt shares.
//   nixor_console_ctrl_c PROGRAM [ARG...]
// It makes a console of its own (hidden; under Wine a process started from a pipe has none
// that events go through), starts PROGRAM on it in a process group of its own, as a
// launcher may, which also makes PROGRAM start with Ctrl+C ignored, and shares its standard
// output and error with it. At a line (or the end) on its standard input it sends PROGRAM's
// group Ctrl+C, then ends with PROGRAM's exit status. Its own failures end it with status 120
// and a line on standard error.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

int fail(const char* what) {
  std::fprintf(stderr, "nixor_console_ctrl_c: %s failed (error %lu)\n", what, GetLastError());
  return 120;
}

HANDLE inheritable(DWORD which) {
  HANDLE h = GetStdHandle(which);
  if (h != nullptr && h != INVALID_HANDLE_VALUE) {
    SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  }
  return h;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: nixor_console_ctrl_c PROGRAM [ARG...]\n");
    return 120;
  }
  // The tests' arguments hold no quotes, so quoting each whole is enough.
  std::wstring command;
  for (int i = 1; i < argc; ++i) command += (i > 1 ? L" \"" : L"\"") + std::wstring(argv[i]) + L"\"";

  // The standard handles as this process was given them, before the console of its own.
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  si.hStdInput = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             OPEN_EXISTING, 0, nullptr);
  si.hStdOutput = inheritable(STD_OUTPUT_HANDLE);
  si.hStdError = inheritable(STD_ERROR_HANDLE);
  const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  FreeConsole();
  if (!AllocConsole()) return fail("AllocConsole");
  ShowWindow(GetConsoleWindow(), SW_HIDE);

  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NEW_PROCESS_GROUP,
                      nullptr, nullptr, &si, &pi)) {
    return fail("CreateProcess");
  }
  CloseHandle(pi.hThread);

  char c = 0;
  DWORD n = 0;
  while (ReadFile(in, &c, 1, &n, nullptr) && n == 1 && c != '\n') {
  }
  // A new process group's id is its first process's id.
  if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, pi.dwProcessId)) return fail("GenerateConsoleCtrlEvent");

  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD status = 120;
  GetExitCodeProcess(pi.hProcess, &status);
  return static_cast<int>(status);
}
