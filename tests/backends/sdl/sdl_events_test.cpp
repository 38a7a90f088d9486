// The SDL backend's event wait over SDL's own dummy video driver (no display needed): a
// storm of mouse movements is folded as SDL queues it and reaches the program as its latest
// position, in one event, not as one event each.
#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "backends/sdl/sdl_device.h"

namespace nixor {
namespace {

TEST(SdlEvents, AStormOfMovementsIsTheLatestPositionOnly) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ScreenOptions options;
  options.scale = 1;
  options.square_pixels = true;
  SdlDevice device(options);
  ASSERT_TRUE(device.screen().open_screen()) << SDL_GetError();
  std::vector<HostEvent> out;
  device.events().wait_events(0, out);  // whatever the window's opening queued
  out.clear();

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
  unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace nixor
