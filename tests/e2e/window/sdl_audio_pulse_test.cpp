// The sound output against a real PulseAudio server (a private one with a null sink, its
// monitor recorded): no stream plays while no tone is due, and a tone after a silence, which
// opens the output again, still sounds whole and nearly at once; the beeps of a quick series
// keep their spacing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/startup.h"
#include "support/audio_bursts.h"
#include "support/files.h"
#include "support/posix/pulse.h"
#include "support/app_texts.h"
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
  // The program on this server, the clock of its start noted.
  std::unique_ptr<test::Process> start_on_pulse(const std::vector<std::string>& args = {}) {
    started_ = std::chrono::steady_clock::now();
    return start(args, {{"SDL_AUDIODRIVER", "pulseaudio"}, {"PULSE_SERVER", pulse_->server()}});
  }
  // Waits until `ms` after the program's start (at once when that has passed); the moment.
  int wait_until_ms_after_start(int ms) const {
    const auto since = [this] {
      return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now() - started_)
                                  .count());
    };
    if (const int left = ms - since(); left > 0) test::sleep_ms(left);
    return since();
  }
  // Presses the keys; the recording's length then marks their moment in the sink's time.
  std::size_t key_at_sample(const std::string& names) {
    const std::size_t sample = test::read_file(raw_).size() / 2;
    key(names);
    return sample;
  }
  // The runs of sound recorded from sample `from` on.
  std::vector<test::Burst> bursts_from(std::size_t from) const {
    const std::string bytes = test::read_file(raw_);
    std::vector<int16_t> samples(bytes.size() / 2);
    if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    std::vector<test::Burst> out = test::find_bursts(samples, 960);
    std::erase_if(out, [from](const test::Burst& b) { return b.first < from; });
    return out;
  }
  static double ms_between(std::size_t from, std::size_t to) {
    return (static_cast<double>(to) - static_cast<double>(from)) * 1000.0 / kRateHz;
  }

  std::unique_ptr<test::PulseServer> pulse_;
  std::string raw_;
  std::chrono::steady_clock::time_point started_;
};

// Moments after the start, in milliseconds, at which a beep is asked for: while the output
// opened at start is still young, while it closes for silence a second after the menu came
// up, and after. A moment that has passed by the time the menu is ready is the menu's moment.
const int kMomentsMs[] = {0, 500, 800, 1000, 1200, 1400, 1700, 2200};

// Times are the plain build's to hold: under a sanitizer on two busy cores a beep's first
// sample comes up to 175 ms late and a period is now and then missed, which says nothing of
// the program. There the sessions still check what is heard and which streams play.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kTimesHold = false;
#else
constexpr bool kTimesHold = true;
#endif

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
  EXPECT_EQ(p.out(), test::closing_lines(dir_));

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

// With the beeps off the program asks the sound server for nothing: no connection from
// start to end, and so none of the client library's own complaints either. Without the switch
// the sound driver is connected from the start (the peer: the look-up sees the program).
TEST_F(PulseAudioTest, WithTheBeepsOffTheSoundServerIsNeverAsked) {
  for (const bool beeps : {false, true}) {
    SCOPED_TRACE(beeps ? "with the beeps" : "with -S");
    auto prog = start_on_pulse(beeps ? std::vector<std::string>{} : std::vector<std::string>{"-S"});
    test::Process& p = *prog;
    ASSERT_TRUE(menu_ready(p)) << p.err();
    const int clients = pulse_->clients_of("nixorapp");
    key("b");  // a key that beeps with the beeps on, and does nothing with -S
    test::sleep_ms(400);
    const int clients_after_key = pulse_->clients_of("nixorapp");
    key("q");
    EXPECT_EQ(p.wait(20000), 0) << p.err();
    if (beeps) {
      EXPECT_GE(clients, 1);
      EXPECT_GE(clients_after_key, 1);
    } else {
      EXPECT_EQ(clients, 0);
      EXPECT_EQ(clients_after_key, 0);
    }
    EXPECT_EQ(p.err(), "");
  }
}

