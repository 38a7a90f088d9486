// The title picture as the applicant sees it: the real program run headless in a folder
// that holds (or lacks) NIXORAPP.OVL, its menu frame compared pixel for pixel with netpbm's
// decoding of the file.
#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/shell/program.h"
#include "app/shell/startup.h"
#include "app/title/title_image.h"
#include "backends/headless/headless_device.h"
#include "kit/kit.h"
#include "kit/pcx.h"
#include "support/files.h"
#include "support/menu_buttons.h"
#include "support/posix/pcx_fixtures.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace nixor {
namespace {

namespace fs = std::filesystem;
using Frame = std::array<uint8_t, kScreenPixels>;
using test::Picture;

// The seven buttons stand inside this block; the picture shows everywhere else.
bool under_buttons(int x, int y) {
  using test::kButtonCorners;
  return x >= kButtonCorners[0].x && x < kButtonCorners[3].x + test::kButtonWidthPx &&
         y >= kButtonCorners[0].y && y < kButtonCorners[6].y + test::kButtonHeightPx;
}

struct MenuRun {
  Frame menu{};       // the frame when the program first waits for input
  bool reached_menu = false;
  int exit_status = -1;
  std::string output;  // what the program printed
};

// Runs the program in a fresh folder holding `file` (if any) as NIXORAPP.OVL.
MenuRun run_with(const std::optional<fs::path>& file) {
  test::TempDir cwd;
  if (file) fs::copy_file(*file, "NIXORAPP.OVL");
  HeadlessDevice device;
  MenuRun run;
  device.then([&](HeadlessDevice& d) {
    run.menu = d.frame();
    run.reached_menu = true;
  });
  const test::RunResult r = test::run_headless(device);
  run.exit_status = r.status;
  run.output = r.out;
  return run;
}

// The screen a picture should give: its top-left 640 x 350 pixels at the corner, black
// beyond its edges.
Frame expected_screen(const Picture* pic) {
  Frame f{};
  if (pic == nullptr) return f;
  for (int y = 0; y < std::min(pic->height, kScreenHeightPx); ++y)
    for (int x = 0; x < std::min(pic->width, kScreenWidthPx); ++x)
      f[static_cast<std::size_t>(y) * kScreenWidthPx + x] = pic->at(x, y);
  return f;
}

::testing::AssertionResult same_outside_buttons(const Frame& got, const Frame& want) {
  for (int y = 0; y < kScreenHeightPx; ++y)
    for (int x = 0; x < kScreenWidthPx; ++x) {
      if (under_buttons(x, y)) continue;
      const std::size_t i = static_cast<std::size_t>(y) * kScreenWidthPx + x;
      if (got[i] != want[i])
        return ::testing::AssertionFailure() << "screen pixel (" << x << ", " << y << ") is "
                                             << int(got[i]) << ", expected " << int(want[i]);
    }
  return ::testing::AssertionSuccess();
}

TEST(TitleImage, MenuStandsOnThePictureOfEachAcceptedFile) {
  NIXOR_PCX_FIXTURES(dir);
  // The design case; a monochrome picture (set pixels blue, colour 1); a smaller one at the
  // corner; a 640 x 480 one clipped; a window that starts at 100, 50 still at the corner; a
  // header palette unlike the EGA one that changes nothing (the reference gives the file's
  // colour numbers, which the screen shows in the EGA colours of those numbers).
  for (const char* name : {"design_640x350_p4", "pillow_mono_53x17", "small_200x100_p4",
                           "tall_640x480_p4", "window_at_100_50", "odd_palette_40x20"}) {
    SCOPED_TRACE(name);
    const Picture ref = test::read_pgm(dir / (std::string(name) + ".ref.pgm"));
    const MenuRun run = run_with(dir / (std::string(name) + ".pcx"));
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_TRUE(run.reached_menu);
    EXPECT_TRUE(same_outside_buttons(run.menu, expected_screen(&ref)));
  }
}

TEST(TitleImage, UnusableFileLeavesABlackScreenWithoutAWord) {
  NIXOR_PCX_FIXTURES(dir);
  const std::string credits_only = run_with(std::nullopt).output;
  EXPECT_EQ(credits_only.find("Error"), std::string::npos);

  test::TempDir scratch;
  std::vector<uint8_t> design = test::bytes_of(test::read_file(dir / "design_640x350_p4.pcx"));
  std::vector<uint8_t> short_file(design.begin(), design.begin() + 100);
  std::vector<uint8_t> not_pcx = design;
  not_pcx[0] = 11;
  test::write_file(scratch.path() / "short.pcx", short_file);
  test::write_file(scratch.path() / "not_pcx.pcx", not_pcx);

  const std::vector<fs::path> files = {scratch.path() / "short.pcx", scratch.path() / "not_pcx.pcx",
                                       dir / "ppmtopcx_8bit.pcx", dir / "ppmtopcx_24bit.pcx",
                                       dir / "magick_8bit.pcx", dir / "magick_24bit.pcx"};
  // The menu follows on the black screen: the failure the load left in the result word is
  // overwritten by the button drawing and stops nothing.
  const MenuRun no_file = run_with(std::nullopt);
  EXPECT_TRUE(no_file.reached_menu);
  EXPECT_TRUE(same_outside_buttons(no_file.menu, expected_screen(nullptr)));
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const MenuRun run = run_with(file);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_TRUE(run.reached_menu);
    EXPECT_EQ(run.output, credits_only);
    EXPECT_TRUE(same_outside_buttons(run.menu, expected_screen(nullptr)));
  }
}

