#pragma once
// Text that came from outside the program (a path on the command line, a variable of the
// environment, a name the system gave) made safe to print on a terminal: a byte the
// terminal would take as a command instead of a character (ESC starts the sequences that
// move the cursor, retitle the window or rewrite the screen) must never reach it as it is.
#include <string>
#include <string_view>

namespace nixor {

// `text` with every control byte (0 to 31 and 127), every C1 control character (U+0080 to
// U+009F, which some terminals obey like ESC sequences) and every byte that is not part of a
// valid UTF-8 character written as \xNN (two hexadecimal digits, lower case). Printable
// ASCII and valid UTF-8 stay as they are, so that a name in any script still reads as it is.
std::string printable(std::string_view text);

}  // namespace nixor
