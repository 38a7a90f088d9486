// The tune player apart from any sound output: the notation, the tick logic and the tone
// generator's samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/sound/tunes.h"
#include "kit/tick_player.h"
#include "kit/tone_generator.h"
#include "kit/tune_text.h"
#include "support/audio_bursts.h"

namespace nixor {
namespace {

TEST(TuneText, SemitoneIndexesSoundAtEqualTemperamentRoundedToWholeHertz) {
  struct Case { int index; uint32_t hz; };
  for (const Case c : {Case{45, 440}, Case{36, 262}, Case{12, 65}, Case{48, 523}, Case{0, 33},
                       Case{119, 31609}, Case{-1, 0}, Case{120, 0}}) {
    EXPECT_EQ(semitone_frequency_hz(c.index), c.hz) << "index " << c.index;
  }
}

TEST(TuneText, BothTunesGiveTwoTimedEventsPerNote) {
  const TuneText t0 = parse_tune_text(kTunes[0]);
  EXPECT_TRUE(t0.background);
  EXPECT_EQ(t0.events, (std::vector<ToneEvent>{{262, 218}, {0, 32}, {523, 109}, {0, 16}}));
  const TuneText t1 = parse_tune_text(kTunes[1]);
  EXPECT_TRUE(t1.background);
  EXPECT_EQ(t1.events, (std::vector<ToneEvent>{{65, 218}, {0, 32}}));
}

TEST(TuneText, CaseAndBlanksChangeNothing) {
  const TuneText plain = parse_tune_text("t120mbo1c8");
  const TuneText tune1 = parse_tune_text(kTunes[1]);
  EXPECT_EQ(plain.events, tune1.events);
  EXPECT_EQ(plain.background, tune1.background);
  EXPECT_EQ(parse_tune_text(" T 1 2 0  m b o 1 c 8 ").events, tune1.events);
}

TEST(TuneText, LimitsAndDefaults) {
  struct Case { const char* text; std::vector<ToneEvent> events; bool background; };
  const Case cases[] = {
      // No tempo: 120, octave 4, length 4; foreground.
      {"C", {{523, 437}, {0, 63}}, false},
      // Tempo held to 30..255: whole notes of 8000 and 940 ms.
      {"T10 O3 A1", {{440, 7000}, {0, 1000}}, false},
      {"T999 O3 A1", {{440, 822}, {0, 118}}, false},
      // Length held to 1..64.
      {"O3 A0", {{440, 1750}, {0, 250}}, false},
      {"O3 A99", {{440, 27}, {0, 4}}, false},
      // ">" stops at octave 9, "<" at 0; MF undoes MB.
      {"O9 > B64", {{31609, 27}, {0, 4}}, false},
      {"O0 < C64", {{33, 27}, {0, 4}}, false},
      {"MB MF O3 A64", {{440, 27}, {0, 4}}, false},
      // Letters the notation does not use are ignored.
      {"X?O3Z A64", {{440, 27}, {0, 4}}, false},
  };
  for (const Case& c : cases) {
    const TuneText t = parse_tune_text(c.text);
    EXPECT_EQ(t.events, c.events) << c.text;
    EXPECT_EQ(t.background, c.background) << c.text;
  }
}

TEST(TickPlayer, BothTunesLastTheirWholeTicks) {
  EXPECT_EQ(tick_schedule(parse_tune_text(kTunes[1]).events),
            (std::vector<ToneSegment>{{65, 4}, {0, 1}}));
  EXPECT_EQ(tick_schedule(parse_tune_text(kTunes[0]).events),
            (std::vector<ToneSegment>{{262, 4}, {0, 1}, {523, 2}, {0, 1}}));
}

TEST(TickPlayer, EventsLastCeilOf55msStepsWithoutCarryingTheOvershoot) {
  struct Case { std::vector<ToneEvent> events; std::vector<ToneSegment> ticks; };
  const Case cases[] = {
      {{{100, 1}}, {{100, 1}}},
      {{{100, 55}}, {{100, 1}}},
      {{{100, 56}}, {{100, 2}}},
      {{{100, 110}}, {{100, 2}}},
      // 60 ms overshoots its second tick by 50 ms; a carried overshoot would cut the next
      // event to one tick.
      {{{100, 60}, {200, 60}}, {{100, 2}, {200, 2}}},
      // A silence of 0 ms is skipped, also first and last.
      {{{0, 0}, {100, 55}, {0, 0}, {200, 55}, {0, 0}}, {{100, 1}, {200, 1}}},
      {{}, {}},
      {{{0, 0}}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(tick_schedule(c.events), c.ticks);
}

TEST(TickPlayer, IsIdleAndSilentAfterTheLastEventAndWhenStopped) {
  const std::vector<ToneEvent> events{{65, 110}};
  TickPlayer player;
  player.start(events);
  EXPECT_TRUE(player.playing());
  EXPECT_EQ(player.frequency_hz(), 65u);
  player.tick();
  EXPECT_EQ(player.frequency_hz(), 65u);
  player.tick();
  EXPECT_FALSE(player.playing());
  EXPECT_EQ(player.frequency_hz(), 0u);
  player.start(events);
  player.stop();
  EXPECT_FALSE(player.playing());
  EXPECT_EQ(player.frequency_hz(), 0u);
}

TEST(TickPlayer, SpeakerSoundsAtTheTimerDivisorFrequency) {
  EXPECT_DOUBLE_EQ(speaker_frequency_hz(65), 1193182.0 / 18358);
  EXPECT_DOUBLE_EQ(speaker_frequency_hz(440), 1193182.0 / 2712);
  EXPECT_DOUBLE_EQ(speaker_frequency_hz(0), 0.0);
  EXPECT_EQ(ticks_to_ms(4), 220u);  // 219.70 ms
  EXPECT_EQ(ticks_to_ms(5), 275u);  // 274.63 ms
}

// The generator's output for a schedule, rendered in pieces of `chunk` samples.
std::vector<int16_t> render(ToneGenerator& gen, std::size_t samples, std::size_t chunk,
                            int rate_hz = 48000) {
  std::vector<int16_t> out(samples, 12345);
  for (std::size_t i = 0; i < samples; i += chunk) {
    gen.render(out.data() + i, std::min(chunk, samples - i), rate_hz);
  }
  return out;
}

using test::Burst;


TEST(ToneGenerator, IsSilentWhenNothingIsQueued) {
  ToneGenerator gen;
  const std::vector<int16_t> out = render(gen, 4800, 1024);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t v) { return v == 0; }));
  EXPECT_TRUE(gen.idle());
}

TEST(ToneGenerator, PlaysTune1AsOneSmoothBurstOf65HzForFourTicks) {
  ToneGenerator gen;
  const std::vector<ToneSegment> schedule = tick_schedule(parse_tune_text(kTunes[1]).events);
  gen.enqueue(schedule);
  const std::vector<int16_t> out = render(gen, 48000, 1024);
  const std::vector<Burst> found = test::find_bursts(out, 480);
  ASSERT_EQ(found.size(), 1u);
  const Burst& b = found[0];
  // 4 ticks are 10,545 samples; the fade-out adds at most 1 ms.
  EXPECT_LE(b.first, 1u);  // the very first sample is the middle of the fade-in's step
  EXPECT_GE(b.last, 10540u);
  EXPECT_LE(b.last, 10545u + 48u);
  // 65 Hz for 219.7 ms: 14.3 periods, two crossings each.
  EXPECT_NEAR(b.crossings, 28, 1);
  EXPECT_NEAR(b.peak, 32767 / 3, 32767 / 30);
  // Band-limited: every edge passes through a sample in between, where a naive square wave
  // jumps from one full level to the other and buzzes with aliases.
  EXPECT_EQ(b.hard_edges, 0);
  // The first sample out of silence is faded in, not a step.
  EXPECT_LT(std::abs(out[0]), 500);
  // Centred on zero.
  long sum = 0;
  for (std::size_t i = b.first; i <= b.last; ++i) sum += out[i];
  EXPECT_LT(std::labs(sum / static_cast<long>(b.last - b.first + 1)), 32767 / 3 / 20);
  EXPECT_TRUE(gen.idle());
}

TEST(ToneGenerator, ChunkSizeDoesNotChangeTheSamples) {
  const std::vector<ToneSegment> schedule = tick_schedule(parse_tune_text(kTunes[0]).events);
  ToneGenerator whole, pieces;
  whole.enqueue(schedule);
  pieces.enqueue(schedule);
  EXPECT_EQ(render(whole, 30000, 30000), render(pieces, 30000, 37));
}

TEST(ToneGenerator, Tune0GivesTwoBurstsAtTheirPitches) {
  ToneGenerator gen;
  gen.enqueue(tick_schedule(parse_tune_text(kTunes[0]).events));
  const std::vector<Burst> found = test::find_bursts(render(gen, 48000, 512), 240);
  ASSERT_EQ(found.size(), 2u);
  // 262 Hz for 4 ticks (0.2197 s) and 523 Hz for 2 ticks (0.1099 s).
  EXPECT_NEAR(found[0].crossings, 2 * 262 * 0.2197, 2);
  EXPECT_NEAR(found[1].crossings, 2 * 523 * 0.1099, 2);
  // The second starts after one tick of silence: at tick 5, sample 13,182.
  EXPECT_NEAR(static_cast<double>(found[1].first), 13182, 2);
}

TEST(ToneGenerator, TunesQueuedTogetherPlayOneAfterTheOther) {
  ToneGenerator gen;
  const std::vector<ToneSegment> schedule = tick_schedule(parse_tune_text(kTunes[1]).events);
  gen.enqueue(schedule);
  gen.enqueue(schedule);
  const std::vector<Burst> found = test::find_bursts(render(gen, 48000, 1024), 480);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_NEAR(static_cast<double>(found[1].first), 13182, 2);  // after 5 ticks
}

TEST(ToneGenerator, CutOffFadesToSilenceAtOnce) {
  ToneGenerator gen;
  gen.enqueue(tick_schedule(parse_tune_text(kTunes[1]).events));
  render(gen, 1000, 1000);
  gen.cut_off();
  EXPECT_TRUE(gen.idle());
  const std::vector<int16_t> out = render(gen, 4800, 1024);
  // At most the 1 ms fade (48 samples) still sounds.
  EXPECT_TRUE(std::all_of(out.begin() + 48, out.end(), [](int16_t v) { return v == 0; }));
}

}  // namespace
}  // namespace nixor
