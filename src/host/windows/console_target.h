#pragma once
// Where the process's standard output goes on Windows. The program is a GUI-subsystem
// program (no console window of its own opens when it is started from Explorer), so Windows
// gives it a standard output only when it was redirected; started from a Command Prompt or
// PowerShell it borrows that console instead (prepare_process()).
#include <windows.h>

namespace nixor {

struct ConsoleTarget {
  enum class Kind {
    None,     // started from Explorer: nothing to write to
    Console,  // a console window: text goes to it as UTF-16 (WriteConsoleW)
    File,     // a file or a pipe: the bytes go as they are (WriteFile)
  };
  Kind kind = Kind::None;
  HANDLE handle = nullptr;
};

// Decided once, by prepare_process() or else at the first call; never changes afterwards.
ConsoleTarget standard_output_target();

}  // namespace nixor
