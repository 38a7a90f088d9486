#include "kit/console.h"

#include <cstdio>

namespace nixor {

void Console::push_key(uint8_t byte) {
  if (scan_code_due_) {
    scan_code_due_ = false;
    if (dropping_scan_code_) return;
    Key& k = keys_.back();
    k.bytes[1] = byte;
    k.count = 2;
    return;
  }
  const bool extended = byte == 0;
  if (extended) scan_code_due_ = true;
  dropping_scan_code_ = keys_.size() >= kTypeAheadKeys;
  if (dropping_scan_code_) return;
  Key k;
  k.bytes[0] = byte;
  k.count = 1;
  keys_.push_back(k);
}

uint8_t Console::pop_key() {
  Key& k = keys_.front();
  const uint8_t b = k.bytes[k.read++];
  if (k.read >= k.count) {
    // The 0 of an extended key read before its scan code came: the scan code, when it
    // comes, is a byte of its own, still in order.
    if (keys_.size() == 1) scan_code_due_ = false;
    keys_.pop_front();
  }
  return b;
}

std::size_t Console::pending() const {
  std::size_t n = 0;
  for (const Key& k : keys_) n += k.count - k.read;
  return n;
}

void Console::write(std::string_view text) {
  if (writer_) {
    writer_(text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace nixor
