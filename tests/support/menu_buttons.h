#pragma once
// The seven menu buttons where the menu lays them out on its 320-row screen, written out here
// apart from the program's own layout so that a change of it shows: 75 x 24 pixels each, in
// the menu's order (Vga, Composer, Artist, couRier, cOder, Dist, Quit).
namespace nixor::test {

struct Spot {
  int x = 0, y = 0;
};

inline constexpr Spot kButtonCorners[7] = {{265, 14}, {366, 14}, {454, 14}, {555, 14},
                                           {265, 50}, {366, 50}, {454, 50}};
inline constexpr int kButtonWidthPx = 75;
inline constexpr int kButtonHeightPx = 24;

// Where a click on button t lands: the middle of its face.
constexpr Spot button_centre(int t) { return {kButtonCorners[t].x + 37, kButtonCorners[t].y + 12}; }

}  // namespace nixor::test
