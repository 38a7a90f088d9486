// The kit's event pump: lazy presenting, type-ahead through delays, and the close request;
// and a kit over a backend that offers only the two services every backend must have.
#include <gtest/gtest.h>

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
