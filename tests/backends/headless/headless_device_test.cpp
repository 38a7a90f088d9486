// The headless device's check of the frames it is given: a pixel that differs from the frame
// presented before and lies outside every rectangle the frame says changed is an untold
// change, which a presenter that redraws only what it is told would miss. The whole-run tests
// expect none; this check must see every one, wherever in the frame it lies.
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <vector>

#include "backends/headless/headless_device.h"
#include "kit/dirty_region.h"

namespace nixor {
namespace {

struct Pixel {
  int x, y;
};

struct Case {
  const char* name;
  std::vector<Pixel> changed;     // set to colour 9 in the second frame
  std::vector<ScreenRect> told;   // the second frame's changed rectangles
  long untold;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class UntoldChanges : public ::testing::TestWithParam<Case> {};

TEST_P(UntoldChanges, AreCountedPixelByPixelOutsideTheToldRectangles) {
  const Case& c = GetParam();
  HeadlessDevice dev;
  std::vector<uint8_t> pixels(kScreenPixels, 1);
  DirtyRegion whole;
  whole.add_whole_screen();
  dev.present(Frame{pixels.data(), nullptr, &whole});
  ASSERT_EQ(dev.untold_changes(), 0);

  for (const Pixel& p : c.changed) pixels[static_cast<std::size_t>(p.y) * kScreenWidthPx + p.x] = 9;
  DirtyRegion told;
  for (const ScreenRect& r : c.told) told.add(r);
  dev.present(Frame{pixels.data(), nullptr, &told});
  EXPECT_EQ(dev.untold_changes(), c.untold);
  for (const Pixel& p : c.changed) EXPECT_EQ(dev.at(p.x, p.y), 9);

  // The same frame again changes nothing, told or not: it is compared with the last one.
  DirtyRegion none;
  dev.present(Frame{pixels.data(), nullptr, &none});
  EXPECT_EQ(dev.untold_changes(), c.untold);
}

const Case kCases[] = {
    {"NothingChanged", {}, {}, 0},
    {"InsideTheToldRectangle", {{5, 5}, {9, 9}}, {{0, 0, 10, 10}}, 0},
    {"JustOutsideItsRightAndBottomEdges", {{10, 5}, {5, 10}}, {{0, 0, 10, 10}}, 2},
    {"TheFirstAndLastPixelsOfTheScreen", {{0, 0}, {639, 349}}, {{300, 100, 40, 40}}, 2},
    {"TheLastPixelOfARowAndTheFirstOfTheNext", {{639, 100}, {0, 101}}, {}, 2},
    {"InARowTheRectangleCoversInPart", {{100, 200}, {200, 200}, {300, 200}}, {{150, 190, 100, 20}}, 2},
    {"InASecondToldRectangle", {{5, 5}, {600, 300}}, {{0, 0, 10, 10}, {590, 290, 20, 20}}, 0},
};

INSTANTIATE_TEST_SUITE_P(Frames, UntoldChanges, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(UntoldChanges, AFrameThatMayHaveChangedAnywhereIsNotChecked) {
  HeadlessDevice dev;
  std::vector<uint8_t> pixels(kScreenPixels, 1);
  dev.present(Frame{pixels.data(), nullptr, nullptr});
  pixels[1234] = 7;
  dev.present(Frame{pixels.data(), nullptr, nullptr});
  EXPECT_EQ(dev.untold_changes(), 0);
  EXPECT_EQ(dev.frame()[1234], 7);
}

}  // namespace
}  // namespace nixor
