// Text from outside the program on its way to a terminal.
#include "host/printable.h"

#include <gtest/gtest.h>

#include <string>

namespace nixor {
namespace {

// A byte that a terminal obeys must never reach it; everything a person reads as text must
// stay as it is.
TEST(Printable, EscapesWhatATerminalObeysAndKeepsWhatAPersonReads) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"plain/path with spaces", "plain/path with spaces"},
      {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},  // retitles the window
      {"a\nb\rc\td", "a\\x0ab\\x0dc\\x09d"},
      {std::string("nul\0x", 5), "nul\\x00x"},
      {"del\x7f", "del\\x7f"},
      {"caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80"},
      {"\xc2\x9b" "2J", "\\xc2\\x9b2J"},  // U+009B, the one-character CSI
      {"\xc2\xa0nbsp", "\xc2\xa0nbsp"},  // U+00A0 is text
      {"\xff\xfe", "\\xff\\xfe"},
      {"cut \xe2\x82", "cut \\xe2\\x82"},         // a character cut short
      {"\xc0\xaf", "\\xc0\\xaf"},                 // an overlong "/"
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},        // a UTF-16 surrogate
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // beyond U+10FFFF
      {"C:\\Users\\Ann", "C:\\Users\\Ann"},
  };
  for (const Case& c : cases) EXPECT_EQ(printable(c.in), c.out) << c.out;
}

}  // namespace
}  // namespace nixor
