// The real SDL audio path, end to end: the real binary in a window on a virtual X server,
// keys typed with xdotool, and SDL's disk audio driver writing exactly what the callback
// produced (signed 16-bit mono at 48 kHz, no conversion, since the format is asked for with
// no changes allowed) to a file that is analysed here.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/audio_bursts.h"
#include "support/files.h"
#include "support/posix/window_test.h"

namespace nixor {
namespace {

constexpr double kRateHz = 48000.0;

using test::Burst;

// Runs of sound separated by at least 20 ms of exact silence.
std::vector<Burst> find_bursts(const std::vector<int16_t>& s) { return test::find_bursts(s, 960); }

class SdlDiskAudioTest : public test::WindowTest {
 protected:
  // Starts the program, types `keys` (xdotool key names), waits for the beeps to end, ends
  // it with Escape and answers the samples its audio callback produced.
  std::vector<int16_t> capture(const std::string& keys) {
    const std::string raw = dir_ + "/audio.raw";
    auto p = start({}, {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", raw}});
    EXPECT_TRUE(menu_ready(*p)) << p->err();
    if (win_.empty()) return {};
    EXPECT_EQ(key(keys), 0);
    test::sleep_ms(1000);  // two beeps take 550 ms
    key("Escape");
    EXPECT_EQ(p->wait(20000), 0) << p->err();
    const std::string bytes = test::read_file(raw);
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
  }
};

TEST_F(SdlDiskAudioTest, AKeyThatIsNoHotKeyGivesOneLowBeep) {
  const std::vector<int16_t> samples = capture("b");
  ASSERT_GT(samples.size(), 48000u) << "less than a second of sound output captured";
  const std::vector<Burst> bursts = find_bursts(samples);
  ASSERT_EQ(bursts.size(), 1u);
  // 4 timer ticks (219.7 ms) and the fade-out of at most 1 ms.
  EXPECT_NEAR(bursts[0].length_ms(kRateHz), 220.0, 3.0);
  // The timer divisor for 65 Hz, 18,358, gives 65.0 Hz.
  EXPECT_NEAR(bursts[0].frequency_hz(kRateHz), 65.0, 1.0);
}

TEST_F(SdlDiskAudioTest, TwoSuchKeysGiveTwoWholeBeepsOneAfterTheOther) {
  const std::vector<int16_t> samples = capture("b b");
  const std::vector<Burst> bursts = find_bursts(samples);
  ASSERT_EQ(bursts.size(), 2u);
  for (const Burst& b : bursts) {
    EXPECT_NEAR(b.length_ms(kRateHz), 220.0, 3.0);
    EXPECT_NEAR(b.frequency_hz(kRateHz), 65.0, 1.0);
  }
  // The second waited for the first, its tick of silence included (54.9 ms, less the fade).
  EXPECT_GE((bursts[1].first - bursts[0].last) * 1000.0 / kRateHz, 50.0);
}

}  // namespace
}  // namespace nixor
