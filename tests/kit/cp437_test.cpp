/*
 * Checks the conversions between code page 437 bytes, Unicode code points and UTF-8. Single bytes
 * go through cp437_to_unicode and come back through unicode_to_cp437, which answers -1 for a code
 * point the page cannot show. Strings are taken apart by repeated next_utf8 calls and built with
 * append_utf8. Round trips test each function against its partner, while fixed pairs and byte
 * strings catch a mistake both partners would share.
 */
#include "kit/cp437.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nixor {
namespace {

TEST(Cp437, KnownCharactersBothWays) {
  struct Pair {
    int byte;
    char32_t cp;
  };
  const Pair pairs[] = {
      {'A', U'A'},      {' ', U' '},      {'~', U'~'},      {127, U'\u2302'}, {128, U'\u00C7'}, {129, U'\u00FC'},
      {130, U'\u00E9'}, {154, U'\u00DC'}, {156, U'\u00A3'}, {158, U'\u20A7'}, {169, U'\u2310'}, {176, U'\u2591'},
      {179, U'\u2502'}, {186, U'\u2551'}, {187, U'\u2557'}, {201, U'\u2554'}, {205, U'\u2550'}, {219, U'\u2588'},
      {223, U'\u2580'}, {224, U'\u03B1'}, {225, U'\u00DF'}, {227, U'\u03C0'}, {230, U'\u00B5'}, {236, U'\u221E'},
      {248, U'\u00B0'}, {249, U'\u2219'}, {250, U'\u00B7'}, {254, U'\u25A0'}, {255, U'\u00A0'},
  };
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.byte);
    EXPECT_EQ(cp437_to_unicode(static_cast<uint8_t>(p.byte)), p.cp);
    EXPECT_EQ(unicode_to_cp437(p.cp), p.byte);
  }
}

TEST(Cp437, EveryUpperByteRoundTripsThroughUnicode) {
  for (int b = 128; b < 256; ++b) {
    const char32_t cp = cp437_to_unicode(static_cast<uint8_t>(b));
    // The bound cannot be stricter: byte 255 is the no-break space, U+00A0 itself.
    EXPECT_GE(cp, 0xA0u) << b;  // never a control or ASCII character
    EXPECT_EQ(unicode_to_cp437(cp), b) << b;
  }
}

TEST(Cp437, ControlBytesStayControlsAndGlyphFormsMapToThem) {
  for (int b = 0; b < 32; ++b) {
    EXPECT_EQ(cp437_to_unicode(static_cast<uint8_t>(b)), static_cast<char32_t>(b));
    EXPECT_EQ(unicode_to_cp437(static_cast<char32_t>(b)), b);
  }
  // These mappings go one way: U+0001 and U+263A both give byte 1, but byte 1 decodes to U+0001.
  EXPECT_EQ(unicode_to_cp437(U'\u263A'), 1);   // ☺
  EXPECT_EQ(unicode_to_cp437(U'\u00A7'), 21);  // § exists only among the low glyphs
  EXPECT_EQ(unicode_to_cp437(U'\u25BC'), 31);  // ▼
  EXPECT_EQ(unicode_to_cp437(U'\u007F'), 127);
}

TEST(Cp437, LookAlikesAndUnmappedCodePoints) {
  EXPECT_EQ(unicode_to_cp437(U'\u03B2'), 225);  // β shares ß's glyph
  EXPECT_EQ(unicode_to_cp437(U'\u03BC'), 230);
  EXPECT_EQ(unicode_to_cp437(U'\u2126'), 234);
  for (char32_t cp : {U'\u20AC', U'\u00A4', U'\u0100', U'\u00C0', U'\uFFFD', U'\uFEFF', U'\U0001F600',
                      static_cast<char32_t>(0x110000)}) {
    EXPECT_EQ(unicode_to_cp437(cp), -1) << static_cast<uint32_t>(cp);
  }
}

// Broken input yields U+FFFD and decoding goes on, so the loop stops only at the end of the
// string.
std::vector<char32_t> decode(const std::string& s) {
  std::vector<char32_t> cps;
  std::size_t pos = 0;
  char32_t cp = 0;
  while (next_utf8(s, pos, cp)) cps.push_back(cp);
  return cps;
}

// Each rejected byte costs one U+FFFD and the next byte is tried afresh: E2 95 gives two, and the
// "a" after a lone E2 survives.
TEST(Utf8, DecodesValidAndReplacesBrokenSequencesByteByByte) {
  struct Case {
    const char* name;
    std::string in;
    std::vector<char32_t> out;
  };
  const char32_t R = U'\uFFFD';
  const Case cases[] = {
      {"ascii", "aZ", {U'a', U'Z'}},
      {"two to four bytes", "\xC3\xA9\xE2\x95\x90\xF0\x9F\x98\x80", {U'\u00E9', U'\u2550', U'\U0001F600'}},
      {"empty", "", {}},
      {"lone continuation", "\x80" "a", {R, U'a'}},
      {"truncated at end", "\xE2\x95", {R, R}},
      {"interrupted", "\xE2" "a", {R, U'a'}},
      {"overlong", "\xC0\xAF", {R, R}},
      {"surrogate", "\xED\xA0\x80", {R, R, R}},
      {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
      {"invalid lead", "\xFF\xFE", {R, R}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decode(c.in), c.out);
  }
}

TEST(Utf8, EncodingRoundTrips) {
  std::string s;
  const std::vector<char32_t> cps = {U'\0', U'\u007F', U'\u0080', U'\u07FF', U'\u0800', U'\uFFFF', U'\U00010000',
                                     U'\U0010FFFF'};
  for (char32_t cp : cps) append_utf8(cp, s);
  // The list holds the first and last code point of each encoded length, so two each of 1, 2, 3
  // and 4 bytes.
  EXPECT_EQ(s.size(), 2u + 4u + 6u + 8u);
  EXPECT_EQ(decode(s), cps);
}

TEST(Cp437, BytesToUtf8KeepLineBreaks) {
  EXPECT_EQ(cp437_to_utf8("\xC9\xCD\xBB\r\n\xB0" "a"), "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\r\n\xE2\x96\x91" "a");
}

}  // namespace
}  // namespace nixor
