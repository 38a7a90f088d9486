// The tunes in the whole program, headless: from key bytes to the tones the speaker played.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/shell/startup.h"
#include "backends/headless/headless_device.h"
#include "kit/kit.h"
#include "support/files.h"
#include "support/program.h"

namespace nixor {
namespace {

using test::ProgramRun;

// Queues keys and waits on a headless device, runs the whole program over it, then reads the
// speaker's log, the printed text and the device's state. The script must be complete before go(),
// which returns only when the program has ended. Times come from the device's own clock, so the
// tests can expect exact milliseconds. observe() packs one run into an Observed, and runs with
// other switches or no audio are compared field by field.
class TuneProgramTest : public test::TempDirTest {};

TEST_F(TuneProgramTest, AKeyThatIsNoHotKeyBeepsTune1AndTheMenuGoesOn) {
  HeadlessDevice dev;
  dev.wait(500).keys("b").wait(1000).key(27);
  ProgramRun run(dev);
  EXPECT_EQ(run.go(), 0);
  ASSERT_EQ(run.kit.speaker.log().size(), 1u);
  const ToneRecord& tone = run.kit.speaker.log()[0];
  EXPECT_EQ(tone.frequency_hz, 65u);
  EXPECT_EQ(tone.ticks, 4u);
  EXPECT_EQ(tone.length_ms, 220u);
  EXPECT_EQ(tone.start_ms, 500u);  // at once, on the key
  EXPECT_EQ(run.out, std::string(kCreditLines));
  EXPECT_FALSE(dev.audio_open());
}

TEST_F(TuneProgramTest, QuickKeysGiveWholeBeepsOneAfterTheOther) {
  HeadlessDevice dev;
  dev.wait(500).keys("bz!").wait(2000).key(27);
  ProgramRun run(dev);
  run.go();
  const std::vector<ToneRecord>& log = run.kit.speaker.log();
  ASSERT_EQ(log.size(), 3u);
  for (std::size_t i = 0; i < log.size(); ++i) {
    // Three keys at 500 ms start at 500, 775 and 1050: 220 ms of tone for 4 ticks, then one silent
    // tick of 55 ms.
    EXPECT_EQ(log[i].start_ms, 500u + 275u * i);  // each waits for the 5 ticks before it
    EXPECT_EQ(log[i].length_ms, 220u);
  }
}

// Everything the run shows or writes, to compare runs with and without sound.
struct Observed {
  std::string out;
  std::array<uint8_t, kScreenPixels> frame{};
  int presents = 0;
  uint64_t end_ms = 0;
  std::size_t tones = 0;
  bool app_file = false;
};

Observed observe(std::vector<std::string> args, bool audio) {
  HeadlessDevice dev;
  dev.audio_available = audio;
  // The later pair comes 100 ms after the first key, inside its beep, so a run with sound has to
  // wait where a silent one need not.
  dev.wait(500).keys("b").then([](HeadlessDevice&) {}).wait(100).keys("bb").wait(1000);
  ProgramRun run(dev);
  run.go(std::move(args));
  // Positional: the values must keep the order of Observed's fields.
  return {run.out, dev.frame(), dev.presents(), dev.now_ms(), run.kit.speaker.log().size(),
          test::file_exists("NIXOR.APP")};
}

TEST_F(TuneProgramTest, WithTheSoundSwitchNothingSoundsAndNothingElseChanges) {
  const Observed loud = observe({"nixorapp"}, true);
  EXPECT_EQ(loud.tones, 3u);
  for (const char* sw : {"-S", "/s", "-Silent"}) {
    const Observed quiet = observe({"nixorapp", sw}, true);
    EXPECT_EQ(quiet.tones, 0u) << sw;
    EXPECT_EQ(quiet.out, loud.out) << sw;
    EXPECT_EQ(quiet.frame, loud.frame) << sw;
    EXPECT_EQ(quiet.app_file, loud.app_file) << sw;
    // Only the waits for running beeps are gone: two keys came while one sounded.
    EXPECT_LE(quiet.end_ms, loud.end_ms) << sw;
  }
}

TEST_F(TuneProgramTest, WithoutASoundDeviceTunesAreSilentAndNothingIsReported) {
  const Observed loud = observe({"nixorapp"}, true);
  // No switch is given here, so the missing device alone keeps the log empty.
  const Observed mute = observe({"nixorapp"}, false);
  EXPECT_EQ(mute.tones, 0u);
  EXPECT_EQ(mute.out, std::string(kCreditLines));
  EXPECT_EQ(mute.out, loud.out);
  EXPECT_EQ(mute.frame, loud.frame);
}

TEST_F(TuneProgramTest, ATuneStillSoundingAtShutdownIsCutOffAndTheSpeakerLeftSilent) {
  HeadlessDevice dev;
  // Fetched in mid-beep, because audio is closed again once go() returns.
  AudioSource* source = nullptr;
  // The window is closed 100 ms into the beep.
  dev.wait(500).keys("b").then([&](HeadlessDevice& d) { source = d.audio_source(); }).wait(100).close();
  ProgramRun run(dev);
  EXPECT_EQ(run.go(), 0);
  EXPECT_EQ(run.out, std::string(kCreditLines));
  ASSERT_EQ(run.kit.speaker.log().size(), 1u);
  EXPECT_EQ(run.kit.speaker.log()[0].length_ms, 100u);
  EXPECT_FALSE(dev.audio_open());
  ASSERT_NE(source, nullptr);
  std::vector<int16_t> samples(9600);
  // 9600 samples at 48000 a second are 200 ms, longer than the 120 ms the beep had left, so a tone
  // running on would show.
  source->render(samples.data(), samples.size(), 48000);
  EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](int16_t v) { return v == 0; }));
}

}  // namespace
}  // namespace nixor
