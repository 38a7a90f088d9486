#pragma once
// UTF-8 text from a console program (nixorapp-read) to its standard output and error.
#include <cstdio>
#include <string_view>

namespace nixor {

// Writes UTF-8 text, made of whole characters, to `stream` (stdout or stderr), after what
// printf() has left in the stream's buffer. A console shows the characters they are,
// whatever its code page; a file or a pipe gets the bytes as they are, as on POSIX (the C
// library of Windows would turn every "\n" into "\r\n", also the one of a "\r\n" already
// there, a CSV row's). False when not all of it could be written.
bool write_text(std::FILE* stream, std::string_view utf8);

}  // namespace nixor
