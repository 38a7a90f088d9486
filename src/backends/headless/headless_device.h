#pragma once
// A real backend without a window, for tests: the last presented frame can be read, input
// is a script of key bytes, mouse events and pauses, and the clock is virtual — a wait
// advances it at once to the deadline or to the next scripted event. When the script is
// used up and the program waits for input, the device reports a window close, so that every
// run ends. It offers every service of the device seam, each of which a switch can take away
// (no display, no mouse, no sound) or make fail (a buffer allocation).
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/device.h"

namespace nixor {

class HeadlessDevice final : public Device,
                             public Screen,
                             public EventSource,
                             public HostPointer,
                             public AudioOutput,
                             public BufferMemory,
                             public Speech {
 public:
  using Step = std::function<void(HeadlessDevice&)>;

  // The script. Each call appends; events arrive in order, one per wait.
  HeadlessDevice& keys(std::string_view bytes);
  HeadlessDevice& key(uint8_t byte);
  HeadlessDevice& extended(uint8_t scan_code);  // 0, then the scan code
  HeadlessDevice& move(int16_t x, int16_t y);
  HeadlessDevice& press(int16_t x, int16_t y, uint8_t button = 1);
  HeadlessDevice& release(int16_t x, int16_t y, uint8_t button = 1);
  HeadlessDevice& click(int16_t x, int16_t y, uint8_t button = 1);  // move, press, release
  HeadlessDevice& wait(uint32_t ms);  // the next event arrives this much later
  HeadlessDevice& close();            // the window's close request
  HeadlessDevice& then(Step step);    // runs when the program reaches this point
  bool script_done() const { return script_.empty(); }

  // Switches.
  bool display_available = true;
  bool mouse_available = true;
  bool audio_available = true;
  // Off by default, as the program's speech is: a run with it on records what it says.
  bool speech_available = false;
  // The k-th buffer allocation from now is refused (k = 1: the next one).
  void fail_allocation(int k);

  // Observation.
  const std::array<uint8_t, kScreenPixels>& frame() const { return frame_; }
  uint8_t at(int x, int y) const { return frame_[static_cast<std::size_t>(y) * kScreenWidthPx + x]; }
  const std::optional<PointerImage>& pointer() const { return pointer_; }
  int presents() const { return presents_; }
  // Pixels that differed from the frame presented before but lay outside the rectangles the
  // frame said had changed: always 0, or a window that redraws only those would show stale
  // pixels.
  long untold_changes() const { return untold_changes_; }
  bool screen_open() const { return screen_open_; }
  int screens_opened() const { return screens_opened_; }
  const std::string& title() const { return title_; }
  const std::vector<std::pair<int16_t, int16_t>>& warps() const { return warps_; }
  bool audio_open() const { return audio_source_ != nullptr; }
  AudioSource* audio_source() const { return audio_source_; }
  int allocations() const { return allocations_; }
  struct Utterance {
    std::string text;
    SpeechPriority priority;
    bool operator==(const Utterance&) const = default;
  };
  // Everything said, in order.
  const std::vector<Utterance>& spoken() const { return spoken_; }
  void advance_clock(uint64_t ms) { clock_ms_ += ms; }

  // Device: every service is this object.
  Screen& screen() override { return *this; }
  EventSource& events() override { return *this; }
  HostPointer& host_pointer() override { return *this; }
  AudioOutput& audio_output() override { return *this; }
  BufferMemory& buffer_memory() override { return *this; }
  Speech& speech() override { return *this; }

  // Screen.
  bool can_show_screen() override { return display_available; }
  bool open_screen() override;
  void close_screen() override { screen_open_ = false; }
  void present(const Frame& frame) override;
  void set_title(std::string_view title) override { title_ = title; }
  // EventSource.
  void wait_events(uint64_t deadline_ms, std::vector<HostEvent>& out) override;
  uint64_t now_ms() override { return clock_ms_; }
  // HostPointer.
  bool has_mouse() override { return mouse_available; }
  void warp_pointer(int16_t x, int16_t y) override { warps_.emplace_back(x, y); }
  // AudioOutput: the source is kept for tests to pull samples from; there is no thread.
  bool open_audio(AudioSource& source) override;
  void close_audio() override { audio_source_ = nullptr; }
  void lock_audio() override {}
  void unlock_audio() override {}
  // BufferMemory.
  bool allow_allocation(std::size_t bytes) override;
  // Speech.
  bool speaking() override { return speech_available; }
  void say(std::string_view text, SpeechPriority priority) override {
    spoken_.push_back({std::string(text), priority});
  }

 private:
  struct Item {
    enum class Kind { event, pause, step } kind = Kind::event;
    HostEvent event{};
    uint32_t pause_ms = 0;
    Step step;
  };
  HeadlessDevice& push(HostEvent e);
  HeadlessDevice& mouse_event(HostEvent::Kind kind, int16_t x, int16_t y, uint8_t button);

  std::deque<Item> script_;
  uint64_t clock_ms_ = 0;
  uint64_t due_ms_ = 0;  // when the next scripted event may arrive
  std::array<uint8_t, kScreenPixels> frame_{};
  std::optional<PointerImage> pointer_;
  std::array<uint16_t, 16> pointer_rows_{};
  int presents_ = 0;
  long untold_changes_ = 0;
  bool screen_open_ = false;
  int screens_opened_ = 0;
  std::string title_;
  std::vector<std::pair<int16_t, int16_t>> warps_;
  std::vector<int> failing_;  // allocation numbers to refuse
  int allocations_ = 0;
  AudioSource* audio_source_ = nullptr;
  std::vector<Utterance> spoken_;
};

}  // namespace nixor
