// Glyph facts that catch a wrong, shifted or duplicated font table: the block and line
// glyphs of code page 437 have shapes fixed by their meaning, so a table that starts one
// glyph or one row off breaks them at once.
#include "kit/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace nixor {
namespace {

struct FontCase {
  const char* name;
  const uint8_t* table;
  int height_px;
  // First row of the lower-half block 0xDC; the VGA tall fonts put 7 rows above it, not 8.
  int half_split_row;
  // The one row of the horizontal line 0xC4.
  int line_row;
};

std::span<const uint8_t> Glyph(const FontCase& font, int code) {
  return {font.table + static_cast<std::size_t>(code) * font.height_px,
          static_cast<std::size_t>(font.height_px)};
}

const std::array<FontCase, 3> kFonts = {{
    {"8x8", kFont8x8, 8, 4, 4},
    {"8x14", kFont8x14, 14, 7, 7},
    {"8x16", kFont8x16, 16, 7, 7},
}};

TEST(FontTest, BlankBlockAndLineGlyphsHaveTheirFixedShapesInEveryFont) {
  for (const FontCase& font : kFonts) {
    SCOPED_TRACE(font.name);
    for (int row = 0; row < font.height_px; ++row) {
      SCOPED_TRACE(row);
      EXPECT_EQ(Glyph(font, 0x00)[row], 0x00);
      EXPECT_EQ(Glyph(font, 0x20)[row], 0x00);
      EXPECT_EQ(Glyph(font, 0xDB)[row], 0xFF);
      EXPECT_EQ(Glyph(font, 0xDC)[row], row >= font.half_split_row ? 0xFF : 0x00);
      EXPECT_EQ(Glyph(font, 0xDD)[row], 0xF0);
      EXPECT_EQ(Glyph(font, 0xDE)[row], 0x0F);
      EXPECT_EQ(Glyph(font, 0xDF)[row], row >= font.half_split_row ? 0x00 : 0xFF);
      // Box drawing: the single lines meet in the middle of the cell, two pixels wide
      // vertically (bits 3 and 4) so that 0xB3 joins 0xC4 in every font.
      EXPECT_EQ(Glyph(font, 0xB3)[row], 0x18);
      EXPECT_EQ(Glyph(font, 0xC4)[row], row == font.line_row ? 0xFF : 0x00);
    }
  }
}

TEST(FontTest, Letter8x8AIsTheVgaDesign) {
  const std::array<uint8_t, 8> expected = {0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00};
  const std::span<const uint8_t> glyph = Glyph(kFonts[0], 'A');
  for (int row = 0; row < 8; ++row) {
    EXPECT_EQ(glyph[row], expected[row]) << "row " << row;
  }
}

TEST(FontTest, TallFontsAreDifferentDesignsNotOneTableTwice) {
  // The 8x16 letters are two rows taller; were the 8x16 table the 8x14 one padded (or the
  // same bytes), most glyphs would agree in their first 14 rows. They differ in 190.
  int differing = 0;
  for (int code = 0; code < 256; ++code) {
    const std::span<const uint8_t> tall14 = Glyph(kFonts[1], code);
    const std::span<const uint8_t> tall16 = Glyph(kFonts[2], code).first(14);
    if (!std::equal(tall14.begin(), tall14.end(), tall16.begin())) ++differing;
  }
  EXPECT_GT(differing, 100);
  // 'A': the 8x16 legs reach row 11, the 8x14 ones end at row 10.
  EXPECT_EQ(Glyph(kFonts[1], 'A')[11], 0x00);
  EXPECT_EQ(Glyph(kFonts[2], 'A')[11], 0xC6);
}

}  // namespace
}  // namespace nixor
