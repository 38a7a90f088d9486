#pragma once
// The speaker's sound output through SDL audio: 48,000 Hz, signed 16-bit, mono, pulled
// from an AudioSource on SDL's audio thread. It is the SDL device's audio output service.
//
// No stream plays while no tone is due. SDL's pause would still feed silence to the sound
// server (PulseAudio then spends 2 to 3 % of a core mixing it, the program another 1 %), so
// the output device is opened by the first tone, with that tone in its first buffer, and
// closed after kIdleCloseMs of silence; the next tone opens a new one.
//
// Nothing opens at the start: a stream that begins with silence makes the first tones wait
// behind the silence already handed to the server (25 to 43 ms on PulseAudio's null sink,
// against 10 ms for a stream whose first buffer is the tone). And a sink that renders ahead
// (PulseAudio's null sink without a client that asks for a short latency renders two seconds
// ahead) asks a new stream for one buffer and then for nothing until those have passed; SDL's
// close of such a stream waits for that request.
//
// SDL's audio driver starts on a thread of its own while the window comes up (start), and
// nothing waits for it but a tone, so that the first picture never waits for the sound
// system: a PulseAudio connection takes a few milliseconds (the menu came 4.7 ms later when
// the sound set-up waited for it), and a server that accepts but never answers would hold
// it for ever. A tone asked for before the driver is there opens the output when it is, from
// the tone's first sample (open_if_answered). The streams close on that thread too: SDL's close waits two buffers
// (42 ms) for the driver to drain, and a tone asked for meanwhile opens its own stream beside
// the closing one (drivers that have a single output wait for the close). At the end the
// program waits for those closes only kEndWaitMs: a PulseAudio stream that has not yet been
// asked for more than its first buffer cannot close before it is (up to 2 s on the null
// sink), and the process's end takes its connection down as well.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "kit/device.h"

namespace nixor {

class SdlAudio final : public AudioOutput {
 public:
  // Silence after which the output closes: longer than any pause inside a tune or between
  // the beeps of quick typing (275 ms at most), so that those play on an open stream.
  static constexpr uint64_t kIdleCloseMs = 1000;
  // How long close_audio() waits for the audio thread's closes; then the thread is left to
  // finish them, or to end with the process.
  static constexpr uint64_t kEndWaitMs = 200;

  SdlAudio() = default;
  ~SdlAudio() override { close_audio(); }
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // The beeps are off for this run: nothing of SDL's audio is started, no sound server is
  // asked, and open_audio() answers as a working output that never plays. Before start().
  void switch_off() { off_ = true; }
  // Starts SDL's audio driver; on a thread of its own where threads exist. Call it once SDL's
  // video is up (hints are then no longer being changed). Opens no output.
  void start();
  // Opens no output: the first tone does. Where the driver starts on a thread of its own
  // its answer is not waited for, and this is true; otherwise false, quietly, when there is
  // no audio device. Open already, it answers true.
  bool open_audio(AudioSource& source) override;
  void close_audio() override;
  // Whether the last close_audio() may have left a thread inside SDL: ours (a driver start or
  // a close that outlasted kEndWaitMs, a sound server that does not answer, say) or one of a
  // driver started in the background. Then nothing of SDL may be torn down: SDL_Quit frees
  // the hints and the device table such a thread reads; the process's end takes them instead.
  bool left_running() const { return left_running_; }
  void lock_audio() override;
  // Opens an output when none is open and the source now has sound.
  void unlock_audio() override;

  // Opens the output for a tone that was asked for before the driver had started, once it
  // has (the audio thread then wakes the event wait). Never waits.
  void open_if_answered();

  // The moment, on the host's monotonic clock, at which the output may be closed for
  // silence; 0 while none is due (closed already, or not silent).
  uint64_t idle_close_due_ms() const;
  // Hands the output to the audio thread to close when it has been silent for kIdleCloseMs
  // by `now_ms`. Never waits for the close.
  void close_if_idle(uint64_t now_ms);

 private:
  // What the audio thread shares with the rest; the thread owns it too, so that it may
  // outlive the output when close_audio() stops waiting for it.
  struct Worker {
    std::mutex mutex;
    std::condition_variable changed;
    bool answer_known = false;      // the driver's start has ended
    bool has_output = false;        // and there is an output device
    bool wake_with_answer = false;  // a tone waits for the start: its end wakes the event wait
    bool driver_started = false;    // SDL_AudioInit succeeded: SDL_AudioQuit undoes it
    std::deque<unsigned> to_close;  // outputs handed to the thread
    bool closing = false;           // it is closing one now
    bool stopping = false;          // close_audio(): it ends once the closes are done
    bool ended = false;
  };

  static void pull(void* userdata, unsigned char* stream, int len);
  // Starts the driver; whether there is an output device.
  static bool start_driver(Worker& w);
  // The audio thread: the driver's start, then the closes handed to it.
  static void run_worker(const std::shared_ptr<Worker>& w);
  // Opens the output device and starts it playing.
  bool open_device();
  // Pauses the output (it pulls nothing more) and hands it to the audio thread to close.
  void hand_over_output();

  // Whether the driver's start has ended (has_output_ then says whether there is an output
  // device); never waits. False with a tone's wake asked for.
  bool driver_answered();

  bool off_ = false;
  bool answered_ = false;
  bool has_output_ = false;
  bool started_ = false;  // start() was called
  unsigned device_id_ = 0;
  AudioSource* source_ = nullptr;  // from open_audio() to close_audio()
  bool left_running_ = false;
  // When the audio thread first found the source silent (0: not silent).
  std::atomic<uint64_t> silent_since_ms_{0};
  std::shared_ptr<Worker> worker_ = std::make_shared<Worker>();
  bool threaded_ = false;  // the audio thread runs
};

}  // namespace nixor
