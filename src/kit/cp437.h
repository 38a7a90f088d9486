#pragma once
// Code page 437, the character set of the IBM PC's text modes and of the DOS console that the
// program ran on: every key byte and every byte of the program's texts is a code page 437
// character. These helpers translate between it and Unicode; nothing here depends on a
// backend.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace nixor {

// The code page 437 byte of Unicode code point `cp`, or -1 when code page 437 has no such
// character. U+0000-U+007E give themselves. The glyph forms that the PC drew for the control
// bytes (U+263A "☺" for 1 ... U+25BC "▼" for 31, U+2302 "⌂" for 127) give those bytes too, as
// does U+007F. A few look-alikes that the PC's glyphs stood for are accepted as well (U+03B2
// "β" for 225, U+03BC "μ" for 230, U+2126 "Ω" for 234).
int unicode_to_cp437(char32_t cp);

// The Unicode character of byte `b`. Bytes 0-31 stay the control characters they are in the
// program's texts (line breaks must still break lines when printed), 32-126 are ASCII, 127 is
// "⌂" (U+2302, what the PC displayed; U+007F shows nothing on a terminal) and 128-255 are the
// PC's letters, symbols and box-drawing characters (205 is "═", U+2550).
char32_t cp437_to_unicode(uint8_t b);

// The character that the PC's text screen shows for byte `b`: as cp437_to_unicode, but the
// bytes 1-31 are their glyphs (U+263A "☺" ... U+25BC "▼") and 0 is a blank, as a file typed
// out on a DOS screen shows them.
char32_t cp437_glyph(uint8_t b);

// Decodes the UTF-8 code point that starts at `text[pos]` into `cp` and moves `pos` past it.
// Returns false, leaving `cp` alone, when `pos` is at the end. A malformed or truncated
// sequence, an overlong form, a surrogate or a value above U+10FFFF gives U+FFFD for its first
// byte and decoding resumes at the next byte, so broken input can never stall a loop.
bool next_utf8(std::string_view text, std::size_t& pos, char32_t& cp);

// Appends the UTF-8 form of `cp` (which must be at most U+10FFFF) to `out`.
void append_utf8(char32_t cp, std::string& out);

// The UTF-8 text of code page 437 bytes, for printing them on a modern terminal.
std::string cp437_to_utf8(std::string_view bytes);

}  // namespace nixor
