// The logo's lines keep their fixed lengths, indents and character sets.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/forms/logo.h"

namespace nixor {
namespace {

// Checks the first eight logo lines against a table of length, indent, allowed bytes and the
// counts of three special bytes, and compares the ninth with its full text.
int count_of(std::string_view s, unsigned char c) {
  int n = 0;
  // Where char is signed, byte 0xA9 reads as -87 and would not equal 169 without the cast.
  for (char ch : s) n += static_cast<unsigned char>(ch) == c;
  return n;
}

TEST(Logo, LinesKeepTheirLengthsIndentsAndCharacters) {
  struct Row {
    std::size_t length;
    std::size_t indent;
    std::string allowed;
    int bytes_169, bytes_127, bytes_205;
  };
  const std::string art = " /\\|";
  const Row rows[8] = {
      {49, 9, " _", 0, 0, 0},
      {48, 7, art, 0, 0, 0},
      {48, 6, art + "\xA9", 1, 0, 0},
      {48, 5, art + "\x7F\xCD", 0, 1, 4},
      {48, 4, art, 0, 0, 0},
      {46, 3, art, 0, 0, 0},
      {47, 2, art + "_\xCD", 0, 0, 4},
      {49, 1, " /|", 0, 0, 0},
  };
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE("logo line " + std::to_string(i + 1));
    const std::string_view l = kLogoLines[i];
    EXPECT_EQ(l.size(), rows[i].length);
    EXPECT_EQ(l.find_first_not_of(' '), rows[i].indent);
    // This only rules out foreign bytes; an allowed one may be absent, so the counts below pin
    // 169, 127 and 205.
    EXPECT_EQ(l.find_first_not_of(rows[i].allowed), std::string_view::npos);
    EXPECT_EQ(count_of(l, 169), rows[i].bytes_169);
    EXPECT_EQ(count_of(l, 127), rows[i].bytes_127);
    EXPECT_EQ(count_of(l, 205), rows[i].bytes_205);
    // With exactly four such bytes in the line, finding a run of four proves they are all
    // adjacent.
    if (rows[i].bytes_205 == 4) {
      EXPECT_NE(l.find("\xCD\xCD\xCD\xCD"), std::string_view::npos);
    }
  }
  EXPECT_EQ(kLogoLines[8], "/______________|___RX[NIXOR]_______|________|    ");
}

}  // namespace
}  // namespace nixor
