#include "kit/tune_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace nixor {

namespace {

// The table is computed once: 440 * 2^((i - 45) / 12), to the nearest hertz.
const std::array<uint32_t, kSemitoneCount>& semitone_table() {
  static const std::array<uint32_t, kSemitoneCount> table = [] {
    std::array<uint32_t, kSemitoneCount> t{};
    for (int i = 0; i < kSemitoneCount; ++i) {
      t[static_cast<std::size_t>(i)] =
          static_cast<uint32_t>(std::lround(440.0 * std::exp2((i - 45) / 12.0)));
    }
    return t;
  }();
  return table;
}

// Semitone of a note letter within its octave, "C" first; the index of a note is
// semitone + 12 * octave - 1, so "C" of octave 0 is index 0 and "B" of octave 9 index 119.
int letter_semitone(char letter) {
  switch (letter) {
    case 'C': return 1;
    case 'D': return 3;
    case 'E': return 5;
    case 'F': return 6;
    case 'G': return 8;
    case 'A': return 10;
    case 'B': return 12;
    default: return 0;
  }
}

class Reader {
 public:
  explicit Reader(std::string_view text) {
    for (char c : text) {
      if (c == ' ' || c == '\t') continue;
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      chars_.push_back(c);
    }
  }
  bool done() const { return pos_ >= chars_.size(); }
  char next() { return chars_[pos_++]; }
  bool peek_digit() const { return !done() && chars_[pos_] >= '0' && chars_[pos_] <= '9'; }
  // A run of digits, or -1 when none follows. Long runs saturate instead of overflowing.
  long number() {
    if (!peek_digit()) return -1;
    long n = 0;
    while (peek_digit()) n = std::min(n * 10 + (next() - '0'), 100000L);
    return n;
  }

 private:
  std::string chars_;
  std::size_t pos_ = 0;
};

}  // namespace

uint32_t semitone_frequency_hz(int index) {
  if (index < 0 || index >= kSemitoneCount) return 0;
  return semitone_table()[static_cast<std::size_t>(index)];
}

TuneText parse_tune_text(std::string_view text) {
  TuneText tune;
  long whole_ms = 4 * (60000 / 120);
  int octave = 4;
  Reader in(text);
  while (!in.done()) {
    const char c = in.next();
    if (c == 'T') {
      const long n = in.number();
      if (n >= 0) whole_ms = 4 * (60000 / std::clamp(n, 30L, 255L));
    } else if (c == 'M') {
      if (in.done()) break;
      const char mode = in.next();
      if (mode == 'B') tune.background = true;
      if (mode == 'F') tune.background = false;
    } else if (c == 'O') {
      if (in.peek_digit()) octave = in.next() - '0';
    } else if (c == '>') {
      octave = std::min(octave + 1, 9);
    } else if (c == '<') {
      octave = std::max(octave - 1, 0);
    } else if (c >= 'A' && c <= 'G') {
      long length = in.number();
      length = length < 0 ? 4 : std::clamp(length, 1L, 64L);
      const long all_ms = whole_ms / length;
      const long sounding_ms = all_ms * 7 / 8;
      const int index = letter_semitone(c) + 12 * octave - 1;
      tune.events.push_back({semitone_frequency_hz(index), static_cast<uint32_t>(sounding_ms)});
      tune.events.push_back({0, static_cast<uint32_t>(all_ms - sounding_ms)});
    }
  }
  return tune;
}

}  // namespace nixor
