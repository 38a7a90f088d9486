#pragma once
// The DOS console stand-in: key bytes in the order they were typed (type-ahead is never
// dropped), and the standard output.
#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>

namespace nixor {

class Console {
 public:
  // Where standard output goes; by default the process's stdout.
  using Writer = std::function<void(std::string_view)>;

  void push_key(uint8_t byte) { keys_.push_back(byte); }
  bool has_key() const { return !keys_.empty(); }
  // The oldest key byte; only when has_key().
  uint8_t pop_key() {
    uint8_t b = keys_.front();
    keys_.pop_front();
    return b;
  }
  void discard_keys() { keys_.clear(); }
  std::size_t pending() const { return keys_.size(); }

  void write(std::string_view text);
  void set_writer(Writer w) { writer_ = std::move(w); }

 private:
  std::deque<uint8_t> keys_;
  Writer writer_;
};

}  // namespace nixor
