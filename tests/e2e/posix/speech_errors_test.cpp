// A disk that refuses the first write: the reason is said once, though two forms (the
// universal one inside the chosen one) stop for it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/program.h"

namespace nixor {
namespace {

class SpeechErrors : public test::TempDirTest {};

TEST_F(SpeechErrors, AFullDiskIsSaidOnceWithItsReason) {
  ASSERT_EQ(symlink("/dev/full", "NIXOR.APP"), 0);
  HeadlessDevice dev;
  dev.speech_available = true;
  dev.wait(100).keys("c").wait(300).keys("q");
  const test::RunResult run = test::run_headless(dev, {"nixorapp", "--speak"});
  EXPECT_EQ(run.status, 1);
  const std::string error = "Error: cannot write NIXOR.APP: No space left on device.";
  std::vector<std::string> said;
  for (const HeadlessDevice::Utterance& u : dev.spoken()) said.push_back(u.text);
  ASSERT_EQ(said.size(), 6u);
  EXPECT_EQ(said[1], "Composer application.");
  EXPECT_EQ(said[2], error);
  EXPECT_EQ(dev.spoken()[2].priority, SpeechPriority::interrupt);
  EXPECT_EQ(said[3].rfind("Menu. V, VGA.", 0), 0u);
  EXPECT_EQ(said[5], "NIXOR Application Form. Your answers are kept in NIXOR.APP. " + error);
}

}  // namespace
}  // namespace nixor
