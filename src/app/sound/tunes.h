#pragma once
// The program's tunes and the tune routine.
#include <array>
#include <cstdint>
#include <string_view>

#include "app/shell/program.h"

namespace nixor {

// Tune 0: 262 Hz for 218 ms, 32 ms silence, 523 Hz for 109 ms, 16 ms silence.
// Tune 1, the short low beep every caller asks for: 65 Hz for 218 ms, 32 ms silence.
inline constexpr std::array<std::string_view, 2> kTunes = {
    "T120 MB O3 C8 > C16",
    "T120 MB O1 C8",
};

// The tune is copied into a buffer of this many bytes, zero byte included, before the kit
// gets it: a tune text is at most 49 characters.
inline constexpr std::size_t kTuneBufferBytes = 50;

// Plays tune `tune` (0 or 1) in the background, only while the sound flag is exactly 1.
// The play operation's result is ignored: with no sound the tune just does not sound.
void play_tune(Program& p, int16_t tune);

}  // namespace nixor
