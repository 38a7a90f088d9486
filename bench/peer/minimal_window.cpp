// The peer for start-up and memory figures: the least an SDL2 program must do to show this
// program's first frame — open the same window, upload one 640 x 350 frame, present it.
#include <SDL.h>

#include <cstdint>
#include <vector>

int main() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Rect usable{0, 0, 1280, 960};
  SDL_GetDisplayUsableBounds(0, &usable);
  int scale = usable.w / 640 < usable.h / 480 ? usable.w / 640 : usable.h / 480;
  scale = scale < 1 ? 1 : scale > 2 ? 2 : scale;
  SDL_Window* window = SDL_CreateWindow("NIXOR Application", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, 640 * scale, 480 * scale,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, 640, 350);
  std::vector<uint32_t> frame(640 * 350, 0xFF000000);
  SDL_UpdateTexture(texture, nullptr, frame.data(), 640 * 4);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
