#pragma once
// Small helpers shared by the Windows host files: the program's UTF-8 text to and from the
// UTF-16 that the wide Windows calls take, the system's text for an error code, and the
// device names that Windows gives in every folder.
#include <string>
#include <string_view>

namespace nixor::win {

// The UTF-16 form of UTF-8 text; false when `utf8` is not valid UTF-8 (a name that cannot be
// given to the system as the caller meant it).
bool widen(std::string_view utf8, std::wstring& out);
// The UTF-16 form of UTF-8 text, each invalid byte shown as U+FFFD: for text to be shown.
std::wstring widen_lossy(std::string_view utf8);
// The UTF-8 form of UTF-16 text (an unpaired surrogate becomes U+FFFD).
std::string narrow(std::wstring_view utf16);

// The system's own sentence for an error code from GetLastError(), without its full stop and
// line end ("There is not enough space on the disk"), in the user's language.
std::string error_text(unsigned long code);

// True for a name that Windows takes as a device wherever it appears: CON, PRN, AUX, NUL,
// COM1 to COM9, LPT1 to LPT9 (also with an extension, after a folder or before a final
// separator or colon, as "sub\NUL.txt", "NUL\" or "NUL:"; COM and LPT also with ¹, ² or ³),
// CONIN$ and CONOUT$, and anything in the device name spaces "\\.\" and "\\?\GLOBALROOT".
// Such names are refused before they are ever opened: opening a serial or printer port has
// effects of its own, and the console would wait for keys.
bool is_device_name(std::string_view path);

}  // namespace nixor::win
