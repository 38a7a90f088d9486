// The SDL backend's event wait over SDL's own dummy video driver (no display needed): a
// storm of mouse movements reaches the program as its latest position, in one event, not
// as one event each, and it is taken in bounded helpings.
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
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  std::size_t waits = 0;
  while (waits < 100) {
    const std::size_t before = out.size();
    device.events().wait_events(0, out);
    if (out.size() == before) break;
    ++waits;
  }
  // Movements, the press, movements: three events, the last at the storm's last position.
  std::size_t moves = 0, presses = 0;
  for (const HostEvent& h : out) {
    if (h.kind == HostEvent::Kind::mouse_move) ++moves;
    if (h.kind == HostEvent::Kind::mouse_down) ++presses;
  }
  EXPECT_EQ(presses, 1u);
  EXPECT_LE(moves, 2 * waits);  // at most one run of movements either side of the press a wait
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back().kind, HostEvent::Kind::mouse_move);
  EXPECT_EQ(out.back().x, 29999 % 640);
  EXPECT_EQ(out.back().y, (29999 / 640) % 350);
  EXPECT_GT(waits, 1u) << "the whole storm was taken in one wait";
  unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace nixor
