// The tune routine: the sound flag, the tune table and the buffer it copies into.
#include <gtest/gtest.h>

#include "app/shell/program.h"
#include "app/sound/tunes.h"
#include "backends/headless/headless_device.h"

namespace nixor {
namespace {

// Calls play_tune directly on a Program over a headless device and reads the result from the
// speaker's log. The constructor turns the sound flag on and sets the speaker up, so a test that
// expects silence must change one of the two or the tune number. The device, kit and program are
// declared in that order because each is built on the one before.
class TunesTest : public ::testing::Test {
 protected:
  TunesTest() {
    p.s.sound_flag = 1;
    EXPECT_EQ(kit.speaker.sound_setup(0), Status::ok);
  }
  HeadlessDevice dev;
  Kit kit{dev};
  Program p{kit};
};

TEST_F(TunesTest, EveryTuneFitsTheBuffer) {
  for (std::string_view t : kTunes) EXPECT_LT(t.size(), kTuneBufferBytes);
}

TEST_F(TunesTest, Tune1IsTheLowBeepAndReturnsAtOnce) {
  play_tune(p, 1);
  // The clock has not moved: the call does not wait out the beep's 4 ticks.
  EXPECT_EQ(dev.now_ms(), 0u);
  ASSERT_EQ(kit.speaker.log().size(), 1u);
  EXPECT_EQ(kit.speaker.log()[0].frequency_hz, 65u);
  EXPECT_EQ(kit.speaker.log()[0].ticks, 4u);
}

TEST_F(TunesTest, Tune0SoundsItsTwoNotes) {
  play_tune(p, 0);
  ASSERT_EQ(kit.speaker.log().size(), 2u);
  EXPECT_EQ(kit.speaker.log()[0].frequency_hz, 262u);
  EXPECT_EQ(kit.speaker.log()[1].frequency_hz, 523u);
  EXPECT_EQ(kit.speaker.log()[1].ticks, 2u);
}

TEST_F(TunesTest, OnlySoundFlagOneSounds) {
  for (int16_t flag : {0, 2, -1}) {
    p.s.sound_flag = flag;
    play_tune(p, 1);
  }
  EXPECT_TRUE(kit.speaker.log().empty());
  EXPECT_EQ(p.s.result_word, 0);
}

TEST_F(TunesTest, NumbersOutsideTheTableSoundNothing) {
  play_tune(p, 2);
  play_tune(p, -1);
  EXPECT_TRUE(kit.speaker.log().empty());
}

TEST(TunesWithoutSound, AFailedSetUpLeavesTheRoutineSilentAndTheResultWordAlone) {
  HeadlessDevice dev;
  dev.audio_available = false;
  Kit kit{dev};
  Program p{kit};
  p.s.sound_flag = 1;
  EXPECT_LT(kit.speaker.sound_setup(0), Status::ok);
  // Cleared after the failed set-up, so the last check sees only what play_tune does to it.
  p.s.result_word = 0;
  play_tune(p, 1);
  EXPECT_TRUE(kit.speaker.log().empty());
  EXPECT_EQ(p.s.result_word, 0);
}

}  // namespace
}  // namespace nixor
