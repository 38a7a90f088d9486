// The sound output against a real PulseAudio server (a private one with a null sink, its
// monitor recorded): no stream plays while no tone is due, and a tone after a silence, which
// opens the output again, still sounds whole and nearly at once; the beeps of a quick series
// keep their spacing.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/startup.h"
#include "support/audio_bursts.h"
#include "support/files.h"
#include "support/posix/pulse.h"
#include "support/posix/window_test.h"

namespace nixor {
namespace {

constexpr double kRateHz = 48000.0;

class PulseAudioTest : public test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    pulse_ = std::make_unique<test::PulseServer>(dir_);
    if (!pulse_->ok()) GTEST_SKIP() << "no PulseAudio server could be started (pulseaudio, pactl, parec)";
  }
  void TearDown() override {
    pulse_.reset();
    WindowTest::TearDown();
  }
  std::unique_ptr<test::PulseServer> pulse_;
};

TEST_F(PulseAudioTest, NoStreamPlaysWhileNoToneIsDueAndTonesAfterASilenceSoundWhole) {
  const std::string raw = dir_ + "/monitor.raw";
  ASSERT_TRUE(pulse_->start_recording(raw));
  auto prog = start({}, {{"SDL_AUDIODRIVER", "pulseaudio"}, {"PULSE_SERVER", pulse_->server()}});
  test::Process& p = *prog;
  ASSERT_TRUE(menu_ready(p)) << p.err();
  // The menu waits: the output that the sound set-up opened closes after a short silence.
  EXPECT_TRUE(test::eventually([&] { return pulse_->playing_streams() == 0; }, 5000))
      << "a stream of silence plays while no tone is due";

  // One beep out of the silence; the recording's length at the key marks the key's moment.
  const std::size_t key_sample = test::read_file(raw).size() / 2;
  key("b");
  test::sleep_ms(600);
  EXPECT_EQ(pulse_->playing_streams(), 1) << "the beep opened no stream";
  EXPECT_TRUE(test::eventually([&] { return pulse_->playing_streams() == 0; }, 5000))
      << "the stream stayed open after the beep";

  // A quick series out of the silence again: the second waits for the first, as always.
  key("b b");
  test::sleep_ms(800);
  key("Escape");
  EXPECT_EQ(p.wait(20000), 0) << p.err();
  EXPECT_EQ(p.out(), std::string(kCreditLines));

  const std::vector<int16_t> samples = pulse_->stop_recording();
  const std::vector<test::Burst> bursts = test::find_bursts(samples, 960);
  ASSERT_EQ(bursts.size(), 3u);
  for (const test::Burst& b : bursts) {
    EXPECT_NEAR(b.length_ms(kRateHz), 220.0, 5.0);
    EXPECT_NEAR(b.frequency_hz(kRateHz), 65.0, 1.5);
  }
  // Five timer ticks from one start to the next (274.7 ms).
  EXPECT_NEAR((bursts[2].first - bursts[1].first) * 1000.0 / kRateHz, 274.7, 6.0);
  const double late_ms = (static_cast<double>(bursts[0].first) - key_sample) * 1000.0 / kRateHz;
  std::printf("first beep after a silence: %.1f ms from the key to its first sample in the sink\n", late_ms);
  // Not a timing test: the key travels through xdotool and the X server, the recording's
  // length lags by its own buffer. A bound that a stream failing to start would break.
  EXPECT_LT(late_ms, 500.0);
}

}  // namespace
}  // namespace nixor
