// Code page 437 as the IBM PC drew it: the glyphs of the display adapter's character ROM,
// with the Unicode characters that are the accepted equivalents of each.
#include "kit/cp437.h"

#include <array>

namespace nixor {

namespace {

// The glyphs of bytes 0-31. The PC drew these for the control bytes when they were written
// straight into text-mode memory; the program's own texts use the bytes as controls, so they
// are only read here (a "☺" typed or pasted becomes byte 1, as on the PC).
constexpr std::array<char16_t, 32> kLowGlyphs = {
    u'\u0000', u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
    u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
    u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
    u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC',
};

// Bytes 128-255, sixteen to a row.
constexpr std::array<char16_t, 128> kHigh = {
    // 0x80
    u'\u00C7', u'\u00FC', u'\u00E9', u'\u00E2', u'\u00E4', u'\u00E0', u'\u00E5', u'\u00E7',
    u'\u00EA', u'\u00EB', u'\u00E8', u'\u00EF', u'\u00EE', u'\u00EC', u'\u00C4', u'\u00C5',
    // 0x90
    u'\u00C9', u'\u00E6', u'\u00C6', u'\u00F4', u'\u00F6', u'\u00F2', u'\u00FB', u'\u00F9',
    u'\u00FF', u'\u00D6', u'\u00DC', u'\u00A2', u'\u00A3', u'\u00A5', u'\u20A7', u'\u0192',
    // 0xA0
    u'\u00E1', u'\u00ED', u'\u00F3', u'\u00FA', u'\u00F1', u'\u00D1', u'\u00AA', u'\u00BA',
    u'\u00BF', u'\u2310', u'\u00AC', u'\u00BD', u'\u00BC', u'\u00A1', u'\u00AB', u'\u00BB',
    // 0xB0
    u'\u2591', u'\u2592', u'\u2593', u'\u2502', u'\u2524', u'\u2561', u'\u2562', u'\u2556',
    u'\u2555', u'\u2563', u'\u2551', u'\u2557', u'\u255D', u'\u255C', u'\u255B', u'\u2510',
    // 0xC0
    u'\u2514', u'\u2534', u'\u252C', u'\u251C', u'\u2500', u'\u253C', u'\u255E', u'\u255F',
    u'\u255A', u'\u2554', u'\u2569', u'\u2566', u'\u2560', u'\u2550', u'\u256C', u'\u2567',
    // 0xD0
    u'\u2568', u'\u2564', u'\u2565', u'\u2559', u'\u2558', u'\u2552', u'\u2553', u'\u256B',
    u'\u256A', u'\u2518', u'\u250C', u'\u2588', u'\u2584', u'\u258C', u'\u2590', u'\u2580',
    // 0xE0
    u'\u03B1', u'\u00DF', u'\u0393', u'\u03C0', u'\u03A3', u'\u03C3', u'\u00B5', u'\u03C4',
    u'\u03A6', u'\u0398', u'\u03A9', u'\u03B4', u'\u221E', u'\u03C6', u'\u03B5', u'\u2229',
    // 0xF0
    u'\u2261', u'\u00B1', u'\u2265', u'\u2264', u'\u2320', u'\u2321', u'\u00F7', u'\u2248',
    u'\u00B0', u'\u2219', u'\u00B7', u'\u221A', u'\u207F', u'\u00B2', u'\u25A0', u'\u00A0',
};

constexpr char32_t kHouse = U'\u2302';  // the glyph of byte 127
constexpr char32_t kReplacement = U'\uFFFD';

}  // namespace

int unicode_to_cp437(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  if (cp == kHouse) return 127;
  for (std::size_t i = 0; i < kHigh.size(); ++i) {
    if (kHigh[i] == cp) return static_cast<int>(0x80 + i);
  }
  for (std::size_t i = 1; i < kLowGlyphs.size(); ++i) {
    if (kLowGlyphs[i] == cp) return static_cast<int>(i);
  }
  // The PC's glyph 225 served as German sharp s and Greek beta alike, 230 as micro sign and
  // Greek mu, 234 as Omega and the ohm sign.
  switch (cp) {
    case U'\u03B2': return 225;
    case U'\u03BC': return 230;
    case U'\u2126': return 234;
    default: return -1;
  }
}

char32_t cp437_to_unicode(uint8_t b) {
  if (b < 0x7F) return b;
  if (b == 0x7F) return kHouse;
  return kHigh[b - 0x80];
}

char32_t cp437_glyph(uint8_t b) {
  if (b == 0) return U' ';
  if (b < 0x20) return kLowGlyphs[b];
  return cp437_to_unicode(b);
}

bool next_utf8(std::string_view text, std::size_t& pos, char32_t& cp) {
  if (pos >= text.size()) return false;
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) {
    cp = lead;
    ++pos;
    return true;
  }
  std::size_t length = 0;
  char32_t value = 0;
  char32_t least = 0;  // the smallest value that needs this many bytes
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, least = 0x10000;
  }
  bool ok = length != 0 && pos + length <= text.size();
  for (std::size_t k = 1; ok && k < length; ++k) {
    const auto c = static_cast<unsigned char>(text[pos + k]);
    if ((c & 0xC0) != 0x80) ok = false;
    value = (value << 6) | (c & 0x3F);
  }
  if (ok && (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))) ok = false;
  if (!ok) {
    cp = kReplacement;
    ++pos;
    return true;
  }
  cp = value;
  pos += length;
  return true;
}

void append_utf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string cp437_to_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) append_utf8(cp437_to_unicode(static_cast<uint8_t>(c)), out);
  return out;
}

}  // namespace nixor
