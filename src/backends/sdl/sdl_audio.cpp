// The speaker's sound output through SDL audio.
//
// The format is asked for exactly and no change is allowed (SDL converts if the hardware
// differs), so what the callback writes is what a capture holds: signed 16-bit mono at
// 48,000 Hz. 1,024 frames is about 21 ms a buffer: short enough that a beep starts with no
// delay anyone notices, long enough not to run dry on a loaded machine.
#include "backends/sdl/sdl_audio.h"

#include <SDL.h>

#include <cstring>

#include "host/quiet_stderr.h"

namespace nixor {

namespace {

constexpr int kRateHz = 48000;
constexpr Uint16 kFrames = 1024;

void audio_callback(void* userdata, Uint8* stream, int len) {
  auto* source = static_cast<AudioSource*>(userdata);
  const std::size_t count = static_cast<std::size_t>(len) / sizeof(int16_t);
  // The stream is suitably aligned for the format SDL was asked for.
  source->render(reinterpret_cast<int16_t*>(stream), count, kRateHz);
}

}  // namespace

bool SdlAudio::open_audio(AudioSource& source) {
  if (device_id_ != 0) return true;
  // Without a sound card alsa-lib prints a dozen "ALSA lib ..." lines on standard error
  // while SDL looks for an output; no sound device is a quiet condition for this program.
  const QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want;
  std::memset(&want, 0, sizeof want);
  want.freq = kRateHz;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kFrames;
  want.callback = audio_callback;
  want.userdata = &source;
  SDL_AudioSpec have;
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  device_id_ = id;
  source_ = &source;
  SDL_PauseAudioDevice(id, 0);
  return true;
}

void SdlAudio::close_audio() {
  if (device_id_ == 0) return;
  SDL_CloseAudioDevice(device_id_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_id_ = 0;
  source_ = nullptr;
}

void SdlAudio::lock_audio() {
  if (device_id_ != 0) SDL_LockAudioDevice(device_id_);
}

void SdlAudio::unlock_audio() {
  if (device_id_ != 0) SDL_UnlockAudioDevice(device_id_);
}

}  // namespace nixor
