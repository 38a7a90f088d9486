#pragma once
// Reading the speaker's samples back: runs of sound between stretches of exact silence, with
// what tells a square wave apart (sign changes, peak, edges that jump from full swing to full
// swing without the smoothing).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace nixor::test {

struct Burst {
  std::size_t first = 0, last = 0;  // first and last sample that is not 0
  int crossings = 0;                // sign changes inside
  std::size_t first_crossing = 0, last_crossing = 0;
  int peak = 0;
  int hard_edges = 0;  // sign changes straight from near full scale to near full scale

  double length_ms(double rate_hz) const { return (last - first + 1) * 1000.0 / rate_hz; }
  // Half a period from one sign change to the next.
  double frequency_hz(double rate_hz) const {
    if (crossings < 2) return 0.0;
    return (crossings - 1) / 2.0 / ((last_crossing - first_crossing) / rate_hz);
  }
};

// Runs of sound separated by at least `min_gap` samples of 0.
inline std::vector<Burst> find_bursts(const std::vector<int16_t>& s, std::size_t min_gap) {
  // 90 % of the generator's swing, a third of full scale.
  constexpr int kFullSwing = 32767 / 3 * 9 / 10;
  std::vector<Burst> out;
  std::size_t zeros = min_gap;
  int sign = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == 0) {
      ++zeros;
      continue;
    }
    if (zeros >= min_gap) {
      out.push_back({i, i, 0, 0, 0, 0, 0});
      sign = 0;
    }
    zeros = 0;
    Burst& b = out.back();
    b.last = i;
    b.peak = std::max(b.peak, std::abs(static_cast<int>(s[i])));
    const int sg = s[i] > 0 ? 1 : -1;
    if (sign != 0 && sg != sign) {
      if (b.crossings++ == 0) b.first_crossing = i;
      b.last_crossing = i;
      if (std::abs(static_cast<int>(s[i])) > kFullSwing && std::abs(static_cast<int>(s[i - 1])) > kFullSwing) {
        ++b.hard_edges;
      }
    }
    sign = sg;
  }
  return out;
}

}  // namespace nixor::test
