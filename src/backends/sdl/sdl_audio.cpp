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

}  // namespace

SdlAudio::~SdlAudio() { close_audio(); }

void SdlAudio::callback(void* self, unsigned char* stream, int len) {
  AudioSource* source = static_cast<SdlAudio*>(self)->source_.load();
  if (source == nullptr) {
    std::memset(stream, 0, static_cast<std::size_t>(len));
    return;
  }
  const std::size_t count = static_cast<std::size_t>(len) / sizeof(int16_t);
  // The stream is suitably aligned for the format SDL was asked for.
  source->render(reinterpret_cast<int16_t*>(stream), count, kRateHz);
}

template <typename Answered>
bool SdlAudio::open_device(Answered answered) {
  // Without a sound card alsa-lib prints a dozen "ALSA lib ..." lines on standard error
  // while SDL looks for an output; no sound device is a quiet condition for this program.
  const QuietStandardError quiet;
  // SDL_AudioInit rather than SDL_InitSubSystem: the latter also counts and starts SDL's
  // event subsystem, which the main thread is starting at the same time.
  if (SDL_AudioInit(nullptr) != 0) {
    answered();
    return false;
  }
  SDL_AudioSpec want;
  std::memset(&want, 0, sizeof want);
  want.freq = kRateHz;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kFrames;
  want.callback = &SdlAudio::callback;
  want.userdata = this;
  SDL_AudioSpec have;
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  device_id_ = id;
  answered();
  if (id == 0) SDL_AudioQuit();
  return id != 0;
}

void SdlAudio::open_in_background() {
  if (device_id_ != 0 || opener_.joinable()) return;
  answer_known_ = false;
  opener_ = std::thread([this] {
    open_device([this] {
      const std::lock_guard<std::mutex> lock(mutex_);
      answer_known_ = true;
      answered_.notify_all();
    });
    // SDL keeps its error text per thread; a thread it did not make must hand that back.
    SDL_TLSCleanup();
  });
}

void SdlAudio::join_opener() {
  if (opener_.joinable()) opener_.join();
}

bool SdlAudio::open_audio(AudioSource& source) {
  if (opener_.joinable()) {
    // The background attempt's answer; a failed one is still being undone meanwhile.
    std::unique_lock<std::mutex> lock(mutex_);
    answered_.wait(lock, [this] { return answer_known_; });
    if (device_id_ == 0) return false;
  } else if (device_id_ == 0 && !open_device([] {})) {
    return false;
  }
  source_.store(&source);
  SDL_PauseAudioDevice(device_id_, 0);
  return true;
}

void SdlAudio::close_audio() {
  join_opener();
  if (device_id_ == 0) return;
  SDL_CloseAudioDevice(device_id_);
  SDL_AudioQuit();
  device_id_ = 0;
  source_.store(nullptr);
}

void SdlAudio::lock_audio() {
  if (device_id_ != 0) SDL_LockAudioDevice(device_id_);
}

void SdlAudio::unlock_audio() {
  if (device_id_ != 0) SDL_UnlockAudioDevice(device_id_);
}

}  // namespace nixor
