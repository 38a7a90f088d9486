// The SDL backend's event wait over SDL's own dummy video driver (no display needed): a
// storm of mouse movements is folded as SDL queues it and reaches the program as its latest
// position, in one event, not as one event each; a full queue does not lose the pointer.
#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "backends/sdl/sdl_device.h"

namespace nixor {
namespace {

// A window on SDL's dummy video driver, its opening's events taken away.
class SdlEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ScreenOptions options;
    options.scale = 1;
    options.square_pixels = true;
    device_ = std::make_unique<SdlDevice>(options);
    ASSERT_TRUE(device_->screen().open_screen()) << SDL_GetError();
    device_->events().wait_events(0, out);  // whatever the window's opening queued
    out.clear();
  }
  void TearDown() override {
    device_.reset();
    unsetenv("SDL_VIDEODRIVER");
  }

  std::unique_ptr<SdlDevice> device_;
  std::vector<HostEvent> out;
};

TEST_F(SdlEvents, AStormOfMovementsIsTheLatestPositionOnly) {
  SdlDevice& device = *device_;
  // SDL's queue holds up to 65,535 events; a left click stands in the middle of the storm.
  for (int i = 0; i < 30000; ++i) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = i % 640;
    e.motion.y = (i / 640) % 350;
    if (i == 15000) {
      e.type = SDL_MOUSEBUTTONDOWN;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = 100;
      e.button.y = 200;
    }
    ASSERT_GE(SDL_PushEvent(&e), 0) << SDL_GetError();  // 0: folded into the run queued
  }
  // Folded as they are queued: SDL's queue holds one movement for each run, not one for each
  // movement, so that a flood costs neither memory nor the room that keys need.
  EXPECT_LE(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 4);
  std::size_t waits = 0;
  while (waits < 100) {
    const std::size_t before = out.size();
    device.events().wait_events(0, out);
    if (out.size() == before) break;
    ++waits;
  }
  // Movements, the press, movements: three events, each run at its own last position, so
  // the press stays where it was and the pointer ends where the storm left it.
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].kind, HostEvent::Kind::mouse_move);
  EXPECT_EQ(out[0].x, 14999 % 640);
  EXPECT_EQ(out[0].y, (14999 / 640) % 350);
  EXPECT_EQ(out[1].kind, HostEvent::Kind::mouse_down);
  EXPECT_EQ(out[1].x, 100);
  EXPECT_EQ(out[1].y, 200);
  EXPECT_EQ(out[2].kind, HostEvent::Kind::mouse_move);
  EXPECT_EQ(out[2].x, 29999 % 640);
  EXPECT_EQ(out[2].y, (29999 / 640) % 350);
}

// A movement that the filter let through but SDL dropped, its queue being full of other
// events, must not hold back every movement after it (the filter would take each for part
// of a run still queued): once the queue has been emptied the lost place is reported, and
// the next movement reaches the program again.
TEST_F(SdlEvents, AMovementDroppedByAFullQueueIsReportedAndTheNextOnesPass) {
  SdlDevice& device = *device_;
  const Uint32 filler = SDL_RegisterEvents(1);
  SDL_Event e{};
  e.type = filler;
  while (SDL_PushEvent(&e) == 1) {
  }
  e = SDL_Event{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 300;
  e.motion.y = 100;
  ASSERT_LT(SDL_PushEvent(&e), 0) << "the queue had room after all";
  for (int waits = 0; waits < 100; ++waits) {
    const std::size_t before = out.size();
    device.events().wait_events(0, out);
    if (out.size() == before && SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0) break;
  }
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].kind, HostEvent::Kind::mouse_move);
  EXPECT_EQ(out[0].x, 300);
  EXPECT_EQ(out[0].y, 100);

  e.motion.x = 20;
  e.motion.y = 30;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  out.clear();
  device.events().wait_events(0, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].x, 20);
  EXPECT_EQ(out[0].y, 30);
}

}  // namespace
}  // namespace nixor
