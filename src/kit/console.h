#pragma once
// The DOS console stand-in: the keyboard's type-ahead and the standard output.
//
// Keys wait in the order they were typed, as many as the PC BIOS's keyboard buffer held:
// 16 words at 0040:001E, of which one always stays empty, so 15 keys. A key typed while 15
// wait is dropped, as the BIOS dropped it (with a beep of its own that we leave out), so that
// a held key or a flood of stray keys costs at most 15 beeps on the menu, not minutes of them.
// An extended key is one key of the buffer and two bytes of the console: 0, then its scan
// code.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>

namespace nixor {

class Console {
 public:
  // Where standard output goes; by default the process's stdout. A host whose output may
  // block hands a writer that does not (host/console_output.h).
  using Writer = std::function<void(std::string_view)>;

  static constexpr std::size_t kTypeAheadKeys = 15;

  // One byte as the keyboard delivers it; a 0 and the byte after it are one extended key.
  void push_key(uint8_t byte);
  bool has_key() const { return !keys_.empty(); }
  // The oldest key byte; only when has_key().
  uint8_t pop_key();
  void discard_keys() {
    keys_.clear();
    scan_code_due_ = false;
  }
  // Key bytes waiting.
  std::size_t pending() const;

  void write(std::string_view text);
  void set_writer(Writer w) { writer_ = std::move(w); }

 private:
  struct Key {
    uint8_t bytes[2] = {0, 0};
    uint8_t count = 0;  // 1, or 2 for an extended key (once its scan code has come)
    uint8_t read = 0;   // bytes already handed out
  };
  std::deque<Key> keys_;
  // The last byte was the 0 of an extended key: the next one is its scan code.
  bool scan_code_due_ = false;
  bool dropping_scan_code_ = false;  // ... and the key was dropped, so it goes too
  Writer writer_;
};

}  // namespace nixor
