// The speaker as the program sees it, on the headless backend's virtual clock: set-up,
// play, waiting for a running tune, removal, and no sound device at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/sound/tunes.h"
#include "backends/headless/headless_device.h"
#include "kit/kit.h"

namespace nixor {

// GoogleTest finds this printer by argument-dependent lookup, so it stands in nixor itself and not
// in the unnamed namespace below.
void PrintTo(const ToneRecord& r, std::ostream* os) {
  *os << "{" << r.frequency_hz << " Hz at " << r.start_ms << " ms for " << r.length_ms
      << " ms, " << r.ticks << " ticks}";
}

namespace {

class SpeakerTest : public ::testing::Test {
 protected:
  // Clock readings in these tests count from 1000 ms: a tune of 5 ticks (275 ms) played at once
  // ends at 1275.
  SpeakerTest() { dev.advance_clock(1000); }
  HeadlessDevice dev;
  // Built from dev and then bound by speaker, so the three members must keep this order.
  Kit kit{dev};
  Speaker& speaker = kit.speaker;

  // Renders straight from the open source and leaves the virtual clock alone, so samples and clock
  // move separately. Needs a successful sound_setup first.
  std::vector<int16_t> pull(std::size_t samples) {
    std::vector<int16_t> out(samples);
    dev.audio_source()->render(out.data(), out.size(), 48000);
    return out;
  }
};

TEST_F(SpeakerTest, SetUpOpensTheSoundOutputSilent) {
  EXPECT_EQ(speaker.sound_setup(0), Status::ok);
  EXPECT_TRUE(dev.audio_open());
  EXPECT_EQ(dev.audio_source(), &speaker.generator());
  const std::vector<int16_t> out = pull(2048);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t v) { return v == 0; }));
  EXPECT_EQ(speaker.sound_setup(0), Status::ok);  // again: nothing changes
  EXPECT_EQ(speaker.sound_remove(0), Status::ok);
  EXPECT_FALSE(dev.audio_open());
}

TEST_F(SpeakerTest, OnlyDeviceZeroIsTheSpeaker) {
  EXPECT_EQ(speaker.sound_setup(1), Status::bad_sound_device);
  EXPECT_FALSE(dev.audio_open());
  EXPECT_EQ(speaker.sound_setup(0), Status::ok);
  // A refused removal must not close the output that device 0 opened.
  EXPECT_EQ(speaker.sound_remove(3), Status::bad_sound_device);
  EXPECT_TRUE(dev.audio_open());
}

TEST_F(SpeakerTest, BackgroundTuneReturnsAtOnceAndLogsItsTone) {
  ASSERT_EQ(speaker.sound_setup(0), Status::ok);
  EXPECT_EQ(speaker.play(kTunes[1], 1), Status::ok);
  EXPECT_EQ(dev.now_ms(), 1000u);
  EXPECT_TRUE(speaker.sounding(dev.now_ms()));
  // The end is exclusive: 1000 + 275 is already quiet. The log shows 220 ms because the fifth tick
  // is the silence after the note.
  EXPECT_FALSE(speaker.sounding(1275));
  EXPECT_EQ(speaker.log(), (std::vector<ToneRecord>{{65, 1000, 220, 4}}));
  EXPECT_FALSE(speaker.generator().idle());

  // A background tune still waits for the one before it; only its own length is not waited for.
  speaker.play(kTunes[0], 1);
  EXPECT_EQ(dev.now_ms(), 1275u);  // waited out the 5 ticks of tune 1
  EXPECT_EQ(speaker.log(), (std::vector<ToneRecord>{
                               {65, 1000, 220, 4}, {262, 1275, 220, 4}, {523, 1550, 110, 2}}));
}

TEST_F(SpeakerTest, ASecondTuneWaitsKeepingKeysTypedMeanwhile) {
  ASSERT_EQ(speaker.sound_setup(0), Status::ok);
  dev.wait(100).keys("xy");
  speaker.play(kTunes[1], 1);
  speaker.play(kTunes[1], 1);
  ASSERT_EQ(speaker.log().size(), 2u);
  EXPECT_EQ(speaker.log()[1].start_ms, speaker.log()[0].start_ms + 275);
  // The wait takes the keys in but consumes none of them.
  EXPECT_EQ(kit.console.pending(), 2u);
  // Once the first has ended, the next one starts at once.
  dev.advance_clock(5000);
  speaker.play(kTunes[1], 1);
  EXPECT_EQ(speaker.log()[2].start_ms, dev.now_ms());
}