// Not a timing test as such: the key's moment is the recording's length when the test sends
// it, so both beeps of a run carry the same lag of xdotool, the X server and the recorder. The
// second beep, long after every opening and closing, is the peer the first is measured against.
// One recording for all runs: a recorder that has only just connected finds the null sink
// rendering two seconds ahead (as it does with no client that asks for a short latency), and
// nothing new plays until those have passed, whatever the program does.
TEST_F(PulseAudioTest, ABeepAtAnyMomentAfterTheStartSoundsAsPromptlyAsOneLater) {
  if (!kTimesHold) GTEST_SKIP() << "timing is measured in the plain build";
  raw_ = dir_ + "/monitor.raw";
  ASSERT_TRUE(pulse_->start_recording(raw_));
  for (const int moment : kMomentsMs) {
    SCOPED_TRACE("beep at " + std::to_string(moment) + " ms after the start");
    auto prog = start_on_pulse();
    test::Process& p = *prog;
    ASSERT_TRUE(menu_ready(p)) << p.err();
    const int asked_ms = wait_until_ms_after_start(moment);
    const std::size_t first_key = key_at_sample("b");
    test::sleep_ms(600);
    EXPECT_TRUE(test::eventually([&] { return pulse_->playing_streams() == 0; }, 5000));
    test::sleep_ms(300);
    const std::size_t peer_key = key_at_sample("b");
    test::sleep_ms(600);
    key("Escape");
    EXPECT_EQ(p.wait(20000), 0) << p.err();
    const std::vector<test::Burst> bursts = bursts_from(first_key);
    ASSERT_EQ(bursts.size(), 2u);
    for (const test::Burst& b : bursts) EXPECT_NEAR(b.length_ms(kRateHz), 220.0, 5.0);
    const double late_ms = ms_between(first_key, bursts[0].first);
    const double peer_ms = ms_between(peer_key, bursts[1].first);
    std::printf("beep asked at %4d ms after the start: first sample %.1f ms after the key (later: %.1f ms)\n",
                asked_ms, late_ms, peer_ms);
    EXPECT_LT(late_ms, peer_ms + 50.0);
  }
}

// The menu does not wait for the sound server: one that accepts the connection and then
// holds it (a hung server, or one late by a second) keeps neither the menu nor the keys
// waiting. A beep asked for while the server is still silent sounds whole once the server
// answers; behind the hung one the program carries on without it and ends as usual.
TEST_F(PulseAudioTest, TheMenuAndTheKeysWaitForNoSoundServer) {
  raw_ = dir_ + "/monitor.raw";
  ASSERT_TRUE(pulse_->start_recording(raw_));
  // The relay passes bytes only, not the memory the client would share with the server.
  const std::string client_conf = dir_ + "/client.conf";
  test::write_file(client_conf, "enable-shm = no\nenable-memfd = no\n");
  // The peer: the menu of a run that asks no sound server (-S).
  started_ = std::chrono::steady_clock::now();
  auto quiet = start({"-S"});
  ASSERT_TRUE(menu_ready(*quiet)) << quiet->err();
  const int quiet_menu_ms = wait_until_ms_after_start(0);
  key("q");
  EXPECT_EQ(quiet->wait(20000), 0) << quiet->err();
  for (const int hold_ms : {-1, 1000}) {
    SCOPED_TRACE(hold_ms < 0 ? "a server that never answers" : "a server that answers 1000 ms late");
    const std::string held = dir_ + "/held-" + std::to_string(hold_ms + 1);
    test::Process relay({"/usr/bin/python3", NIXOR_SOURCE_DIR "/tests/support/posix/held_socket.py", held,
                         pulse_->server().substr(5), std::to_string(hold_ms)},
                        dir_, {});
    ASSERT_TRUE(test::eventually([&] { return relay.out() == "ready\n"; }, 5000)) << relay.err();
    started_ = std::chrono::steady_clock::now();
    auto prog = start({}, {{"SDL_AUDIODRIVER", "pulseaudio"}, {"PULSE_SERVER", "unix:" + held},
                           {"PULSE_CLIENTCONFIG", client_conf}});
    test::Process& p = *prog;
    ASSERT_TRUE(menu_ready(p)) << p.err();
    const int menu_ms = wait_until_ms_after_start(0);
    // libpulse gives up on a server that does not answer after 30 s: a menu that waited
    // came then, and 1000 ms late behind the late one.
    EXPECT_LT(menu_ms, quiet_menu_ms + (kTimesHold ? 500 : 10000)) << "the menu waited for the sound server";
    const std::size_t beep_key = key_at_sample("b");
    test::sleep_ms(hold_ms < 0 ? 300 : hold_ms + 600);
    // The key after the beep is read: nothing waits for the server.
    key("q");
    EXPECT_EQ(p.wait(20000), 0) << p.err();
    EXPECT_EQ(p.out(), test::closing_lines(dir_));
    const std::vector<test::Burst> bursts = bursts_from(beep_key);
    std::printf("%s: menu %d ms after the start (with -S: %d ms), %zu burst(s) after the key\n",
                hold_ms < 0 ? "hung server" : "late server", menu_ms, quiet_menu_ms, bursts.size());
    if (hold_ms < 0) {
      EXPECT_TRUE(bursts.empty());
      continue;
    }
    ASSERT_GE(bursts.size(), 1u) << "the beep asked for before the server answered was not heard";
    EXPECT_NEAR(bursts[0].length_ms(kRateHz), 220.0, 5.0);
    EXPECT_NEAR(bursts[0].frequency_hz(kRateHz), 65.0, 1.5);
  }
}

