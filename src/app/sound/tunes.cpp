#include "app/sound/tunes.h"

#include <algorithm>
#include <cstring>

#include "app/shell/program.h"

namespace nixor {

void play_tune(Program& p, int16_t tune) {
  if (p.s.sound_flag != 1) return;
  // Only tunes 0 and 1 exist; any other number would have read past the table.
  if (tune < 0 || static_cast<std::size_t>(tune) >= kTunes.size()) return;
  char buffer[kTuneBufferBytes] = {};
  const std::string_view text = kTunes[static_cast<std::size_t>(tune)];
  const std::size_t n = std::min(text.size(), kTuneBufferBytes - 1);
  std::memcpy(buffer, text.data(), n);
  (void)p.kit.speaker.play(std::string_view(buffer, n), 1);
}

}  // namespace nixor