TEST_F(SpeakerTest, ForegroundTuneAndRepeatsReturnWhenTheTuneHasEnded) {
  ASSERT_EQ(speaker.sound_setup(0), Status::ok);
  // Without MB the text plays in the foreground, so the clock has moved past all 5 ticks on
  // return.
  speaker.play("T120 O1 C8", 1);
  EXPECT_EQ(dev.now_ms(), 1275u);
  speaker.play("T120 O1 C8", 3);
  // The 15 ticks are converted in one go, about 823.9 ms; three rounded tunes of 275 would give
  // 825.
  EXPECT_EQ(dev.now_ms(), 1275u + ticks_to_ms(15));
  EXPECT_EQ(speaker.log().size(), 4u);
}

TEST_F(SpeakerTest, LowerCaseTextWithoutBlanksSoundsExactlyLikeTune1) {
  ASSERT_EQ(speaker.sound_setup(0), Status::ok);
  speaker.play(kTunes[1], 1);
  // 16384 samples are about 341 ms, more than the tune's 275, so nothing of it is left in the
  // generator to spoil the second pull.
  const std::vector<int16_t> tune1 = pull(16384);
  dev.advance_clock(1000);
  speaker.play("t120mbo1c8", 1);
  const std::vector<int16_t> plain = pull(16384);
  EXPECT_EQ(plain, tune1);
  ASSERT_EQ(speaker.log().size(), 2u);
  EXPECT_EQ(speaker.log()[1].frequency_hz, speaker.log()[0].frequency_hz);
  EXPECT_EQ(speaker.log()[1].length_ms, speaker.log()[0].length_ms);
}

TEST_F(SpeakerTest, RemovalCutsASoundingTuneOffAndLeavesSilence) {
  ASSERT_EQ(speaker.sound_setup(0), Status::ok);
  speaker.play(kTunes[0], 1);
  pull(2048);
  dev.advance_clock(100);
  AudioSource* source = dev.audio_source();
  // Removal rewrites the log: the running tone's length shrinks from 220 to 100 ms while its 4
  // ticks stay, and the tone due at 1275 disappears.
  EXPECT_EQ(speaker.sound_remove(0), Status::ok);
  EXPECT_FALSE(dev.audio_open());
  EXPECT_FALSE(speaker.sounding(dev.now_ms()));
  // The first tone sounded for 100 ms; the second never began.
  EXPECT_EQ(speaker.log(), (std::vector<ToneRecord>{{262, 1000, 100, 4}}));
  std::vector<int16_t> out(4800);
  source->render(out.data(), out.size(), 48000);
  // The first 48 samples, 1 ms at 48000 Hz, are left out because the cut tone may still fade
  // there.
  EXPECT_TRUE(std::all_of(out.begin() + 48, out.end(), [](int16_t v) { return v == 0; }));
  // Not set up any more: play refuses without sounding or waiting.
  EXPECT_EQ(speaker.play(kTunes[1], 1), Status::sound_not_set_up);
  EXPECT_EQ(speaker.log().size(), 1u);
}

TEST_F(SpeakerTest, NoSoundDeviceFailsQuietlyAndTunesStaySilent) {
  dev.audio_available = false;
  EXPECT_EQ(speaker.sound_setup(0), Status::no_sound_device);
  // Failure codes order below ok, so a caller may test the sign of the comparison alone.
  EXPECT_LT(speaker.sound_setup(0), Status::ok);
  EXPECT_EQ(speaker.play(kTunes[1], 1), Status::sound_not_set_up);
  EXPECT_EQ(speaker.play(kTunes[1], 1), Status::sound_not_set_up);
  EXPECT_EQ(dev.now_ms(), 1000u);
  EXPECT_TRUE(speaker.log().empty());
  EXPECT_EQ(speaker.sound_remove(0), Status::ok);
}

}  // namespace
}  // namespace nixor

namespace nixor {
namespace {

TEST(SpeakerLog, KeepsOnlyTheLatestTones) {
  HeadlessDevice dev;
  Kit kit(dev);
  ASSERT_EQ(kit.speaker.sound_setup(0), Status::ok);
  const std::size_t beeps = Speaker::kLogCapacity + 10;
  // Each beep waits for the one before, so the start times rise and the last record is the newest.
  for (std::size_t i = 0; i < beeps; ++i) kit.speaker.play("T120 MB O1 C8", 1);
  ASSERT_EQ(kit.speaker.log().size(), Speaker::kLogCapacity);
  // The newest stays, later than every other.
  const uint64_t newest = kit.speaker.log().back().start_ms;
  for (const ToneRecord& r : kit.speaker.log()) EXPECT_LE(r.start_ms, newest);
  // A new device's clock starts at 0 and so does the first beep; a later front shows that the
  // oldest records were dropped.
  EXPECT_GT(kit.speaker.log().front().start_ms, 0u);
}

}  // namespace
}  // namespace nixor
