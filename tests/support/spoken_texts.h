#pragma once
// What the program says aloud, spelled out for the speech tests (headless and in a window):
// the menu as the announcer reads it, the closing line, and the universal form's prompts as
// the screen shows them.
#include <string>
#include <vector>

namespace nixor::test {

inline const std::string kSpokenMenu =
    "NIXOR application form. V, VGA. C, Composer. A, Artist. R, Courier. O, Coder. D, Dist. "
    "Q, Quit.";
inline const std::string kSpokenClosing =
    "NIXOR Application Form. Your answers are kept in NIXOR.APP.";
inline const std::vector<std::string> kSpokenUniversalPrompts = {
    "Enter your Handle", "Enter your First Name", "Enter your Years BBSing",
    "Enter your Baud Rate", "Do you call ELiTE?", "Do you Phreak", "Do you Hack",
    "What Previous Groups Have You Been In?", "Do You Run A Board",
    "How Many Days A Week Can You Access Your Computer",
    "Can You Call Out LD At Least Twice A Month"};

}  // namespace nixor::test