TEST(TitleImage, TruncatedFileShowsWhatItHoldsWithoutError) {
  NIXOR_PCX_FIXTURES(dir);
  test::TempDir scratch;
  std::vector<uint8_t> design = test::bytes_of(test::read_file(dir / "design_640x350_p4.pcx"));
  design.resize(design.size() / 2);
  test::write_file(scratch.path() / "half.pcx", design);
  const MenuRun run = run_with(scratch.path() / "half.pcx");
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_TRUE(run.reached_menu);
  EXPECT_EQ(run.output.find("Error"), std::string::npos);

  // The top rows are the picture's, the bottom rows black.
  const Picture ref = test::read_pgm(dir / "design_640x350_p4.ref.pgm");
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 265; ++x) ASSERT_EQ(run.menu[y * kScreenWidthPx + x], ref.at(x, y)) << x << "," << y;
  for (int y = 300; y < 350; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(run.menu[y * kScreenWidthPx + x], 0) << x << "," << y;
}

// The routine itself: what it leaves in the result word.
struct RoutineRun {
  int16_t result_word = 0;
  bool screen_black = true;
};

RoutineRun routine_with(const std::optional<std::vector<uint8_t>>& file, int fail_allocation = 0) {
  test::TempDir cwd;
  if (file) test::write_file("NIXORAPP.OVL", *file);
  HeadlessDevice device;
  if (fail_allocation) device.fail_allocation(fail_allocation);
  Kit kit(device);
  Program p(kit);
  EXPECT_TRUE(start_graphics(p));
  kit.gfx.clear_page(0, 0);
  p.s.result_word = 12345;
  show_title_image(p);
  RoutineRun r;
  r.result_word = p.s.result_word;
  r.screen_black = std::all_of(kit.gfx.pixels(), kit.gfx.pixels() + kScreenPixels,
                               [](uint8_t v) { return v == 0; });
  return r;
}

TEST(TitleImage, StoresTheLoadResultThenTheCopyStatus) {
  NIXOR_PCX_FIXTURES(dir);
  const std::vector<uint8_t> design = test::bytes_of(test::read_file(dir / "design_640x350_p4.pcx"));
  RoutineRun ok = routine_with(design);
  EXPECT_EQ(ok.result_word, 0);  // buffer_to_screen's status after the load's 3
  EXPECT_FALSE(ok.screen_black);

  RoutineRun missing = routine_with(std::nullopt);
  EXPECT_EQ(missing.result_word, code(Status::pcx_cannot_open));
  EXPECT_TRUE(missing.screen_black);

  RoutineRun no_memory = routine_with(design, 1);
  EXPECT_EQ(no_memory.result_word, code(Status::no_memory));
  EXPECT_TRUE(no_memory.screen_black);

  std::vector<uint8_t> eight_bit = design;
  eight_bit[3] = 8;
  RoutineRun refused = routine_with(eight_bit);
  EXPECT_EQ(refused.result_word, code(Status::pcx_unsupported));
  EXPECT_TRUE(refused.screen_black);
}

}  // namespace
}  // namespace nixor
