#pragma once
// The text-art logo at the head of every run's applications in NIXOR.APP: the letters
// NIXOR in slanted strokes on a base, with a small aerial and house beside the R, drawn for
// a code page 437 viewer (byte 169 is the hooked bar, 127 the house, 205 the double bar).
// Lines 1 to 8 are free art within fixed lengths and indents; line 9 is the fixed tag
// line that signs every heading block.
#include <string_view>

namespace nixor {

inline constexpr std::string_view kLogoLines[9] = {
    "         __    __ __           ____    ____      ",
    "       /\\      /  / \\    /     /    /  /    /   ",
    "      / \\     /  /   \\  /     /    /  /    /   \xA9",
    "     /  \\    /  /     \\/     /    /  /" "\xCD\xCD\xCD\xCD" "    \x7F ",
    "    /    \\  /  /      /\\    /    /  /\\          ",
    "   /     \\ /  /      /  \\  /    /  /  \\       ",
    "  /      \\/  /      /    \\/____/  /    \\ " "\xCD\xCD\xCD\xCD" "  ",
    " /             |                   |        |    ",
    "/______________|___RX[NIXOR]_______|________|    ",
};

}  // namespace nixor
