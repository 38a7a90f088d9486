// The kit's event pump: lazy presenting, type-ahead through delays, and the close request;
// and a kit over a backend that offers only the two services every backend must have.
#include <gtest/gtest.h>
#include <string>

#include "backends/headless/headless_device.h"
#include "kit/kit.h"

namespace nixor {
namespace {

struct KitFixture : ::testing::Test {
  void SetUp() override {
    kit.gfx.select_display_type(3);
    kit.gfx.set_video_mode(1);
  }
  HeadlessDevice dev;
  Kit kit{dev};
};

TEST_F(KitFixture, PresentsOnlyWhenSomethingChanged) {
  kit.poll();
  const int after_first = dev.presents();
  EXPECT_GE(after_first, 1);
  dev.wait(10000).key('x');
  kit.read_key();  // ten idle seconds
  kit.poll();
  EXPECT_EQ(dev.presents(), after_first);
  kit.gfx.set_color(4);
  kit.gfx.move_to(0, 0);
  kit.gfx.line_to(9, 0);
  kit.poll();
  EXPECT_EQ(dev.presents(), after_first + 1);
  EXPECT_EQ(dev.at(9, 0), 4);
}

TEST_F(KitFixture, DelayKeepsKeysInOrderAndAdvancesTheClock) {
  dev.wait(100).keys("ab").wait(50).extended(72).wait(1000).key('z');
  const uint64_t start = kit.now_ms();
  EXPECT_EQ(kit.delay_ms(250), Status::ok);
  EXPECT_EQ(kit.now_ms(), start + 250);
  ASSERT_TRUE(kit.key_waiting());
  EXPECT_EQ(kit.read_key(), 'a');
  EXPECT_EQ(kit.read_key(), 'b');
  EXPECT_EQ(kit.read_key(), 0);
  EXPECT_EQ(kit.read_key(), 72);
  EXPECT_FALSE(kit.key_waiting());
  EXPECT_EQ(kit.read_key(), 'z');
  EXPECT_EQ(kit.now_ms(), start + 1150);
}

TEST_F(KitFixture, CloseRequestInterruptsAnyWait) {
  dev.wait(20).close();
  EXPECT_THROW(kit.delay_ms(1000), QuitRequest);
  HeadlessDevice quiet;
  Kit other(quiet);
  // Nothing scripted: waiting for a key ends the run as a close would.
  EXPECT_THROW(other.read_key(), QuitRequest);
}

TEST_F(KitFixture, DiscardKeysDropsWhatIsWaitingOnly) {
  dev.keys("abc").wait(10).key('d');
  kit.poll();
  kit.poll();
  kit.poll();
  kit.discard_keys();
  EXPECT_FALSE(kit.key_waiting());
  EXPECT_EQ(kit.read_key(), 'd');
}

// A backend with a screen and events but no mouse, no sound and no memory limit of its own.
class ScreenAndEventsOnly final : public Device {
 public:
  explicit ScreenAndEventsOnly(HeadlessDevice& dev) : dev_(dev) {}
  Screen& screen() override { return dev_; }
  EventSource& events() override { return dev_; }

 private:
  HeadlessDevice& dev_;
};

TEST(KitOverScreenAndEventsOnly, HasNoMouseNoSoundAndLetsEveryBufferBeMade) {
  HeadlessDevice dev;
  ScreenAndEventsOnly bare(dev);
  Kit kit(bare);
  EXPECT_EQ(code(kit.mouse.mouse_init()), -4002);
  EXPECT_TRUE(dev.warps().empty());
  EXPECT_EQ(kit.speaker.sound_setup(0), Status::no_sound_device);
  EXPECT_FALSE(dev.audio_open());
  // The headless memory would refuse the next buffer; the bare backend's is the one asked.
  dev.fail_allocation(1);
  ASSERT_EQ(kit.gfx.select_display_type(3), Status::ok);
  BufferDescriptor desc;
  EXPECT_EQ(kit.gfx.create_buffer(0, desc, 3, 640, 320), Status::ok);
  EXPECT_EQ(dev.allocations(), 0);
  // The screen and the clock still work through the kit.
  ASSERT_EQ(kit.gfx.set_video_mode(1), Status::ok);
  dev.wait(40).key('k');
  EXPECT_EQ(kit.read_key(), 'k');
  EXPECT_EQ(kit.now_ms(), 40u);
  EXPECT_GE(dev.presents(), 1);
}

}  // namespace
}  // namespace nixor

namespace nixor {
namespace {

// The keyboard buffer of the PC BIOS: 15 keys wait, the rest are dropped; an extended key
// (0 and its scan code) is one key, and dropped whole.
TEST(TypeAhead, HoldsFifteenKeysAndDropsTheRestWholeKeysAtATime) {
  Console c;
  for (int i = 0; i < 14; ++i) c.push_key(static_cast<uint8_t>('a' + i));
  c.push_key(0);
  c.push_key(72);  // Up: the fifteenth key
  c.push_key('z');
  c.push_key(0);
  c.push_key(80);  // both bytes of a sixteenth key go
  EXPECT_EQ(c.pending(), 16u);
  std::string got;
  while (c.has_key()) got += static_cast<char>(c.pop_key());
  EXPECT_EQ(got, std::string("abcdefghijklmn") + '\0' + 'H');
  // Read out, the buffer takes keys again.
  c.push_key('q');
  ASSERT_TRUE(c.has_key());
  EXPECT_EQ(c.pop_key(), 'q');
}

// Through the kit: a flood of keys while the program is not reading (a beep, a pause) costs
// at most the 15 that fit.
TEST(TypeAhead, AKeyFloodDuringADelayLeavesFifteenKeys) {
  HeadlessDevice dev;
  Kit kit{dev};
  for (int i = 0; i < 2000; ++i) dev.key('b');
  kit.delay_ms(250);
  EXPECT_EQ(kit.console.pending(), Console::kTypeAheadKeys);
}

}  // namespace
}  // namespace nixor
