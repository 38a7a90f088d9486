#include "host/process_setup.h"

#include <windows.h>

#include <cstdio>
#include <mutex>

#include "host/windows/console_target.h"

namespace nixor {
namespace {

bool missing(HANDLE h) { return h == nullptr || h == INVALID_HANDLE_VALUE; }

ConsoleTarget find_target(bool attach) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  const bool no_out = missing(out);
  const bool no_err = missing(GetStdHandle(STD_ERROR_HANDLE));
  // A GUI-subsystem program started from a console (cmd.exe, PowerShell, Windows Terminal)
  // is not part of it: it joins the console of the process that started it, so that Ctrl+C,
  // Ctrl+Break and closing that console reach it (also when its output is redirected), and
  // writes there what has no redirection. From Explorer there is no console to join, and
  // nothing is written anywhere.
  if (attach && AttachConsole(ATTACH_PARENT_PROCESS)) {
    // The C library's streams too, for main()'s --help, --version and warnings. Only the
    // missing ones: a redirected output stays redirected.
    if (no_out) std::freopen("CONOUT$", "w", stdout);
    if (no_err) std::freopen("CONOUT$", "w", stderr);
    if (no_out) {
      out = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    }
  }
  ConsoleTarget t;
  if (missing(out)) return t;
  DWORD mode = 0;
  t.kind = GetConsoleMode(out, &mode) ? ConsoleTarget::Kind::Console : ConsoleTarget::Kind::File;
  t.handle = out;
  return t;
}

std::once_flag g_once;
ConsoleTarget g_target;

}  // namespace

ConsoleTarget standard_output_target() {
  std::call_once(g_once, [] { g_target = find_target(false); });
  return g_target;
}

void prepare_process() {
  std::call_once(g_once, [] { g_target = find_target(true); });
  // A failing disk or a missing medium reports an error to the write that met it instead of
  // stopping the program behind a system dialog box.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

}  // namespace nixor
