// The pointer bitmaps, drawn here as text so that they can be read and changed by eye:
// "X" is a pointer pixel, "." is transparent.
#include "kit/pointer_shapes.h"

#include <cstddef>

namespace nixor {
namespace {

using Picture = const char* const[kPointerSizePx];

// Packs a text picture into one 16-bit word per row, the form that shape_pixel tests and
// Mouse::image hands out. It runs while compiling, because the constinit table below needs
// constant values, so a picture with too few rows, or a row too short to index at column 15, fails
// to compile instead of reading stray memory. Any character other than a capital X counts as
// transparent. The hot spot is taken as given and not checked against the picture.
constexpr PointerShape make_shape(const Picture& picture, int16_t hot_x, int16_t hot_y) {
  PointerShape s;
  for (std::size_t r = 0; r < kPointerSizePx; ++r) {
    // Starts empty for each row, so no pixels carry over from the row above.
    uint16_t bits = 0;
    for (int c = 0; c < kPointerSizePx; ++c) {
      // Column 0 maps to 0x8000 and column 15 to 0x0001. Row 11 of the arrow, XXX.XXX followed by
      // dots, gives 0xE000 for columns 0 to 2 and 0x0E00 for columns 4 to 6, together 0xEE00.
      // Shifting from the other end would mirror the shapes.
      if (picture[r][c] == 'X') bits = static_cast<uint16_t>(bits | (0x8000u >> c));
    }
    s.rows[r] = bits;
  }
  // Mouse subtracts these offsets from a position to find the image's corner: with the hand's (8,
  // 0), a hot spot at (320, 175) puts the corner at (312, 175). The pixel there need not be set:
  // the cross-hair's centre (7, 7) is transparent.
  s.hot_x = hot_x;
  s.hot_y = hot_y;
  return s;
}

// 0: the arrow; its tip, the top-left pixel, is the hot spot.
constexpr Picture kArrow = {
    "X...............", "XX..............", "XXX.............", "XXXX............",
    "XXXXX...........", "XXXXXX..........", "XXXXXXX.........", "XXXXXXXX........",
    "XXXXXXXXX.......", "XXXXXXXXXX......", "XXXXXX..........", "XXX.XXX.........",
    "XX..XXX.........", "X....XXX........", ".....XXX........", "......X.........",
};
// 1: a cross-hair.
constexpr Picture kCross = {
    ".......X........", ".......X........", ".......X........", ".......X........",
    ".......X........", "................", "................", "XXXXX.....XXXXX.",
    "................", "................", ".......X........", ".......X........",
    ".......X........", ".......X........", ".......X........", "................",
};
// 2: an hourglass.
constexpr Picture kHourglass = {
    "XXXXXXXXXXXXXXX.", ".X...........X..", ".X...........X..", "..X.........X...",
    "...X.XXXXX.X....", "....X.XXX.X.....", ".....X.X.X......", "......X.X.......",
    "......X.X.......", ".....X...X......", "....X..X..X.....", "...X..XXX..X....",
    "..X..XXXXX..X...", ".X.XXXXXXXXX.X..", ".X...........X..", "XXXXXXXXXXXXXXX.",
};
// 3: a text I-beam.
constexpr Picture kIBeam = {
    "....XXX.XXX.....", ".......X........", ".......X........", ".......X........",
    ".......X........", ".......X........", ".......X........", ".......X........",
    ".......X........", ".......X........", ".......X........", ".......X........",
    ".......X........", ".......X........", ".......X........", "....XXX.XXX.....",
};
// 4: an arrow pointing up.
constexpr Picture kUpArrow = {
    ".......X........", "......XXX.......", ".....XXXXX......", "....XXXXXXX.....",
    "...XXXXXXXXX....", "..XXXXXXXXXXX...", ".XXXXXXXXXXXXX..", "XXXXXXXXXXXXXXX.",
    ".....XXXXX......", ".....XXXXX......", ".....XXXXX......", ".....XXXXX......",
    ".....XXXXX......", ".....XXXXX......", ".....XXXXX......", ".....XXXXX......",
};
// 5: the pointing hand; the tip of the raised finger, pixel (8, 0), is the hot spot.
constexpr Picture kPointingHand = {
    "........X.......", ".......XXX......", ".......XXX......", ".......XXX......",
    ".......XXX......", ".......XXXX.X...", ".......XXXX.XX.X", ".XX....XXXX.XX.X",
    ".XXX...XXXXXXXXX", "..XXX..XXXXXXXXX", "...XXX.XXXXXXXXX", "....XXXXXXXXXXXX",
    ".....XXXXXXXXXXX", "......XXXXXXXXX.", ".......XXXXXXXX.", "........XXXXXX..",
};
// 6: a double arrow, left and right.
constexpr Picture kLeftRight = {
    "................", "................", "................", "................",
    "...X.......X....", "..XX.......XX...", ".XXX.......XXX..", "XXXXXXXXXXXXXXX.",
    ".XXX.......XXX..", "..XX.......XX...", "...X.......X....", "................",
    "................", "................", "................", "................",
};
// 7: a double arrow, up and down.
constexpr Picture kUpDown = {
    ".......X........", "......XXX.......", ".....XXXXX......", "....XXXXXXX.....",
    ".......X........", ".......X........", ".......X........", ".......X........",
    ".......X........", ".......X........", ".......X........", "....XXXXXXX.....",
    ".....XXXXX......", "......XXX.......", ".......X........", "................",
};
// 8: an open square.
constexpr Picture kSquare = {
    "................", "................", "..XXXXXXXXXXX...", "..X.........X...",
    "..X.........X...", "..X.........X...", "..X.........X...", "..X....X....X...",
    "..X.........X...", "..X.........X...", "..X.........X...", "..X.........X...",
    "..XXXXXXXXXXX...", "................", "................", "................",
};
// 9: a filled disc.
constexpr Picture kDisc = {
    "................", "................", "................", "................",
    ".....XXXXX......", "....XXXXXXX.....", "...XXXXXXXXX....", "...XXXXXXXXX....",
    "...XXXXXXXXX....", "...XXXXXXXXX....", "....XXXXXXX.....", ".....XXXXX......",
    "................", "................", "................", "................",
};

}  // namespace

// The index is the shape number, so the order must match PointerShapeId and the numbers passed to
// set_pointer_shape. An entry left out at the end would still compile, as a shape with no pixels.
// Where the hot spot is (7, 7), column 7 is the middle column of the drawing. constinit has the
// table ready before any run-time initialisation, and the rows pointer in Mouse::image points
// straight into it.
constinit const std::array<PointerShape, kPointerShapeCount> kPointerShapes = {
    make_shape(kArrow, 0, 0),     make_shape(kCross, 7, 7),         make_shape(kHourglass, 7, 7),
    make_shape(kIBeam, 7, 7),     make_shape(kUpArrow, 7, 0),       make_shape(kPointingHand, 8, 0),
    make_shape(kLeftRight, 7, 7), make_shape(kUpDown, 7, 7),        make_shape(kSquare, 7, 7),
    make_shape(kDisc, 7, 7),
};

}  // namespace nixor
