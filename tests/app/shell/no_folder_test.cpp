// A run that found no folder to keep NIXOR.APP in (started from the desktop menu, where none
// of the user's folders could be used): the program runs as usual but keeps nothing, and says
// why at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/shell/startup.h"
#include "backends/headless/headless_device.h"
#include "kit/kit.h"
#include "support/temp_dir.h"

namespace nixor {
namespace {

constexpr const char* kReason = "no folder to keep it in: HOME is not set";

struct RunResult {
  int status = -1;
  std::string out;
  int beeps = 0;
};

RunResult run_without_folder(HeadlessDevice& dev) {
  Kit kit(dev);
  RunResult r;
  kit.console.set_writer([&r](std::string_view text) { r.out.append(text); });
  r.status = run_program(kit, {"nixorapp"}, kReason);
  for (const ToneRecord& t : kit.speaker.log()) r.beeps += t.frequency_hz > 0 && t.frequency_hz < 100;
  return r;
}

class NoFolderRun : public test::TempDirTest {};

// Every form is refused with the beep, and nothing is written, not even into a current
// directory that could take it.
TEST_F(NoFolderRun, EachFormIsRefusedWithTheBeepAndTheReasonEndsTheRun) {
  HeadlessDevice dev;
  dev.mouse_available = false;
  dev.wait(1000).keys("a").wait(1000).keys("v").wait(1000).keys("q");
  const RunResult r = run_without_folder(dev);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.beeps, 2);
  EXPECT_EQ(r.out, std::string(kCreditLines) + "Error: cannot write NIXOR.APP: " + kReason + " ...");
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

TEST_F(NoFolderRun, TheReasonIsSaidAlsoWhenNoFormWasTried) {
  HeadlessDevice dev;
  dev.keys("q");
  const RunResult r = run_without_folder(dev);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.beeps, 0);
  EXPECT_EQ(r.out, std::string(kCreditLines) + "Error: cannot write NIXOR.APP: " + kReason + " ...");
}

// Without a display the program's first message stays the one it has always given.
TEST_F(NoFolderRun, NoDisplayIsStillTheMessageWhenThereIsNoDisplay) {
  HeadlessDevice dev;
  dev.display_available = false;
  const RunResult r = run_without_folder(dev);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "EGA or VGA 16-color required ...");
}

}  // namespace
}  // namespace nixor