// Quit right after a beep: the beep has sounded up to the quit, and the exit waits for no
// sound output (the run without sound is the peer). Also with a recorder that has only just
// connected: the sink then renders two seconds ahead and plays nothing new until those have
// passed (the beep cannot be heard), and a stream that has had only its first buffer taken
// cannot close before; the exit must not wait for that.
TEST_F(PulseAudioTest, ABeepThenQuitSoundsAndTheExitWaitsForNoSoundOutput) {
  raw_ = dir_ + "/monitor.raw";
  const auto exit_ms = [&](test::Process& p) {
    const auto q = std::chrono::steady_clock::now();
    key("q");
    EXPECT_EQ(p.wait(20000), 0) << p.err();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - q).count();
  };
  ASSERT_TRUE(pulse_->start_recording(raw_));
  double quiet_exit_ms = 0;
  {
    auto prog = start_on_pulse({"-S"});
    ASSERT_TRUE(menu_ready(*prog)) << prog->err();
    quiet_exit_ms = exit_ms(*prog);
  }
  for (const bool settled : {true, false}) {
    for (const int moment : {0, 500, 900}) {
      SCOPED_TRACE((settled ? "settled sink, beep at " : "sink ahead, beep at ") + std::to_string(moment) +
                   " ms after the start");
      if (!settled) {
        pulse_->stop_recording();
        ASSERT_TRUE(pulse_->start_recording(raw_, false));
      }
      auto prog = start_on_pulse();
      test::Process& p = *prog;
      ASSERT_TRUE(menu_ready(p)) << p.err();
      const int asked_ms = wait_until_ms_after_start(moment);
      const std::size_t beep_key = key_at_sample("b");
      test::sleep_ms(300);
      const double took_ms = exit_ms(p);
      test::sleep_ms(200);
      const std::vector<test::Burst> bursts = bursts_from(beep_key);
      std::printf("%s, beep at %4d ms after the start, quit 300 ms later: %zu burst(s), exit in %.0f ms (with -S: %.0f ms)\n",
                  settled ? "settled sink" : "sink ahead  ", asked_ms, bursts.size(), took_ms, quiet_exit_ms);
      if (kTimesHold) {
        EXPECT_LT(took_ms, quiet_exit_ms + 250.0);
      }
      if (!settled) continue;
      ASSERT_EQ(bursts.size(), 1u) << "the beep was not heard";
      if (!kTimesHold) continue;
      EXPECT_LT(ms_between(beep_key, bursts[0].first), 100.0);
      EXPECT_NEAR(bursts[0].length_ms(kRateHz), 220.0, 5.0);
    }
  }
}

}  // namespace
}  // namespace nixor
